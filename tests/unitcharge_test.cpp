// Tests of unitcharge: the subscriber trees, whole dialogues in memory, and
// the real program driven through pipes.
#include "unitcharge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "charging.h"
#include "console/console.h"
#include "pipe_session.h"
#include "shared_texts.h"
#include "transcript.h"

using common::Console;
using unitcharge::ChargeRequest;
using unitcharge::SubscriberEntry;
using unitcharge::Surname;
using unitcharge::UnitchargeState;
using namespace test_support::texts;

namespace {

// The program's texts, written out byte for byte.
const std::string MENU =
    "\n MAIN MENU':\n\t\t1- inserici in coda\n\t\t2-inserici in albero \n\t\t3 -stampa "
    "\n\t\t0- EXIT.";
const std::string END = "\n" + CLOSING;  // the closing text on a line of its own
const std::string CODE_PROMPT = "inserisci codice servizi:";
const std::string NAME_PROMPT = "inserisci cognome:";

std::string empty_tree(int k) {
    return "\nERRORE  ALBERO " + std::to_string(k) + "  VUOTO\n";
}
std::string tree_header(int k) {
    return "\nAlbero numero " + std::to_string(k) + " :\n";
}
std::string line(const std::string& surname, long long units) {
    return "\t\til cognome e'  " + surname + "\til numero di scatti e'  " + std::to_string(units) +
           "\n";
}

const std::string NO_TREES = empty_tree(1) + empty_tree(2) + empty_tree(3) + empty_tree(4);
// Choice 1 answered in full: the two prompts and the menu that follows.
std::string queued() {
    return CODE_PROMPT + NAME_PROMPT + MENU;
}

Surname surname(const char* text) {
    Surname field;
    field.assign(text);
    return field;
}

std::string printed(const SubscriberEntry* root) {
    Console console("");
    unitcharge::print_subscribers(console, root);
    return console.output();
}

// ---- the trees ----

TEST(AddUnits, MakesANodeOnFirstUseAndAddsToItAfterwards) {
    unitcharge::SubscriberTree tree;
    unitcharge::add_units(tree, surname("Rossi"), 8);
    unitcharge::add_units(tree, surname("Bianchi"), 8);
    unitcharge::add_units(tree, surname("Rossi"), 8);
    unitcharge::add_units(tree, surname("Verdi"), 5);
    const SubscriberEntry* root = tree.root();
    // The shape follows the order of first arrival: no rebalancing.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->cognome.view(), "Rossi");
    EXPECT_EQ(root->scatti, 16);
    ASSERT_NE(root->left, nullptr);
    EXPECT_EQ(root->left->cognome.view(), "Bianchi");
    ASSERT_NE(root->right, nullptr);
    EXPECT_EQ(root->right->cognome.view(), "Verdi");
    EXPECT_EQ(printed(root), line("Bianchi", 8) + line("Rossi", 16) + line("Verdi", 5));
}

TEST(AddUnits, OrdersSurnamesByteByByteAsUnsignedBytes) {
    struct Case {
        const char* id;
        std::vector<const char*> arrivals;
        std::vector<const char*> printed_order;
    };
    const Case cases[] = {
        {"case-sensitive, upper first", {"rossi", "Rossi"}, {"Rossi", "rossi"}},
        {"a prefix before the longer word", {"Rossi", "Ross"}, {"Ross", "Rossi"}},
        {"accented letters after every plain one",
         {"\xC8rba", "zeta", "Zeta"},
         {"Zeta", "zeta", "\xC8rba"}},
        {"digits and signs before letters", {"b", "B", "9", "-"}, {"-", "9", "B", "b"}},
        {"a descending run", {"e", "d", "c", "b", "a"}, {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        UnitchargeState owner;
        for (const char* name : c.arrivals)
            unitcharge::add_units(owner.service_trees[0], surname(name), 2);
        std::string expected;
        for (const char* name : c.printed_order) expected += line(name, 2);
        EXPECT_EQ(printed(owner.service_trees[0].root()), expected) << c.id;
    }
}

TEST(AddUnits, TotalsGrowPastTheThirtyTwoBitRange) {
    UnitchargeState owner;
    unitcharge::add_units(owner.service_trees[2], surname("Rossi"), 8);
    owner.service_trees[2].find(surname("Rossi"))->scatti = INT32_MAX - 1;
    unitcharge::add_units(owner.service_trees[2], surname("Rossi"), 8);
    EXPECT_EQ(printed(owner.service_trees[2].root()), line("Rossi", 2147483654LL));
}

// Surnames arriving in sorted order build a chain; a million of them, charged
// one by one, are found and hung through the index.
TEST(Trees, ChainsAMillionDeepPrintAndAreReleasedWithoutRecursion) {
    constexpr int DEPTH = 1000000;
    auto name_of = [](int i) {
        char text[20];
        std::snprintf(text, sizeof text, "n%07d", i);
        return std::string(text);
    };
    UnitchargeState state;
    // Tree 1 leans left (surnames arrived descending), tree 2 leans right.
    for (int i = 0; i < DEPTH; ++i) {
        unitcharge::add_units(state.service_trees[0], surname(name_of(DEPTH - 1 - i).c_str()), 2);
        unitcharge::add_units(state.service_trees[1], surname(name_of(i).c_str()), 4);
    }
    // Both still take new surnames at the far end of the chain.
    unitcharge::add_units(state.service_trees[0], surname("a"), 2);
    unitcharge::add_units(state.service_trees[1], surname("z"), 4);
    int depth = 0;
    for (const SubscriberEntry* e = state.service_trees[0].root(); e != nullptr; e = e->left)
        ++depth;
    EXPECT_EQ(depth, DEPTH + 1);
    EXPECT_TRUE(state.service_trees[0].index_agrees());
    EXPECT_TRUE(state.service_trees[1].index_agrees());

    Console console("");
    unitcharge::print_trees(console, state);
    const std::string& out = console.output();
    const std::string tree1 = tree_header(1) + line("a", 2) + line(name_of(0), 2);
    EXPECT_EQ(out.substr(0, tree1.size()), tree1);
    const std::string tail =
        line(name_of(DEPTH - 1), 4) + line("z", 4) + empty_tree(3) + empty_tree(4);
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2 * (DEPTH + 1) + 2 * 2 + 2 * 2);
}

// ---- whole dialogues ----

TEST(Dialogue, EveryCommandAndItsTexts) {
    const test_support::Transcript rows[] = {
        // Choice 0 ends at once.
        {"t1", "0", MENU + END},
        // Printing before any charging: four empty trees.
        {"t2", "3 0", MENU + NO_TREES + MENU + END},
        // Requests queued but not charged do not show.
        {"t3", "1 1 Rossi 3 0", MENU + queued() + NO_TREES + MENU + END},
        // Each service its own units and tree.
        {"t4", "1 3 Rossi 1 3 Rossi 1 1 Bianchi 1 4 Bianchi 1 2 Verdi 2 3 0",
         MENU + queued() + queued() + queued() + queued() + queued() + MENU + tree_header(1) +
             line("Bianchi", 2) + tree_header(2) + line("Verdi", 4) + tree_header(3) +
             line("Rossi", 16) + tree_header(4) + line("Bianchi", 5) + MENU + END},
        // Printed in surname order, not arrival order.
        {"t5", "1 2 Rossi 1 2 Bianchi 1 2 Verdi 2 3 0",
         MENU + queued() + queued() + queued() + MENU + empty_tree(1) + tree_header(2) +
             line("Bianchi", 4) + line("Rossi", 4) + line("Verdi", 4) + empty_tree(3) +
             empty_tree(4) + MENU + END},
        // A later request adds to the node at the next charging only.
        {"t6", "1 4 Neri 2 1 4 Neri 3 2 2 3 0",
         MENU + queued() + MENU + queued() + empty_tree(1) + empty_tree(2) + empty_tree(3) +
             tree_header(4) + line("Neri", 5) + MENU + MENU + MENU + empty_tree(1) + empty_tree(2) +
             empty_tree(3) + tree_header(4) + line("Neri", 10) + MENU + END},
        // Charging an empty queue prints nothing.
        {"t7", "2 0", MENU + MENU + END},
        // A refused code leaves the request before it as it was.
        {"t8", "1 1 Neri 1 9 2 3 0",
         MENU + queued() + CODE_PROMPT + "ERROR" + MENU + MENU + tree_header(1) + line("Neri", 2) +
             empty_tree(2) + empty_tree(3) + empty_tree(4) + MENU + END},
    };
    test_support::expect_transcripts(unitcharge::run_unitcharge, rows);
}

TEST(Dialogue, BadInputGetsItsAnswer) {
    const test_support::Transcript rows[] = {
        // Menu choices past either end of 1 to 3, or no number at all.
        {"t9", "4 -1 due 2147483648 3x 0",
         MENU + MENU_ERROR + MENU + MENU_ERROR + MENU + MENU_ERROR + MENU + MENU_ERROR + MENU +
             MENU_ERROR + MENU + END},
        // Service codes outside 1 to 4 go back to the menu, no surname asked:
        // the next token is the next menu choice.
        {"t10", "1 0 1 5 1 -1 1 -2147483648 Rossi 3 0",
         MENU + CODE_PROMPT + "ERROR" + MENU + CODE_PROMPT + "ERROR" + MENU + CODE_PROMPT +
             "ERROR" + MENU + CODE_PROMPT + "ERROR" + MENU + MENU_ERROR + MENU + NO_TREES + MENU +
             END},
        // Service codes at either end of 1 to 4 are taken, just past them refused.
        {"t11", "1 0 1 1 Primo 1 4 Ultimo 1 5 2 3 0",
         MENU + CODE_PROMPT + "ERROR" + MENU + queued() + queued() + CODE_PROMPT + "ERROR" + MENU +
             MENU + tree_header(1) + line("Primo", 2) + empty_tree(2) + empty_tree(3) +
             tree_header(4) + line("Ultimo", 5) + MENU + END},
        // A service code that is no number is asked again.
        {"t12", "1 uno 1e0 2 Rossi 2 3 0",
         MENU + CODE_PROMPT + NOT_A_NUMBER + CODE_PROMPT + NOT_A_NUMBER + queued() + MENU +
             empty_tree(1) + tree_header(2) + line("Rossi", 4) + empty_tree(3) + empty_tree(4) +
             MENU + END},
        // A surname of 20 bytes is refused whole; 19 fit.
        {"t13", "1 1 ABCDEFGHIJKLMNOPQRST ABCDEFGHIJKLMNOPQRS 2 3 0",
         MENU + CODE_PROMPT + NAME_PROMPT + too_long(19) + NAME_PROMPT + MENU + MENU +
             tree_header(1) + line("ABCDEFGHIJKLMNOPQRS", 2) + empty_tree(2) + empty_tree(3) +
             empty_tree(4) + MENU + END},
        // Latin-1 bytes pass through untouched.
        {"t14", "1 3 Citt\xE0 2 3 0",
         MENU + queued() + MENU + empty_tree(1) + empty_tree(2) + tree_header(3) +
             line("Citt\xE0", 8) + empty_tree(4) + MENU + END},
    };
    test_support::expect_transcripts(unitcharge::run_unitcharge, rows);
}

TEST(Dialogue, EndOfInputAtAnyPromptEndsAtOnce) {
    const test_support::Transcript rows[] = {
        {"t15", "", MENU},
        {"t16", "1 2 Rossi 1 3 Bianchi", MENU + queued() + queued()},
        {"t17", "1", MENU + CODE_PROMPT},
        {"t18", "1 x", MENU + CODE_PROMPT + NOT_A_NUMBER + CODE_PROMPT},
        {"t19", "1 4", MENU + CODE_PROMPT + NAME_PROMPT},
        {"t20", "1 4 ABCDEFGHIJKLMNOPQRSTU",
         MENU + CODE_PROMPT + NAME_PROMPT + too_long(19) + NAME_PROMPT},
    };
    test_support::expect_transcripts(unitcharge::run_unitcharge, rows);
}

TEST(Dialogue, EndOfInputAnywhereEndsQuietly) {
    test_support::expect_quiet_end_after_every_token(
        unitcharge::run_unitcharge, "x 1 uno 2 ABCDEFGHIJKLMNOPQRST Rossi 1 9 1 4 Neri 2 3 0", END);
}

// ---- the real program ----

const std::string PROGRAM = std::string(BIN_DIR) + "/unitcharge";

TEST(Program, PipedSessionGivesTheExactBytes) {
    auto result = test_support::run_piped(PROGRAM, "1 3 Rossi\n1\n1\nrossi\n1 7\n2\n3\n0\n");
    EXPECT_EQ(result.output, MENU + queued() + queued() + CODE_PROMPT + "ERROR" + MENU + MENU +
                                 tree_header(1) + line("rossi", 2) + empty_tree(2) +
                                 tree_header(3) + line("Rossi", 8) + empty_tree(4) + MENU + END);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exit_status, 0);

    // Cut short at the surname: nothing more, and a clean exit.
    result = test_support::run_piped(PROGRAM, "1\n4\n");
    EXPECT_EQ(result.output, MENU + CODE_PROMPT + NAME_PROMPT);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exit_status, 0);
}

TEST(Program, AnswersEachPromptBeforeTheNextInput) {
    const test_support::Step steps[] = {
        {MENU, "1\n"},
        {CODE_PROMPT, "2\n"},
        {NAME_PROMPT, "Verdi\n2\n3\n"},
        {MENU + MENU + empty_tree(1) + tree_header(2) + line("Verdi", 4) + empty_tree(3) +
             empty_tree(4) + MENU,
         "1\n4\n"},
        {CODE_PROMPT + NAME_PROMPT, ""},
    };
    test_support::expect_steps(PROGRAM, steps);
}

}  // namespace
