// callswitch's pictures: the subscriber table with its counters and line
// states, the IN queue and the OUT queues A to D, step by step, with what each
// step marks as changed; and the same dialogues as Graphviz graphs.
#include <gtest/gtest.h>

#include <string>

#include "callswitch.h"
#include "picture_steps.h"
#include "time_zone.h"

namespace {

using test_support::LAST_COMMAND;
using test_support::PictureCase;
using test_support::PictureRun;

// One subscriber for each prefix of A to D, and one that has none.
const std::string START = "7201 3100 4200 0012 55\n";
const std::string FREE = "7201/0/0 3100/0/0 4200/0/0 0012/0/0 55/0/0";

// The call's start time is left out here; CallTime below looks at it.
const PictureRun WITHOUT_TIMES{.clock = {0}, .skip = {"data"}};

TEST(CallswitchPicture, RequestsGoFromTheInQueueToTheOutQueues) {
    const std::string QUEUED = START + "2 1 7201 0612345 2 1 55 0298\n";
    const PictureCase rows[] = {
        {"s1",
         START,
         0,
         {{"@layout",
           "subscribers:table in_queue:queue out_queues[A]:queue out_queues[B]:queue "
           "out_queues[C]:queue out_queues[D]:queue"},
          {"subscribers", "7201/0/0* 3100/0/0* 4200/0/0* 0012/0/0* 55/0/0*"},
          {"in_queue", ""},
          {"@changed", "subscribers"}}},
        // The IN queue in arrival order, the newest marked.
        {"s2",
         QUEUED,
         LAST_COMMAND,
         {{"in_queue", "7201/0612345/1 55/0298/1*"},
          {"subscribers", FREE},
          {"@changed", "in_queue"}}},
        // Routing: 7201's set-up is copied to A and its line is busy; 55's is dropped.
        {"s3",
         QUEUED + "3\n",
         LAST_COMMAND,
         {{"in_queue", ""},
          {"out_queues[A]", "7201/0612345/1*"},
          {"subscribers", "7201/0/1* 3100/0/0 4200/0/0 0012/0/0 55/0/0"},
          {"@changed", "subscribers out_queues[A]"}}},
        // Each prefix to its own queue.
        {"s4",
         START + "2 1 0012 d 2 1 4200 c 2 1 3100 b 2 1 7201 a 3\n",
         LAST_COMMAND,
         {{"out_queues[A]", "7201/a/1*"},
          {"out_queues[B]", "3100/b/1*"},
          {"out_queues[C]", "4200/c/1*"},
          {"out_queues[D]", "0012/d/1*"},
          {"subscribers", "7201/0/1* 3100/0/1* 4200/0/1* 0012/0/1* 55/0/0"}}},
        // A release frees the line and charges it; the OUT queue keeps the call.
        {"s5",
         QUEUED + "3 2 0 7201 x 3\n",
         LAST_COMMAND,
         {{"subscribers", "7201/1/0* 3100/0/0 4200/0/0 0012/0/0 55/0/0"},
          {"out_queues[A]", "7201/0612345/1"},
          {"in_queue", ""},
          {"@changed", "subscribers"}}},
        {"s6",
         START + "2 1 4200 x 3 2 0 4200 x 3\n",
         LAST_COMMAND,
         {{"subscribers", "7201/0/0 3100/0/0 4200/2/0* 0012/0/0 55/0/0"}}},
        // A set-up from a busy line, a release from a free one, a type that is
        // neither, an unknown number: consumed, and nothing else changes.
        {"s7",
         QUEUED + "3 2 1 7201 y 2 0 3100 z 2 7 4200 w 2 1 999 v 3\n",
         LAST_COMMAND,
         {{"in_queue", ""},
          {"out_queues[A]", "7201/0612345/1"},
          {"subscribers", "7201/0/1 3100/0/0 4200/0/0 0012/0/0 55/0/0"},
          {"@changed", ""}}},
        // Prints change nothing.
        {"s8", QUEUED + "1 4 5\n", LAST_COMMAND, {{"@changed", ""}}},
    };
    test_support::expect_pictures(callswitch::run_callswitch, rows, WITHOUT_TIMES);
}

// A call's start time is set as it is routed and cleared as it ends.
TEST(CallswitchPicture, CallTime) {
    test_support::TimeZone utc("UTC0");
    const std::string CALL = START + "2 1 3100 x 3\n";
    const PictureCase rows[] = {
        {"d1",
         CALL,
         LAST_COMMAND,
         {{"subscribers",
           "7201/0/0/Thu_Jan_01_00:00:00_1970 3100/0/1/Thu_Jan_01_01:00:00_1970* "
           "4200/0/0/Thu_Jan_01_00:00:00_1970 0012/0/0/Thu_Jan_01_00:00:00_1970 "
           "55/0/0/Thu_Jan_01_00:00:00_1970"}}},
        {"d2",
         CALL + "2 0 3100 x 3\n",
         LAST_COMMAND,
         {{"subscribers",
           "7201/0/0/Thu_Jan_01_00:00:00_1970 3100/1/0/Thu_Jan_01_00:00:00_1970* "
           "4200/0/0/Thu_Jan_01_00:00:00_1970 0012/0/0/Thu_Jan_01_00:00:00_1970 "
           "55/0/0/Thu_Jan_01_00:00:00_1970"}}},
    };
    test_support::expect_pictures(callswitch::run_callswitch, rows,
                                  PictureRun{.clock = {3600}, .skip = {}});
}

TEST(CallswitchPicture, GraphvizTakesEveryStep) {
    if (!test_support::dot_available()) GTEST_SKIP() << "Graphviz dot is not installed";
    const std::string words[] = {"72{|}", "<script>", "\"a\\N&b\xE8", "31<>"};
    const std::string input = words[0] + " " + words[3] + " 4200 0012 55\n" + "2 1 " + words[0] +
                              " " + words[1] + " 2 1 " + words[3] + " " + words[2] + " 3 2 1 " +
                              words[0] + " " + words[1] + "\n";
    test_support::expect_dot_accepts(callswitch::run_callswitch, "callswitch", input, words);
}

}  // namespace
