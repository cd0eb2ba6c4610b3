// The message sender's main loop and its commands.
#include "msgsend.h"

#include "menu.h"

namespace msgsend {
namespace {

constexpr common::MenuTexts MENU{
    "\n MAIN MENU':\n\t\t1- VISUALIZZA TABELLA .\n\t\t2- INCODA GENERICA.\n\t\t3- SEND "
    "\n\t\t4- VISUALIZZA CODE IN.\n\t\t0- EXIT.",
    4, "ERROR NUMERO ERRATO", "END COMPUTATION\n"};

constexpr std::string_view QUEUE_PROMPT = "inserisci numero coda da 0 a 2:";
static_assert(QUEUE_COUNT == 3, "the queue prompt names the highest queue number");
constexpr std::string_view BAD_QUEUE_TEXT = " numero errato";
constexpr std::string_view SOURCE_PROMPT = "inserisci sorgente:";
constexpr std::string_view UNKNOWN_SOURCE_TEXT = " sorgente sconosciuta\n";
constexpr std::string_view DESTINATION_PROMPT = "inserisci destinazione:";
constexpr std::string_view INFO_PROMPT = "inserisci informazione:";

// Choice 2: one message onto the input queue the user names. A source that no
// row knows is asked again, so that every queued message has a route.
void queue_message(common::Console& console, MsgsendState& state, Message& input) {
    const std::int32_t number = console.ask_number(QUEUE_PROMPT);
    if (number < 0 || number >= QUEUE_COUNT) {
        console.write(BAD_QUEUE_TEXT);
        return;
    }
    for (;;) {
        console.ask_word(SOURCE_PROMPT, input.sorgente);
        if (find_route_row(state.routing_table, input)) break;
        console.write(UNKNOWN_SOURCE_TEXT);
    }
    console.ask_word(DESTINATION_PROMPT, input.destinazione);
    console.ask_word(INFO_PROMPT, input.info);
    enqueue_message(state.input_queues[number], input.sorgente, input.destinazione, input.info);
}

// Choice 4: every input queue that holds messages, under its number.
void show_input_queues(common::Console& console, const MsgsendState& state) {
    for (int i = 0; i < QUEUE_COUNT; ++i) {
        const MessageQueue& queue = state.input_queues[i];
        if (queue.empty()) continue;
        console.print("\nCoda Num : %d", i);
        show_messages(console, queue.head);
    }
}

}  // namespace

MsgsendState::~MsgsendState() {
    for (MessageQueue& queue : input_queues) common::delete_queued(queue);
}

void send_messages(common::Console& console, MsgsendState& state) {
    bool took_one = true;
    while (took_one) {
        took_one = false;
        for (int i = 0; i < QUEUE_COUNT; ++i) {
            Message* message = state.input_queues[i].take();
            if (message == nullptr) continue;
            took_one = true;
            if (std::optional<int> k = find_route_row(state.routing_table, *message)) {
                RouteRow& row = state.routing_table[*k];
                message->destinazione = row.destinazioni[i];
                show_sent_message(console, *message);
                ++row.conteggio;
            } else {
                show_sent_message(console, *message);
            }
            delete message;
        }
    }
}

void run_msgsend(common::Console& console) {
    MsgsendState state;
    Message input;  // filled by choice 2, copied by enqueue_message
    common::until_end_of_input([&] {
        enter_routing_table(console, state.routing_table);
        common::run_menu(console, MENU, [&](std::int32_t choice) {
            switch (choice) {
                case 1:
                    show_routing_table(console, state.routing_table);
                    break;
                case 2:
                    queue_message(console, state, input);
                    break;
                case 3:
                    send_messages(console, state);
                    break;
                case 4:
                    show_input_queues(console, state);
                    break;
            }
        });
    });
}

}  // namespace msgsend
