// Tests of learnbridge: the address table, frame queues and whole dialogues.
#include "learnbridge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "address_table.h"
#include "console/console.h"
#include "frames.h"
#include "shared_texts.h"
#include "structures/queue.h"
#include "transcript.h"

using common::Console;
using common::Text;
using namespace learnbridge;
using namespace test_support::texts;

namespace {

// ---- texts of the dialogue, as the user sees them ----

const std::string M =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA ALBERO.\n\t\t2- INCODA GENERICA.\n\t\t3- BRIDGE "
    "\n\t\t4- VISUALIZZA CODE IN.\n\t\t5- VISUALIZZA CODE OUT.\n\t\t0- EXIT.";
const std::string P = "inserisci numero coda da 0 a 9:";
const std::string S = "inserisci source:";
const std::string D = "inserisci destinazione:";
const std::string I = "inserisci informazione:";
const std::string Q = P + S + D + I;  // one frame queued without a hitch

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

Text<8> T8(const char* text) {
    Text<8> field;
    EXPECT_TRUE(field.assign(text));
    return field;
}

BridgeFrame frame(const char* source, const char* destination, const char* info) {
    BridgeFrame f;
    f.source = T8(source);
    f.destination = T8(destination);
    EXPECT_TRUE(f.info.assign(info));
    return f;
}

// ---- address table ----

TEST(AddressTable, FirstPortLearnedStaysAndUnknownAddressesAnswerNothing) {
    LearnbridgeState state;
    AddressTable& table = state.address_table;
    EXPECT_EQ(lookup_port(table, T8("A")), std::nullopt);  // empty table
    learn_address(table, T8("A"), 2);
    learn_address(table, T8("C"), 0);  // port 0 is learned, not "unknown"
    learn_address(table, T8("E"), 9);
    learn_address(table, T8("A"), 6);  // seen again elsewhere: no change
    EXPECT_EQ(lookup_port(table, T8("A")), 2);
    EXPECT_EQ(lookup_port(table, T8("C")), 0);
    EXPECT_EQ(lookup_port(table, T8("E")), 9);
    for (const char* never : {"B", "", "AA", "a", "D"}) {
        EXPECT_EQ(lookup_port(table, T8(never)), std::nullopt) << never;
    }
    Console console("");
    show_address_table(console, table.root());
    EXPECT_EQ(console.output(), E("A", 2) + E("C", 0) + E("E", 9));
}

TEST(AddressTable, PrintsInByteOrder) {
    LearnbridgeState state;
    const char* learned[] = {"abc", "a", "\xE0", "B", "ab", "z", "Z9"};
    int port = 0;
    for (const char* address : learned) learn_address(state.address_table, T8(address), port++);
    Console console("");
    show_address_table(console, state.address_table.root());
    EXPECT_EQ(console.output(), E("B", 3) + E("Z9", 6) + E("a", 1) + E("ab", 4) + E("abc", 0) +
                                    E("z", 5) + E("\xE0", 2));
}

TEST(AddressTable, AChainAMillionDeepPrintsAndIsFreed) {
    // A million sorted addresses learned one by one: a chain, found through the index.
    constexpr int DEPTH = 1000000;
    LearnbridgeState state;
    char address[8];
    for (int i = 0; i < DEPTH; ++i) {
        std::snprintf(address, sizeof address, "%07d", i);
        learn_address(state.address_table, T8(address), i % 10);
    }
    learn_address(state.address_table, T8("9999999"), 3);  // hangs at the very bottom
    EXPECT_EQ(lookup_port(state.address_table, T8("9999999")), 3);
    EXPECT_EQ(lookup_port(state.address_table, T8("0500000")), 0);
    int depth = 0;
    for (const AddressEntry* e = state.address_table.root(); e != nullptr; e = e->right) ++depth;
    EXPECT_EQ(depth, DEPTH + 1);
    EXPECT_TRUE(state.address_table.index_agrees());

    Console console("");
    show_address_table(console, state.address_table.root());
    const std::string& out = console.output();
    EXPECT_EQ(out.substr(0, E("0000000", 0).size()), E("0000000", 0));
    EXPECT_EQ(out.substr(out.size() - E("9999999", 3).size()), E("9999999", 3));
    EXPECT_EQ(out.size(), static_cast<std::size_t>(DEPTH + 1) * E("0000000", 0).size());
}  // the state frees the chain as it goes

// ---- frames ----

TEST(Frames, QueuedCopiesKeepTheirFieldsWhenTheInputRecordIsReused) {
    FrameQueue queue;
    BridgeFrame input = frame("A", "B", "first");
    queue.append_copy(input);
    input = frame("X", "Y", "second");
    queue.append_copy(input);

    Console console("");
    show_frames(console, queue.links().head);
    EXPECT_EQ(console.output(), F("A", "B", "first") + F("X", "Y", "second"));
}

TEST(Bridge, WithNothingQueuedPrintsNothingAndLearnsNothing) {
    LearnbridgeState state;
    Console console("");
    run_bridge(console, state);
    EXPECT_EQ(console.output(), "");
    EXPECT_EQ(state.address_table.root(), nullptr);
}

TEST(Bridge, FloodGivesEveryOtherPortARecordOfItsOwn) {
    LearnbridgeState state;
    state.ports[6].in.append_copy(frame("A", "B", "x"));
    Console console("");
    run_bridge(console, state);
    EXPECT_EQ(console.output(), "\n -1");
    std::vector<const BridgeFrame*> seen;
    for (int port = 0; port < PORT_COUNT; ++port) {
        EXPECT_TRUE(state.ports[port].in.empty());
        const BridgeFrame* head = state.ports[port].out.links().head;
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

TEST(Dialogue, Commands) {
    const std::string A_to_C = F("A", "C", "f1");
    const test_support::Transcript rows[] = {
        // every command on empty structures
        {"t1", "1 3 4 5 0", M + "ERRORE ALBERO VUOTO\n" + M + M + M + M + CLOSING},
        // flooded while unknown, then forwarded to the learned port
        {"t2", "2 0 A B x 3 2 1 B A y 3 5 4 1 0",
         M + Q + M + "\n -1" + M + Q + M + "\n 0" + M + H(0) + F("B", "A", "y") +
             each_port(1, 9, -1, F("A", "B", "x")) + M + M + E("A", 0) + E("B", 1) + M + CLOSING},
        // a frame to its own source goes back out on its port
        {"t3", "2 4 A A x 3 5 1 0",
         M + Q + M + "\n 4" + M + H(4) + F("A", "A", "x") + M + E("A", 4) + M + CLOSING},
        // a destination learned on the arrival port sends the frame back there
        {"t4", "2 3 H X a 2 3 Y H b 3 5 0",
         M + Q + M + Q + M + "\n -1\n 3" + M + each_port(0, 2, -1, F("H", "X", "a")) + H(3) +
             F("Y", "H", "b") + each_port(4, 9, -1, F("H", "X", "a")) + M + CLOSING},
        // a source keeps the port it was first seen on
        {"t5", "2 2 S T a 3 2 5 S U b 3 2 7 V S c 3 1 0",
         M + Q + M + "\n -1" + M + Q + M + "\n -1" + M + Q + M + "\n 2" + M + E("S", 2) +
             E("V", 7) + M + CLOSING},
        // passes take one frame per port in port order: F1 and F2 wait on port 0,
        // F3 on port 3, so F1, F3, F2, and F3 and F2 find the addresses taught before them
        {"t6", "2 0 A C f1 2 0 B C f2 2 3 C A f3 3 4 5 0",
         M + Q + M + Q + M + Q + M + "\n -1\n 0\n 3" + M + M + H(0) + F("C", "A", "f3") +
             each_port(1, 2, -1, A_to_C) + H(3) + A_to_C + F("B", "C", "f2") +
             each_port(4, 9, -1, A_to_C) + M + CLOSING},
        // two floods from different ports skip their own arrival ports
        {"t7", "2 0 A X a 2 5 B Y b 4 3 5 0",
         M + Q + M + Q + M + H(0) + F("A", "X", "a") + H(5) + F("B", "Y", "b") + M + "\n -1\n -1" +
             M + H(0) + F("B", "Y", "b") +
             each_port(1, 4, -1, F("A", "X", "a") + F("B", "Y", "b")) + H(5) + F("A", "X", "a") +
             each_port(6, 9, -1, F("A", "X", "a") + F("B", "Y", "b")) + M + CLOSING},
        // a later run forwards to addresses taught by an earlier one
        {"t8", "2 1 K L a 3 2 8 M K b 3 5 0",
         M + Q + M + "\n -1" + M + Q + M + "\n 1" + M + H(0) + F("K", "L", "a") + H(1) +
             F("M", "K", "b") + each_port(2, 9, -1, F("K", "L", "a")) + M + CLOSING},
    };
    test_support::expect_transcripts(run_learnbridge, rows);
}

TEST(Dialogue, BadInput) {
    const std::string word255(255, 'w');
    const std::string word256(256, 'w');
    const test_support::Transcript rows[] = {
        // menu choices that name no command
        {"t9", "6 -1 abc 99999999999 1x 0",
         M + MENU_ERROR + M + MENU_ERROR + M + MENU_ERROR + M + MENU_ERROR + M + MENU_ERROR + M +
             CLOSING},
        // ports 0 and 9 take a frame; -1 and 10, just past them, give the text and the
        // menu again, with no texts asked
        {"t10", "2 -1 2 0 A B a 2 9 C D b 2 10 4 0",
         M + P + OUT_OF_RANGE + M + Q + M + Q + M + P + OUT_OF_RANGE + M + H(0) + F("A", "B", "a") +
             H(9) + F("C", "D", "b") + M + CLOSING},
        // a port that is no number is asked again
        {"t11", "2 x 9e0 9 A B c 4 0",
         M + P + NOT_A_NUMBER + P + NOT_A_NUMBER + Q + M + H(9) + F("A", "B", "c") + M + CLOSING},
        // words too long for their fields are refused whole and asked again
        {"t12", "2 0 ABCDEFGH ABCDEFG 12345678 1234567 " + word256 + " " + word255 + " 4 0",
         M + P + S + too_long(7) + S + D + too_long(7) + D + I + too_long(255) + I + M + H(0) +
             F("ABCDEFG", "1234567", word255) + M + CLOSING},
        // Latin-1 bytes are ordinary bytes
        {"t13", "2 1 \xE0 \xE8 \xE0\xE8 4 0",
         M + Q + M + H(1) + F("\xE0", "\xE8", "\xE0\xE8") + M + CLOSING},
    };
    test_support::expect_transcripts(run_learnbridge, rows);
}

TEST(Dialogue, EndOfInputEndsAtOnceAtEveryPrompt) {
    // Visits every prompt, and the answers to a menu error, a port that is no
    // number and a word too long, with frames left in both kinds of queue.
    test_support::expect_quiet_end_after_every_token(
        run_learnbridge, "1 7 2 x 0 ABCDEFGH A B c 2 9 B A d 4 3 1 2 3 C D e 5 0", CLOSING);
}

}  // namespace
