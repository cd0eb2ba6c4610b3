// The learning bridge's main loop, its commands and the forwarding.
#include "learnbridge.h"

#include "menu.h"
#include "tree.h"

namespace learnbridge {
namespace {

constexpr common::MenuTexts MENU{
    "\n MAIN MENU':\n\t\t1- VISUALIZZA ALBERO.\n\t\t2- INCODA GENERICA.\n\t\t3- BRIDGE "
    "\n\t\t4- VISUALIZZA CODE IN.\n\t\t5- VISUALIZZA CODE OUT.\n\t\t0- EXIT.",
    5, "ERROR NUMERO ERRATO", "END COMPUTATION\n"};

constexpr std::string_view EMPTY_TABLE_TEXT = "ERRORE ALBERO VUOTO\n";
constexpr std::string_view BAD_PORT_TEXT = " numero errato";
constexpr std::string_view SOURCE_PROMPT = "inserisci source:";
constexpr std::string_view DESTINATION_PROMPT = "inserisci destinazione:";
constexpr std::string_view INFO_PROMPT = "inserisci informazione:";

// Choice 2: one frame into the IN queue of the port the user names.
void queue_frame(common::Console& console, LearnbridgeState& state, BridgeFrame& input) {
    const std::int32_t port = console.ask_number(
        [&] { console.print("inserisci numero coda da 0 a %d:", PORT_COUNT - 1); });
    if (port < 0 || port >= PORT_COUNT) {
        console.write(BAD_PORT_TEXT);
        return;
    }
    console.ask_word(SOURCE_PROMPT, input.source);
    console.ask_word(DESTINATION_PROMPT, input.destination);
    console.ask_word(INFO_PROMPT, input.info);
    enqueue_frame(state.ports[port].in, input.source, input.destination, input.info);
}

// Sends `frame`, arrived on `arrival`, to every other port: the frame itself
// goes to the first of them, copies to the rest, so no two queues share a record.
void flood(LearnbridgeState& state, BridgeFrame* frame, int arrival) {
    bool sent = false;
    for (int port = 0; port < PORT_COUNT; ++port) {
        if (port == arrival) continue;
        if (!sent) {
            state.ports[port].out.append(frame);
            sent = true;
        } else {
            enqueue_frame(state.ports[port].out, frame->source, frame->destination, frame->info);
        }
    }
}

// Choices 4 and 5: every port whose chosen queue holds frames, in port order.
void show_queues(common::Console& console, const LearnbridgeState& state, FrameQueue Port::*queue) {
    for (int port = 0; port < PORT_COUNT; ++port) {
        const FrameQueue& frames = state.ports[port].*queue;
        if (frames.empty()) continue;
        console.print("\nCoda Num : %d", port);
        show_frames(console, frames.head);
    }
}

}  // namespace

LearnbridgeState::~LearnbridgeState() {
    for (Port& port : ports) {
        common::delete_queued(port.in);
        common::delete_queued(port.out);
    }
    common::delete_tree(address_table);
}

void run_bridge(common::Console& console, LearnbridgeState& state) {
    bool took_any = true;
    while (took_any) {
        took_any = false;
        for (int port = 0; port < PORT_COUNT; ++port) {
            BridgeFrame* frame = state.ports[port].in.take();
            if (frame == nullptr) continue;
            took_any = true;
            // Learning first lets a frame addressed to its own source find it.
            learn_address(state.address_table, frame->source, port + 1);
            const std::int32_t learned = lookup_port(state.address_table, *frame);
            console.print("\n %d", learned - 1);
            if (learned != 0) {
                state.ports[learned - 1].out.append(frame);
            } else {
                flood(state, frame, port);
            }
        }
    }
}

void run_learnbridge(common::Console& console) {
    LearnbridgeState state;
    BridgeFrame input;  // filled by choice 2, copied by enqueue_frame
    common::until_end_of_input([&] {
        common::run_menu(console, MENU, [&](std::int32_t choice) {
            switch (choice) {
                case 1:
                    if (state.address_table == nullptr) {
                        console.write(EMPTY_TABLE_TEXT);
                    } else {
                        show_address_table(console, state.address_table);
                    }
                    break;
                case 2:
                    queue_frame(console, state, input);
                    break;
                case 3:
                    run_bridge(console, state);
                    break;
                case 4:
                    show_queues(console, state, &Port::in);
                    break;
                case 5:
                    show_queues(console, state, &Port::out);
                    break;
            }
        });
    });
}

}  // namespace learnbridge
