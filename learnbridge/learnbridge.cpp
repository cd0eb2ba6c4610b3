// The learning bridge's commands, the forwarding and the program's table.
#include "learnbridge.h"

#include <memory>

#include "program.h"
#include "structures/queue.h"
#include "structures/tree.h"

namespace learnbridge {
namespace {

// Choice 1: the learned addresses, or a text to say there are none yet.
void show_table(common::Console& console, LearnbridgeState& state) {
    if (state.address_table.empty()) {
        console.write(EMPTY_TABLE_TEXT);
    } else {
        show_address_table(console, state.address_table.root());
    }
}

// Choice 2: one frame into the IN queue of the port the user names.
void queue_frame(common::Console& console, LearnbridgeState& state) {
    const std::optional<std::int32_t> port = console.try_ask_number_in(
        [&] { console.print(PORT_PROMPT_FORMAT, static_cast<int>(PORT_NUMBERS.high)); },
        PORT_NUMBERS);
    if (!port) return;
    console.ask_word(SOURCE_PROMPT, state.input.source);
    console.ask_word(DESTINATION_PROMPT, state.input.destination);
    console.ask_word(INFO_PROMPT, state.input.info);
    state.ports[*port].in.append_copy(state.input);
}

// Sends `frame`, arrived on `arrival`, to every other port: the frame itself
// goes to the first of them, copies to the rest, so no two queues share a record.
void flood(LearnbridgeState& state, std::unique_ptr<BridgeFrame> frame, int arrival) {
    const BridgeFrame* sent = nullptr;
    for (int port = 0; port < PORT_COUNT; ++port) {
        if (port == arrival) continue;
        if (sent == nullptr) {
            sent = frame.get();
            state.ports[port].out.adopt(std::move(frame));
        } else {
            state.ports[port].out.append_copy(*sent);
        }
    }
}

// Choices 4 and 5: every port whose chosen queue holds frames, in port order.
void show_queues(common::Console& console, const LearnbridgeState& state, FrameQueue Port::*queue) {
    for (int port = 0; port < PORT_COUNT; ++port) {
        const FrameQueue& frames = state.ports[port].*queue;
        if (frames.empty()) continue;
        console.print(QUEUE_HEADER_FORMAT, port);
        show_frames(console, frames.links().head);
    }
}

void show_in_queues(common::Console& console, LearnbridgeState& state) {
    show_queues(console, state, &Port::in);
}

void show_out_queues(common::Console& console, LearnbridgeState& state) {
    show_queues(console, state, &Port::out);
}

void frame_fields(common::RecordFields& fields, const BridgeFrame& frame) {
    fields.text("Source", frame.source)
        .text("Destination", frame.destination)
        .text("Info", frame.info);
}

// Every port's IN and OUT queue, and the address tree.
void draw(common::Picture& picture, const LearnbridgeState& state) {
    for (int port = 0; port < PORT_COUNT; ++port) {
        picture.queue("in", port, state.ports[port].in.links(), frame_fields);
    }
    for (int port = 0; port < PORT_COUNT; ++port) {
        picture.queue("out", port, state.ports[port].out.links(), frame_fields);
    }
    picture.tree("address_table", -1, state.address_table.root(),
                 [](common::RecordFields& fields, const AddressEntry& entry) {
                     fields.text("Utente", entry.utente, common::SORT_KEY)
                         .number("Porta associata", shown_port(decode_port(entry.porta_associata)));
                 });
}

constexpr common::Command<LearnbridgeState> COMMANDS[] = {
    {1, "show the learned addresses", show_table},
    {2, "queue a frame on a port", queue_frame},
    {3, "run the bridge: learn, then forward or flood", run_bridge},
    {4, "show the IN queues", show_in_queues},
    {5, "show the OUT queues", show_out_queues},
};

constexpr common::Program<LearnbridgeState> PROGRAM{MENU_TEXTS, nullptr, COMMANDS, draw};

}  // namespace

void run_bridge(common::Console& console, LearnbridgeState& state) {
    common::drain_in_passes(
        PORT_COUNT, [&](std::size_t port) -> FrameQueue& { return state.ports[port].in; },
        [&](std::size_t port, std::unique_ptr<BridgeFrame> frame) {
            const int arrival = static_cast<int>(port);
            // Learning first lets a frame addressed to its own source find it.
            learn_address(state.address_table, frame->source, arrival);
            const std::optional<int> learned = lookup_port(state.address_table, frame->destination);
            console.print(FORWARD_PORT_FORMAT, shown_port(learned));
            if (learned) {
                state.ports[*learned].out.adopt(std::move(frame));
            } else {
                flood(state, std::move(frame), arrival);
            }
        });
}

void run_learnbridge(common::Console& console, common::Clock& clock) {
    common::run_program(console, clock, PROGRAM);
}

}  // namespace learnbridge
