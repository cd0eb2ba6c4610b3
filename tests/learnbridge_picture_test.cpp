// learnbridge's pictures: the ports' IN and OUT queues and the address tree,
// step by step, with what each step marks as changed: frames forwarded to a
// learned port or flooded to every other one; and the same dialogues as
// Graphviz graphs.
#include <gtest/gtest.h>

#include <string>

#include "learnbridge.h"
#include "picture_steps.h"

namespace {

using test_support::LAST_COMMAND;
using test_support::PictureCase;

// A frame from A to B on port 0, the answer from B to A on port 1.
const std::string QUEUED = "2 0 A B ciao 2 1 B A salve\n";

std::string layout() {
    std::string names;
    for (const char* side : {"in", "out"}) {
        for (int port = 0; port < 10; ++port) {
            names.append(side).append("[").append(std::to_string(port)).append("]:queue ");
        }
    }
    return names + "address_table:tree";
}

TEST(LearnbridgePicture, FramesAreForwardedOrFloodedAndSourcesLearned) {
    const PictureCase rows[] = {
        {"b1", "", 0, {{"@layout", layout()}, {"address_table", ""}, {"@changed", ""}}},
        {"b2",
         QUEUED,
         LAST_COMMAND,
         {{"in[0]", "A/B/ciao"}, {"in[1]", "B/A/salve*"}, {"@changed", "in[1]"}}},
        // A to B is flooded to the nine other ports, each a record of its own;
        // B to A goes to port 0 alone; both sources are learned.
        {"b3",
         QUEUED + "3\n",
         LAST_COMMAND,
         {{"in[0]", ""},
          {"in[1]", ""},
          {"out[0]", "B/A/salve*"},
          {"out[1]", "A/B/ciao*"},
          {"out[5]", "A/B/ciao*"},
          {"out[9]", "A/B/ciao*"},
          {"address_table", "A/0*(-,B/1*)"},
          {"@changed",
           "out[0] out[1] out[2] out[3] out[4] out[5] out[6] out[7] out[8] out[9] "
           "address_table"}}},
        // A learned destination: the frame goes to that port's OUT queue alone.
        {"b4",
         QUEUED + "3 2 2 C A hi 3\n",
         LAST_COMMAND,
         {{"out[0]", "B/A/salve C/A/hi*"},
          {"out[2]", "A/B/ciao"},
          {"address_table", "A/0(-,B/1(-,C/2*))"},
          {"@changed", "out[0] address_table"}}},
        // A source keeps the port it was first learned on.
        {"b5",
         QUEUED + "3 2 7 A B again 3\n",
         LAST_COMMAND,
         {{"out[1]", "A/B/ciao A/B/again*"},
          {"address_table", "A/0(-,B/1)"},
          {"@changed", "out[1]"}}},
        // A frame to its own source is learned first, then sent back to its port.
        {"b6", "2 5 D D self 3\n", LAST_COMMAND, {{"out[5]", "D/D/self*"}, {"out[4]", ""}}},
        // Sources learned in port order make the tree's shape.
        {"b7",
         "2 0 M x 1 2 1 C x 1 2 2 T x 1 2 3 A x 1 2 4 E x 1 2 5 C x 1 3\n",
         LAST_COMMAND,
         {{"address_table", "M/0*(C/1*(A/3*,E/4*),T/2*)"}}},
        // A port outside 0 to 9 ends the command; prints change nothing.
        {"b8", QUEUED + "2 10\n", LAST_COMMAND, {{"@changed", ""}}},
        {"b9", QUEUED + "3 1 4 5\n", LAST_COMMAND, {{"@changed", ""}}},
    };
    test_support::expect_pictures(learnbridge::run_learnbridge, rows);
}

TEST(LearnbridgePicture, GraphvizTakesEveryStep) {
    if (!test_support::dot_available()) GTEST_SKIP() << "Graphviz dot is not installed";
    const std::string words[] = {"{a|b}", "<c>", "<script>", "\"q\\N&x\xE0"};
    const std::string input = "2 0 " + words[0] + " " + words[1] + " " + words[2] + " 2 1 " +
                              words[1] + " " + words[0] + " " + words[3] + " 3\n";
    test_support::expect_dot_accepts(learnbridge::run_learnbridge, "learnbridge", input, words);
}

}  // namespace
