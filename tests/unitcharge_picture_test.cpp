// unitcharge's pictures: the request queue and the four service trees with
// each subscriber's units, step by step, with what each step marks as
// changed; and the same dialogues as Graphviz graphs.
#include <gtest/gtest.h>

#include <string>

#include "picture_steps.h"
#include "unitcharge.h"

namespace {

using test_support::LAST_COMMAND;
using test_support::PictureCase;

// Two service-3 requests for Rossi, one service-1 for Bianchi, a bad code.
const std::string QUEUED = "1 3 Rossi 1 1 Bianchi 1 3 Rossi 1 7\n";

TEST(UnitchargePicture, RequestsAreChargedIntoTheServiceTrees) {
    const PictureCase rows[] = {
        {"u1",
         "",
         0,
         {{"@layout",
           "request_queue:queue service_trees[1]:tree service_trees[2]:tree "
           "service_trees[3]:tree service_trees[4]:tree"}}},
        {"u2",
         QUEUED,
         3,
         {{"request_queue", "3/Rossi 1/Bianchi 3/Rossi*"}, {"@changed", "request_queue"}}},
        // Service code 7 is refused: the command ends and nothing changes.
        {"u3", QUEUED, 4, {{"request_queue", "3/Rossi 1/Bianchi 3/Rossi"}, {"@changed", ""}}},
        // Charging empties the queue; each tree totals its service's units.
        {"u4",
         QUEUED + "2\n",
         LAST_COMMAND,
         {{"request_queue", ""},
          {"service_trees[1]", "Bianchi/2*"},
          {"service_trees[2]", ""},
          {"service_trees[3]", "Rossi/16*"},
          {"service_trees[4]", ""},
          {"@changed", "service_trees[1] service_trees[3]"}}},
        // A second charge: a total that grows is marked, one left alone is not.
        {"u5",
         QUEUED + "2 1 3 Rossi 1 4 Rossi 2\n",
         LAST_COMMAND,
         {{"service_trees[1]", "Bianchi/2"},
          {"service_trees[3]", "Rossi/24*"},
          {"service_trees[4]", "Rossi/5*"},
          {"@changed", "service_trees[3] service_trees[4]"}}},
        // Surnames in order of first arrival make the tree's shape; repeats add up.
        {"u6",
         "1 2 M 1 2 C 1 2 T 1 2 A 1 2 E 1 2 C 2\n",
         LAST_COMMAND,
         {{"service_trees[2]", "M/4*(C/8*(A/4*,E/4*),T/4*)"}}},
        {"u7",
         "1 2 M 1 2 C 2 1 2 D 1 2 M 2\n",
         LAST_COMMAND,
         {{"service_trees[2]", "M/8*(C/4(-,D/4*),-)"}}},
        // Prints change nothing.
        {"u8", QUEUED + "2 3\n", LAST_COMMAND, {{"@changed", ""}}},
    };
    test_support::expect_pictures(unitcharge::run_unitcharge, rows);
}

TEST(UnitchargePicture, GraphvizTakesEveryStep) {
    if (!test_support::dot_available()) GTEST_SKIP() << "Graphviz dot is not installed";
    const std::string words[] = {"{a|b}", "<script>", "\"q\\N", "&x\xE0", "x>y<z"};
    std::string input;
    int service = 1;
    for (const std::string& word : words)
        input += "1 " + std::to_string(service++ % 4 + 1) + " " + word + " ";
    input += "2 1 1 " + words[0] + "\n";
    test_support::expect_dot_accepts(unitcharge::run_unitcharge, "unitcharge", input, words);
}

}  // namespace
