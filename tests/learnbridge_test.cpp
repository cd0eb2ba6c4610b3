// Tests of learnbridge: the address table, frame queues and whole dialogues.
#include "learnbridge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bridge.h"
#include "console.h"

using common::Console;
using common::Text;
using namespace learnbridge;

namespace {

// ---- texts of the dialogue, as the user sees them ----

const std::string M =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA ALBERO.\n\t\t2- INCODA GENERICA.\n\t\t3- BRIDGE "
    "\n\t\t4- VISUALIZZA CODE IN.\n\t\t5- VISUALIZZA CODE OUT.\n\t\t0- EXIT.";
const std::string ERR = "ERROR NUMERO ERRATO";
const std::string END = "END COMPUTATION\n";
const std::string P = "inserisci numero coda da 0 a 9:";
const std::string S = "inserisci source:";
const std::string D = "inserisci destinazione:";
const std::string I = "inserisci informazione:";
const std::string Q = P + S + D + I;  // one frame queued without a hitch
const std::string TOO_LONG_7 = " parola troppo lunga (massimo 7 caratteri)\n";
const std::string TOO_LONG_255 = " parola troppo lunga (massimo 255 caratteri)\n";

std::string F(const std::string& source, const std::string& destination, const std::string& info) {
    return "\tSource=" + source + " \tDestination=" + destination + " \tInfo=" + info + "\n";
}

std::string E(const std::string& address, int port) {
    return "\tUtente=" + address + " \tPorta associata =" + std::to_string(port) + " \n";
}

std::string H(int port) {
    return "\nCoda Num : " + std::to_string(port);
}

// The same frame listed under each port of [first, last] except `skip`.
std::string each_port(int first, int last, int skip, const std::string& frames) {
    std::string text;
    for (int port = first; port <= last; ++port) {
        if (port != skip) text += H(port) + frames;
    }
    return text;
}

std::string session(std::string_view input) {
    Console console(input);
    run_learnbridge(console);
    return console.output();
}

Text<8> T8(const char* text) {
    Text<8> field;
    EXPECT_TRUE(field.assign(text));
    return field;
}

BridgeFrame frame_to(const char* destination) {
    BridgeFrame frame;
    frame.destination = T8(destination);
    return frame;
}

// ---- address table ----

TEST(AddressTable, FirstPortLearnedStaysAndUnknownAddressesAnswerZero) {
    LearnbridgeState state;
    AddressEntry*& table = state.address_table;
    EXPECT_EQ(lookup_port(table, frame_to("A")), 0);  // empty table
    learn_address(table, T8("A"), 3);
    learn_address(table, T8("C"), 1);
    learn_address(table, T8("A"), 7);  // seen again elsewhere: no change
    EXPECT_EQ(lookup_port(table, frame_to("A")), 3);
    EXPECT_EQ(lookup_port(table, frame_to("C")), 1);
    for (const char* never : {"B", "", "AA", "a", "D"}) {
        EXPECT_EQ(lookup_port(table, frame_to(never)), 0) << never;
    }
    Console console("");
    show_address_table(console, table);
    EXPECT_EQ(console.output(), E("A", 2) + E("C", 0));
}

TEST(AddressTable, PrintsInByteOrder) {
    LearnbridgeState state;
    const char* learned[] = {"abc", "a", "\xE0", "B", "ab", "z", "Z9"};
    int value = 1;
    for (const char* address : learned) learn_address(state.address_table, T8(address), value++);
    Console console("");
    show_address_table(console, state.address_table);
    EXPECT_EQ(console.output(), E("B", 3) + E("Z9", 6) + E("a", 1) + E("ab", 4) + E("abc", 0) +
                                    E("z", 5) + E("\xE0", 2));
}

TEST(AddressTable, AChainAMillionDeepPrintsAndIsFreed) {
    // Built directly: learning a million sorted addresses one by one is quadratic.
    constexpr int DEPTH = 1000000;
    LearnbridgeState state;
    AddressEntry** link = &state.address_table;
    char address[8];
    for (int i = 0; i < DEPTH; ++i) {
        std::snprintf(address, sizeof address, "%07d", i);
        *link = new AddressEntry{T8(address), 1 + i % 10};
        link = &(*link)->right;
    }
    learn_address(state.address_table, T8("9999999"), 4);  // hangs at the very bottom
    BridgeFrame last = frame_to("9999999");
    EXPECT_EQ(lookup_port(state.address_table, last), 4);

    Console console("");
    show_address_table(console, state.address_table);
    const std::string& out = console.output();
    EXPECT_EQ(out.substr(0, E("0000000", 0).size()), E("0000000", 0));
    EXPECT_EQ(out.substr(out.size() - E("9999999", 3).size()), E("9999999", 3));
    EXPECT_EQ(out.size(), static_cast<std::size_t>(DEPTH + 1) * E("0000000", 0).size());
}  // the state's destructor frees the chain

// ---- frames ----

TEST(Frames, EnqueueCopiesTheCallersFields) {
    FrameQueue queue;
    BridgeFrame input;
    input.source = T8("A");
    input.destination = T8("B");
    ASSERT_TRUE(input.info.assign("first"));
    enqueue_frame(queue, input.source, input.destination, input.info);
    input.source = T8("X");
    input.destination = T8("Y");
    ASSERT_TRUE(input.info.assign("second"));
    enqueue_frame(queue, input.source, input.destination, input.info);

    Console console("");
    show_frames(console, queue.head);
    EXPECT_EQ(console.output(), F("A", "B", "first") + F("X", "Y", "second"));
    common::delete_queued(queue);
}

TEST(Bridge, WithNothingQueuedPrintsNothingAndLearnsNothing) {
    LearnbridgeState state;
    Console console("");
    run_bridge(console, state);
    EXPECT_EQ(console.output(), "");
    EXPECT_EQ(state.address_table, nullptr);
}

TEST(Bridge, FloodGivesEveryOtherPortARecordOfItsOwn) {
    LearnbridgeState state;
    BridgeFrame input;
    input.source = T8("A");
    input.destination = T8("B");
    ASSERT_TRUE(input.info.assign("x"));
    enqueue_frame(state.ports[6].in, input.source, input.destination, input.info);
    Console console("");
    run_bridge(console, state);
    EXPECT_EQ(console.output(), "\n -1");
    std::vector<const BridgeFrame*> seen;
    for (int port = 0; port < PORT_COUNT; ++port) {
        EXPECT_TRUE(state.ports[port].in.empty());
        const BridgeFrame* head = state.ports[port].out.head;
        if (port == 6) {
            EXPECT_EQ(head, nullptr);
            continue;
        }
        ASSERT_NE(head, nullptr) << port;
        EXPECT_EQ(head->next, nullptr) << port;
        EXPECT_EQ(head->source.view(), "A");
        EXPECT_EQ(head->destination.view(), "B");
        EXPECT_EQ(head->info.view(), "x");
        for (const BridgeFrame* other : seen) EXPECT_NE(other, head) << port;
        seen.push_back(head);
    }
}

// ---- whole dialogues ----

struct Transcript {
    const char* what;
    std::string input;
    std::string expected;
};

TEST(Dialogue, Commands) {
    const std::string A_to_C = F("A", "C", "f1");
    const Transcript cases[] = {
        {"every command on empty structures", "1 3 4 5 0",
         M + "ERRORE ALBERO VUOTO\n" + M + M + M + M + END},
        {"flooded while unknown, then forwarded to the learned port",
         "2 0 A B x 3 2 1 B A y 3 5 4 1 0",
         M + Q + M + "\n -1" + M + Q + M + "\n 0" + M + H(0) + F("B", "A", "y") +
             each_port(1, 9, -1, F("A", "B", "x")) + M + M + E("A", 0) + E("B", 1) + M + END},
        {"a frame to its own source goes back out on its port", "2 4 A A x 3 5 1 0",
         M + Q + M + "\n 4" + M + H(4) + F("A", "A", "x") + M + E("A", 4) + M + END},
        {"a destination learned on the arrival port sends the frame back there",
         "2 3 H X a 2 3 Y H b 3 5 0",
         M + Q + M + Q + M + "\n -1\n 3" + M + each_port(0, 2, -1, F("H", "X", "a")) + H(3) +
             F("Y", "H", "b") + each_port(4, 9, -1, F("H", "X", "a")) + M + END},
        {"a source keeps the port it was first seen on", "2 2 S T a 3 2 5 S U b 3 2 7 V S c 3 1 0",
         M + Q + M + "\n -1" + M + Q + M + "\n -1" + M + Q + M + "\n 2" + M + E("S", 2) +
             E("V", 7) + M + END},
        // F1 and F2 wait on port 0, F3 on port 3: one frame per port per pass gives
        // F1, F3, F2, and F3 and F2 find the addresses taught before them.
        {"passes take one frame per port in port order", "2 0 A C f1 2 0 B C f2 2 3 C A f3 3 4 5 0",
         M + Q + M + Q + M + Q + M + "\n -1\n 0\n 3" + M + M + H(0) + F("C", "A", "f3") +
             each_port(1, 2, -1, A_to_C) + H(3) + A_to_C + F("B", "C", "f2") +
             each_port(4, 9, -1, A_to_C) + M + END},
        {"two floods from different ports skip their own arrival ports",
         "2 0 A X a 2 5 B Y b 4 3 5 0",
         M + Q + M + Q + M + H(0) + F("A", "X", "a") + H(5) + F("B", "Y", "b") + M + "\n -1\n -1" +
             M + H(0) + F("B", "Y", "b") +
             each_port(1, 4, -1, F("A", "X", "a") + F("B", "Y", "b")) + H(5) + F("A", "X", "a") +
             each_port(6, 9, -1, F("A", "X", "a") + F("B", "Y", "b")) + M + END},
        {"a later run forwards to addresses taught by an earlier one",
         "2 1 K L a 3 2 8 M K b 3 5 0",
         M + Q + M + "\n -1" + M + Q + M + "\n 1" + M + H(0) + F("K", "L", "a") + H(1) +
             F("M", "K", "b") + each_port(2, 9, -1, F("K", "L", "a")) + M + END},
    };
    for (const Transcript& c : cases) {
        EXPECT_EQ(session(c.input), c.expected) << c.what;
    }
}

TEST(Dialogue, BadInput) {
    const std::string word255(255, 'w');
    const std::string word256(256, 'w');
    const Transcript cases[] = {
        {"menu choices that name no command", "6 -1 abc 99999999999 1x 0",
         M + ERR + M + ERR + M + ERR + M + ERR + M + ERR + M + END},
        {"port numbers out of range ask for no texts", "2 10 2 -1 4 0",
         M + P + " numero errato" + M + P + " numero errato" + M + M + END},
        {"a port that is no number is asked again", "2 x 9e0 9 A B c 4 0",
         M + P + " numero errato\n" + P + " numero errato\n" + Q + M + H(9) + F("A", "B", "c") + M +
             END},
        {"words too long for their fields are refused whole and asked again",
         "2 0 ABCDEFGH ABCDEFG 12345678 1234567 " + word256 + " " + word255 + " 4 0",
         M + P + S + TOO_LONG_7 + S + D + TOO_LONG_7 + D + I + TOO_LONG_255 + I + M + H(0) +
             F("ABCDEFG", "1234567", word255) + M + END},
        {"Latin-1 bytes are ordinary bytes", "2 1 \xE0 \xE8 \xE0\xE8 4 0",
         M + Q + M + H(1) + F("\xE0", "\xE8", "\xE0\xE8") + M + END},
    };
    for (const Transcript& c : cases) {
        EXPECT_EQ(session(c.input), c.expected) << c.what;
    }
}

TEST(Dialogue, EndOfInputEndsAtOnceAtEveryPrompt) {
    const Transcript cases[] = {
        {"at the first menu", "", M},
        {"at the port", "2", M + P},
        {"after a port that is no number", "2 x", M + P + " numero errato\n" + P},
        {"at the source", "2 0", M + P + S},
        {"after a source too long", "2 0 ABCDEFGH", M + P + S + TOO_LONG_7 + S},
        {"at the destination", "2 0 A", M + P + S + D},
        {"at the information", "2 0 A B", M + P + S + D + I},
        {"at the menu after a command", "2 0 A B c 3", M + Q + M + "\n -1" + M},
        {"after a menu error", "7", M + ERR + M},
    };
    for (const Transcript& c : cases) {
        EXPECT_EQ(session(c.input), c.expected) << c.what;
    }
}

}  // namespace
