// msgsend's pictures: the routing table with its counts and the input queues,
// step by step, with what each step marks as changed: messages queued, then
// sent and gone, each counted for its source's row; and the same dialogues as
// Graphviz graphs.
#include <gtest/gtest.h>

#include <string>

#include "msgsend.h"
#include "picture_steps.h"

namespace {

using test_support::LAST_COMMAND;
using test_support::PictureCase;

const std::string START = "Roma r0 r1 r2 Bari b0 b1 b2\n";
const std::string QUEUED = START + "2 1 Bari x ciao 2 0 Napoli Roma y salve\n";

TEST(MsgsendPicture, MessagesAreQueuedThenSentAndCounted) {
    const PictureCase rows[] = {
        {"m1",
         START,
         0,
         {{"@layout",
           "routing_table:table input_queues[0]:queue input_queues[1]:queue "
           "input_queues[2]:queue"},
          {"routing_table", "0/Roma/0/r0/r1/r2* 1/Bari/0/b0/b1/b2*"},
          {"@changed", "routing_table"}}},
        // An unknown source is asked again; the message goes in with the one typed next.
        {"m2",
         QUEUED,
         LAST_COMMAND,
         {{"input_queues[0]", "Roma/y/salve*"},
          {"input_queues[1]", "Bari/x/ciao"},
          {"input_queues[2]", ""},
          {"@changed", "input_queues[0]"}}},
        // Sending empties every queue and counts each row once.
        {"m3",
         QUEUED + "3\n",
         LAST_COMMAND,
         {{"input_queues[0]", ""},
          {"input_queues[1]", ""},
          {"routing_table", "0/Roma/1/r0/r1/r2* 1/Bari/1/b0/b1/b2*"},
          {"@changed", "routing_table"}}},
        // Only the row that sent is marked; counts add up over sendings.
        {"m4",
         QUEUED + "3 2 2 Roma a i 2 2 Roma b j 3\n",
         LAST_COMMAND,
         {{"routing_table", "0/Roma/3/r0/r1/r2* 1/Bari/1/b0/b1/b2"},
          {"@changed", "routing_table"}}},
        // Two rows with one source: the first counts.
        {"m5",
         "Roma r0 r1 r2 Roma s0 s1 s2\n2 0 Roma y z 3\n",
         LAST_COMMAND,
         {{"routing_table", "0/Roma/1/r0/r1/r2* 1/Roma/0/s0/s1/s2"}}},
        // A queue number outside 0 to 2 ends the command; prints change nothing.
        {"m6", QUEUED + "2 3\n", LAST_COMMAND, {{"@changed", ""}}},
        {"m7", QUEUED + "1 4\n", LAST_COMMAND, {{"@changed", ""}}},
        // Sending with nothing waiting changes nothing.
        {"m8",
         START + "3\n",
         LAST_COMMAND,
         {{"routing_table", "0/Roma/0/r0/r1/r2 1/Bari/0/b0/b1/b2"}}},
    };
    test_support::expect_pictures(msgsend::run_msgsend, rows);
}

TEST(MsgsendPicture, GraphvizTakesEveryStep) {
    if (!test_support::dot_available()) GTEST_SKIP() << "Graphviz dot is not installed";
    const std::string words[] = {"{a|b}", "<c>", "\"q\\N", "&x\xE0", "<script>"};
    const std::string input = words[0] + " " + words[1] + " r1 " + words[2] + " Bari " + words[3] +
                              " b1 b2\n2 0 " + words[0] + " d " + words[4] + " 2 2 Bari " +
                              words[1] + " x 3 2 1 Bari w " + words[4] + "\n";
    test_support::expect_dot_accepts(msgsend::run_msgsend, "msgsend", input, words);
}

}  // namespace
