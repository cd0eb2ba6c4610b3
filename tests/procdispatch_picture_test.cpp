// proctree's and procstack's pictures: the input and output queues, the
// ordered doubly linked list with its prev links, and the selection tree or
// stack, step by step, with what each step marks as changed; and the same
// dialogues as Graphviz graphs.
#include <gtest/gtest.h>

#include <string>

#include "picture_steps.h"
#include "procdispatch.h"

namespace {

using test_support::LAST_COMMAND;
using test_support::PictureCase;

// Requests for output queue 4 from input queues 0, 1 and 2.
const std::string QUEUED = "3 0 4 5 alfa 3 1 4 2 beta 3 2 4 9 gamma\n";
// The queues, as both programs draw them first.
const std::string QUEUE_LAYOUT =
    "in_queues[0]:queue in_queues[1]:queue in_queues[2]:queue in_queues[3]:queue "
    "in_queues[4]:queue in_queues[5]:queue in_queues[6]:queue in_queues[7]:queue "
    "in_queues[8]:queue in_queues[9]:queue out_queues[0]:queue out_queues[1]:queue "
    "out_queues[2]:queue out_queues[3]:queue out_queues[4]:queue out_queues[5]:queue "
    "out_queues[6]:queue out_queues[7]:queue out_queues[8]:queue out_queues[9]:queue";
// Six requests on even queue 0, in key order 5 3 9 1 4 5, then a dispatch.
const std::string EVEN = "3 0 0 5 e 3 0 0 3 f 3 0 0 9 g 3 0 0 1 h 3 0 0 4 i 3 0 0 5 j 4\n";

// What both programs draw alike: the queues and the list.
TEST(ProcdispatchPicture, QueuesAndTheOrderedList) {
    const PictureCase rows[] = {
        // Waiting requests with their destination, the newest marked.
        {"q1",
         QUEUED,
         LAST_COMMAND,
         {{"in_queues[0]", "5/alfa/4"},
          {"in_queues[1]", "2/beta/4"},
          {"in_queues[2]", "9/gamma/4*"},
          {"@changed", "in_queues[2]"}}},
        // The dispatch moves each request to its output queue, one per input
        // queue per pass; the odd queue's key goes into the list.
        {"q2",
         QUEUED + "4\n",
         LAST_COMMAND,
         {{"in_queues[0]", ""},
          {"in_queues[2]", ""},
          {"out_queues[4]", "5/alfa* 2/beta* 9/gamma*"},
          {"list_head", "2/beta*"}}},
        {"q3",
         "3 1 0 7 a 3 1 0 3 b 3 3 0 5 c 3 3 0 3 d 4\n",
         LAST_COMMAND,
         {{"out_queues[0]", "7/a* 5/c* 3/b* 3/d*"}, {"list_head", "3/b* 3/d* 5/c* 7/a*"}}},
        // A second dispatch: new entries at the head, in the middle and at the
        // end of the list, the others left alone (prev links checked on each).
        {"q4",
         "3 1 1 5 m 3 1 1 8 n 4 3 1 1 1 o 3 3 1 6 p 3 5 1 9 q 4\n",
         LAST_COMMAND,
         {{"list_head", "1/o* 5/m 6/p* 8/n 9/q*"},
          {"out_queues[1]", "5/m 8/n 1/o* 6/p* 9/q*"},
          {"@changed", "out_queues[1] list_head"}}},
        // An output queue longer than a screen: its first four, a count, its tail.
        {"q5",
         EVEN + "3 0 0 7 k 4\n",
         LAST_COMMAND,
         {{"out_queues[0]", "5/e 3/f 9/g 1/h ..2 7/k*"}}},
        // A queue number outside 0 to 9 ends the command; a destination outside
        // is asked again; prints change nothing.
        {"q6", QUEUED + "3 10\n", LAST_COMMAND, {{"@changed", ""}}},
        {"q7", "3 9 12 -1 3 4 x\n", LAST_COMMAND, {{"in_queues[9]", "4/x/3*"}}},
        {"q8", QUEUED + "4 1 2 5 6\n", LAST_COMMAND, {{"@changed", ""}}},
    };
    test_support::expect_pictures(procdispatch::run_proctree, rows);
    test_support::expect_pictures(procdispatch::run_procstack, rows);
}

TEST(ProcdispatchPicture, TheSelectionTree) {
    const PictureCase rows[] = {
        {"t1", "", 0, {{"@layout", QUEUE_LAYOUT + " list_head:double_list tree_root:tree"}}},
        {"t2",
         QUEUED + "4\n",
         LAST_COMMAND,
         {{"tree_root", "5/alfa*(-,9/gamma*)"}, {"@changed", "out_queues[4] list_head tree_root"}}},
        // Each key once, with the first text that brought it.
        {"t3", EVEN, LAST_COMMAND, {{"tree_root", "5/e*(3/f*(1/h*,4/i*),9/g*)"}}},
        // A later key hangs under the leaf its search ends at.
        {"t4",
         EVEN + "3 2 0 7 k 3 4 0 5 z 4\n",
         LAST_COMMAND,
         {{"tree_root", "5/e(3/f(1/h,4/i),9/g(7/k*,-))"}, {"@changed", "out_queues[0] tree_root"}}},
    };
    test_support::expect_pictures(procdispatch::run_proctree, rows);
}

TEST(ProcdispatchPicture, TheSelectionStack) {
    const PictureCase rows[] = {
        {"k1", "", 0, {{"@layout", QUEUE_LAYOUT + " list_head:double_list stack_top:stack"}}},
        {"k2",
         QUEUED + "4\n",
         LAST_COMMAND,
         {{"stack_top", "9/gamma* 5/alfa*"}, {"@changed", "out_queues[4] list_head stack_top"}}},
        // Every request, the newest on top, equal keys too.
        {"k3", EVEN, LAST_COMMAND, {{"stack_top", "5/j* 4/i* 1/h* 9/g* 3/f* 5/e*"}}},
        {"k4",
         EVEN + "3 2 0 7 k 4\n",
         LAST_COMMAND,
         {{"stack_top", "7/k* 5/j 4/i 1/h ..1 3/f 5/e"}, {"@changed", "out_queues[0] stack_top"}}},
    };
    test_support::expect_pictures(procdispatch::run_procstack, rows);
}

TEST(ProcdispatchPicture, GraphvizTakesEveryStep) {
    if (!test_support::dot_available()) GTEST_SKIP() << "Graphviz dot is not installed";
    const std::string words[] = {"{a|b}<c>", "<script>", "\"q\\N&x\xE0", "x|y"};
    const std::string input = "3 0 4 5 " + words[0] + " 3 1 4 2 " + words[1] + " 3 2 4 9 " +
                              words[2] + " 3 3 4 2 " + words[3] + " 4 3 1 4 7 late\n";
    test_support::expect_dot_accepts(procdispatch::run_proctree, "proctree", input, words);
    test_support::expect_dot_accepts(procdispatch::run_procstack, "procstack", input, words);
}

}  // namespace
