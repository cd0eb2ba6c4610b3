// portpoll's and codepoll's pictures: the input queues numbered from 1 as the
// user numbers them, and the output lists in priority or code order, step by
// step, with what each step marks as changed; and the same dialogues as
// Graphviz graphs.
#include <gtest/gtest.h>

#include <string>

#include "picture_steps.h"
#include "queuepoll.h"

namespace {

using test_support::LAST_COMMAND;
using test_support::PictureCase;

std::string layout(int queues, const std::string& outputs) {
    std::string names;
    for (int q = 1; q <= queues; ++q) names += "input_queues[" + std::to_string(q) + "]:queue ";
    return names + outputs;
}

TEST(QueuepollPicture, PortpollFilesByPortAndPriority) {
    std::string lists;
    for (int port = 0; port < 10; ++port) {
        lists += "output_lists[" + std::to_string(port) + "]:list" + (port < 9 ? " " : "");
    }
    const std::string QUEUED = "2 1 3 5 alfa 2 2 3 1 beta\n";
    const PictureCase rows[] = {
        {"p1", "", 0, {{"@layout", layout(10, lists)}}},
        {"p2",
         QUEUED,
         LAST_COMMAND,
         {{"input_queues[1]", "5/3/alfa"},
          {"input_queues[2]", "1/3/beta*"},
          {"@changed", "input_queues[2]"}}},
        // Polling moves every request into its port's list, by priority.
        {"p3",
         QUEUED + "3\n",
         LAST_COMMAND,
         {{"input_queues[1]", ""},
          {"input_queues[2]", ""},
          {"output_lists[3]", "1/3/beta* 5/3/alfa*"},
          {"output_lists[4]", ""},
          {"@changed", "output_lists[3]"}}},
        // Equal priorities in the order polled: one per queue per pass.
        {"p4",
         "2 2 4 7 a 2 1 4 7 b 2 1 4 7 c 2 10 0 7 d 3\n",
         LAST_COMMAND,
         {{"output_lists[4]", "7/4/b* 7/4/a* 7/4/c*"}, {"output_lists[0]", "7/0/d*"}}},
        // A second poll: the records filed before are left alone.
        {"p5",
         QUEUED + "3 2 5 3 0 first 2 5 3 9 last 2 5 3 3 mid 3\n",
         LAST_COMMAND,
         {{"output_lists[3]", "0/3/first* 1/3/beta 3/3/mid* 5/3/alfa 9/3/last*"},
          {"@changed", "output_lists[3]"}}},
        // Queues 0 and 11 name none: the command ends. A port outside 0 to 9 is asked again.
        {"p6", QUEUED + "2 0\n", LAST_COMMAND, {{"@changed", ""}}},
        {"p7", QUEUED + "2 11\n", LAST_COMMAND, {{"@changed", ""}}},
        {"p8", "2 10 12 -1 9 4 x\n", LAST_COMMAND, {{"input_queues[10]", "4/9/x*"}}},
        {"p9", QUEUED + "3 1 3 1 4\n", LAST_COMMAND, {{"@changed", ""}}},
    };
    test_support::expect_pictures(queuepoll::run_portpoll, rows);
}

TEST(QueuepollPicture, CodepollFilesCopiesByCode) {
    const std::string QUEUED = "2 1 20 vite M6 Torino 2 3 10 dado M8 Bari\n";
    const PictureCase rows[] = {
        {"c1", "", 0, {{"@layout", layout(3, "output_list:list")}}},
        {"c2",
         QUEUED,
         LAST_COMMAND,
         {{"input_queues[1]", "20/vite/M6/Torino"},
          {"input_queues[3]", "10/dado/M8/Bari*"},
          {"@changed", "input_queues[3]"}}},
        // Polling files copies without their origin, by code; the queues empty.
        {"c3",
         QUEUED + "3\n",
         LAST_COMMAND,
         {{"input_queues[1]", ""},
          {"input_queues[3]", ""},
          {"output_list", "10/dado/M8* 20/vite/M6*"},
          {"@changed", "output_list"}}},
        // Equal codes in the order polled; those filed before are left alone.
        {"c4",
         QUEUED + "3 2 2 20 a i o 2 1 20 b i o 2 1 5 c i o 3\n",
         LAST_COMMAND,
         {{"output_list", "5/c/i* 10/dado/M8 20/vite/M6 20/b/i* 20/a/i*"}}},
        // Queues 0 and 4 name none; prints change nothing.
        {"c5", QUEUED + "2 4\n", LAST_COMMAND, {{"@changed", ""}}},
        {"c6", QUEUED + "1 3 1\n", LAST_COMMAND, {{"@changed", ""}}},
    };
    test_support::expect_pictures(queuepoll::run_codepoll, rows);
}

TEST(QueuepollPicture, GraphvizTakesEveryStep) {
    if (!test_support::dot_available()) GTEST_SKIP() << "Graphviz dot is not installed";
    const std::string words[] = {"{a|b}", "<script>", "\"q\\N", "&x\xE0", "x>y<z"};
    std::string ports;
    std::string codes;
    for (int i = 0; i < 5; ++i) {
        ports +=
            "2 " + std::to_string(i % 3 + 1) + " 3 " + std::to_string(i) + " " + words[i] + "\n";
        codes += "2 " + std::to_string(i % 3 + 1) + " " + std::to_string(9 - i) + " " + words[i] +
                 " " + words[(i + 1) % 5] + " " + words[(i + 2) % 5] + "\n";
    }
    test_support::expect_dot_accepts(queuepoll::run_portpoll, "portpoll",
                                     ports + "3 2 1 3 1 late\n", words);
    test_support::expect_dot_accepts(queuepoll::run_codepoll, "codepoll", codes + "3 2 1 1 a b c\n",
                                     words);
}

}  // namespace
