// The message sender's commands, the sending and the program's table.
#include "msgsend.h"

#include "program.h"
#include "structures/queue.h"

namespace msgsend {
namespace {

// Runs a message sender whose commands all work on one MsgsendState. The start-up step fills the
// routing table, choice 2 queues a message once its source matches a row, and choice 3 empties the
// queues, replacing each typed destination with the one its row holds for that queue. The table
// has to be filled before a message is queued, because both the source check and the sending
// search it.
void start_up(common::Console& console, MsgsendState& state) {
    enter_routing_table(console, state.routing_table);
}

void show_table(common::Console& console, MsgsendState& state) {
    show_routing_table(console, state.routing_table);
}

// Choice 2: one message onto the input queue the user names. A source that no
// row knows is asked again, so that every queued message has a route.
void queue_message(common::Console& console, MsgsendState& state) {
    const std::optional<std::int32_t> number = console.try_ask_number_in(
        [&] { console.print(QUEUE_PROMPT_FORMAT, static_cast<int>(QUEUE_NUMBERS.high)); },
        QUEUE_NUMBERS);
    // Without a number nothing is queued, and state.input keeps what the last message left in it.
    if (!number) return;
    for (;;) {
        console.ask_word(SOURCE_PROMPT, state.input.sorgente);
        // Only the source is compared, so the search can run while the other fields still hold the
        // previous message's values.
        if (find_route_row(state.routing_table, state.input)) break;
        console.write(UNKNOWN_SOURCE_TEXT);
    }
    console.ask_word(DESTINATION_PROMPT, state.input.destinazione);
    console.ask_word(INFO_PROMPT, state.input.info);
    state.input_queues[*number].append_copy(state.input);
}

// Choice 4: every input queue that holds messages, under its number.
void show_input_queues(common::Console& console, MsgsendState& state) {
    for (int number = 0; number < QUEUE_COUNT; ++number) {
        const MessageQueue& queue = state.input_queues[number];
        if (queue.empty()) continue;
        console.print(QUEUE_HEADER_FORMAT, number);
        show_messages(console, queue.links().head);
    }
}

// The routing table and the input queues.
void draw(common::Picture& picture, const MsgsendState& state) {
    picture.table("routing_table");
    for (int row = 0; row < ROW_COUNT; ++row) {
        const RouteRow& route = state.routing_table[row];
        // The destinations are written out for indexes 0 to 2, so these calls must change together
        // with QUEUE_COUNT.
        picture.record(&route)
            .number("sorgente", row)
            .text("nome", route.sorgente)
            .number("conteggio", route.conteggio)
            .text("0", route.destinazioni[0])
            .text("1", route.destinazioni[1])
            .text("2", route.destinazioni[2]);
    }
    for (int q = 0; q < QUEUE_COUNT; ++q) {
        picture.queue("input_queues", q, state.input_queues[q].links(),
                      [](common::RecordFields& fields, const Message& message) {
                          fields.text("Sorgente", message.sorgente)
                              .text("Destinazione", message.destinazione)
                              .text("Info", message.info);
                      });
    }
}

// The numbers must agree with those in MENU_TEXTS, which is a separate text.
constexpr common::Command<MsgsendState> COMMANDS[] = {
    {1, "show the routing table", show_table},
    {2, "queue a message", queue_message},
    {3, "send the waiting messages", send_and_delete_messages},
    {4, "show the input queues", show_input_queues},
};

constexpr common::Program<MsgsendState> PROGRAM{MENU_TEXTS, start_up, COMMANDS, draw};

}  // namespace

void send_and_delete_messages(common::Console& console, MsgsendState& state) {
    common::drain_in_passes(
        state.input_queues, [&](std::size_t number, std::unique_ptr<Message> message) {
            // A message from queue 2 whose source matches row 1 leaves with
            // routing_table[1].destinazioni[2], and row 1's count goes up by one.
            if (std::optional<int> k = find_route_row(state.routing_table, *message)) {
                RouteRow& row = state.routing_table[*k];
                message->destinazione = row.destinazioni[number];
                ++row.conteggio;
            }
            // Printed after the rewrite so that the routed destination is shown. The callback owns
            // the message, which is freed once the call ends, so no pointer to it may be kept.
            show_sent_message(console, *message);
        });
}

void run_msgsend(common::Console& console, common::Clock& clock) {
    common::run_program(console, clock, PROGRAM);
}

}  // namespace msgsend
