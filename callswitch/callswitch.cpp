// The call switch's main loop, its commands and the routing.
#include "callswitch.h"

#include <string_view>

#include "menu.h"

namespace callswitch {
namespace {

constexpr common::MenuTexts MENU{
    "\n MAIN MENU':\n\t\t1- VISUALIZZA TABELLA .\n\t\t2- INCODA .\n\t\t3- SMISTA "
    "\n\t\t4- VISUALIZZA CODE IN.\n\t\t5- VISUALIZZA CODE OUT.\n\t\t0- EXIT.",
    5, "ERROR NUMERO ERRATO", "END COMPUTATION\n"};

constexpr std::string_view TYPE_PROMPT = "inserisci type: ";
constexpr std::string_view SOURCE_PROMPT = "\n inserisci sorgente: ";
constexpr std::string_view DESTINATION_PROMPT = "\n inserisci destinazione: ";
constexpr std::string_view IN_QUEUE_HEADING = "\nCoda IN : \n";
constexpr const char* OUT_QUEUE_HEADING = "\nCoda  : %c ";

// The prefixes of the calling number, tried in this order; the index is the OUT queue.
struct Prefix {
    std::string_view digits;
    std::string_view routed_text;
};
constexpr Prefix PREFIXES[OUT_QUEUE_COUNT] = {
    {"72", "\n In coda: A "},
    {"31", "\n In coda: B "},
    {"42", "\n In coda: C "},
    {"00", "\n In coda: D "},
};

// The OUT queue chosen by the first two characters of `number`, or -1.
int queue_for_number(const common::Text<7>& number) {
    const std::string_view prefix = number.view().substr(0, 2);
    for (int q = 0; q < OUT_QUEUE_COUNT; ++q) {
        if (PREFIXES[q].digits == prefix) return q;
    }
    return -1;
}

// Choice 2: one request onto the IN queue; `input` keeps what was typed.
void queue_request(common::Console& console, CallswitchState& state, CallRequest& input) {
    input.type = console.ask_number(TYPE_PROMPT);
    console.ask_word(SOURCE_PROMPT, input.sorgente);
    console.ask_word(DESTINATION_PROMPT, input.destinazione);
    enqueue_request(state.in_queue, input);
}

void show_in_queue(common::Console& console, const CallswitchState& state) {
    if (state.in_queue.empty()) return;
    console.write(IN_QUEUE_HEADING);
    show_requests(console, state.in_queue.head);
}

void show_out_queues(common::Console& console, const CallswitchState& state) {
    for (int q = 0; q < OUT_QUEUE_COUNT; ++q) {
        if (state.out_queues[q].empty()) continue;
        console.print(OUT_QUEUE_HEADING, 'A' + q);
        show_requests(console, state.out_queues[q].head);
    }
}

}  // namespace

CallswitchState::~CallswitchState() {
    common::delete_queued(in_queue);
    for (RequestQueue& queue : out_queues) common::delete_queued(queue);
}

void route_request(common::Console& console, OutQueues& out_queues, const CallRequest& request,
                   SubscriberTable& subscribers, common::Clock& clock) {
    const int index = find_subscriber(subscribers, request.sorgente);
    if (index < 0) return;  // nobody sent it: refused like any other
    Subscriber& s = subscribers[index];
    if (s.type == 0 && request.type == TYPE_SET_UP) {
        const int q = queue_for_number(request.sorgente);
        if (q < 0) return;  // no known prefix: the subscriber stays free
        enqueue_request(out_queues[q], request);
        start_call(s, q, clock.now());
        console.write(PREFIXES[q].routed_text);
    } else if (s.type == 1 && request.type == TYPE_RELEASE) {
        end_call(s);
    }
}

void route_all(common::Console& console, CallswitchState& state, common::Clock& clock) {
    while (CallRequest* request = state.in_queue.take()) {
        route_request(console, state.out_queues, *request, state.subscribers, clock);
        delete request;  // whatever the outcome: an OUT queue holds a copy of its own
    }
}

void run_callswitch(common::Console& console, common::Clock& clock) {
    CallswitchState state;
    CallRequest input;  // filled by choice 2, copied by enqueue_request
    common::until_end_of_input([&] {
        enter_subscribers(console, state.subscribers);
        common::run_menu(console, MENU, [&](std::int32_t choice) {
            switch (choice) {
                case 1:
                    show_subscribers(console, state.subscribers);
                    break;
                case 2:
                    queue_request(console, state, input);
                    break;
                case 3:
                    route_all(console, state, clock);
                    break;
                case 4:
                    show_in_queue(console, state);
                    break;
                case 5:
                    show_out_queues(console, state);
                    break;
            }
        });
    });
}

}  // namespace callswitch
