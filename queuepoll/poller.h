// The dialogue both pollers share: start-up, the menu, entering a request
// into a numbered input queue, and POLLING. What differs between portpoll and
// codepoll comes from the program's `Side`, which gives
//   Request, QUEUE_COUNT, Output   the request record, the number of input
//                                  queues and the output side's state;
//   ask_fields(console, input)     the field prompts of a request;
//   file(output, request)          files a request just polled, owning it;
//   show_output(console, output)   choice 1;
//   delete_output(output)          releases the output side at the end.
#pragma once

#include <cstdint>
#include <string_view>

#include "console.h"
#include "input_queues.h"
#include "menu.h"

namespace queuepoll {

inline constexpr common::MenuTexts MENU{
    "\n MAIN MENU':\n\t\t1- VISUALIZZA LISTA OUT.\n\t\t2- INCODA GENERICA.\n\t\t3- POLLING "
    "\n\t\t0- EXIT.",
    3, "ERROR NUMERO ERRATO", "END COMPUTATION\n"};

// The answer to a queue or list number that names no queue or list.
inline constexpr std::string_view BAD_NUMBER_TEXT = " numero errato";
inline constexpr std::string_view EMPTY_LIST_TEXT = "ERRORE LISTA VUOTA\n";
inline constexpr const char* QUEUE_PROMPT_FORMAT = "inserisci numero coda da 1 a %d:";

template <class Side>
struct PollState {
    typename Side::Output output{};  // made empty before the input queues, as at start-up
    InputQueues<typename Side::Request, Side::QUEUE_COUNT> input_queues{};
    typename Side::Request input;  // filled by choice 2, copied into the queue

    PollState() = default;
    PollState(const PollState&) = delete;
    PollState& operator=(const PollState&) = delete;
    ~PollState() {
        delete_queued_requests(input_queues);
        Side::delete_output(output);
    }
};

// Choice 2: a queue number, then the request's fields into that queue.
template <class Side>
void enter_request(common::Console& console, PollState<Side>& state) {
    constexpr int count = static_cast<int>(Side::QUEUE_COUNT);
    const std::int32_t number =
        console.ask_number([&] { console.print(QUEUE_PROMPT_FORMAT, count); });
    if (number < 1 || number > count) {
        console.write(BAD_NUMBER_TEXT);
        return;
    }
    Side::ask_fields(console, state.input);
    enqueue_request(state.input_queues[number - 1], state.input);
}

// Runs the whole dialogue until choice 0 or the end of input.
template <class Side>
void run_poller(common::Console& console) {
    PollState<Side> state;
    common::until_end_of_input([&] {
        common::run_menu(console, MENU, [&](std::int32_t choice) {
            switch (choice) {
                case 1:
                    Side::show_output(console, state.output);
                    break;
                case 2:
                    enter_request(console, state);
                    break;
                case 3:
                    poll_input_queues(state.input_queues, [&](typename Side::Request* request) {
                        Side::file(state.output, request);
                    });
                    break;
            }
        });
    });
}

}  // namespace queuepoll
