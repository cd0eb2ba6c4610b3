// tollgate's pictures: the barrier table, the booth queues that hold vehicles,
// the exit queue and the shared list in plate order, step by step, with what
// each step marks as changed; and the same dialogues as Graphviz graphs.
#include <gtest/gtest.h>

#include <string>

#include "picture_steps.h"
#include "time_zone.h"
#include "tollgate.h"

namespace {

using test_support::LAST_COMMAND;
using test_support::PictureCase;
using test_support::PictureRun;

// Current barrier 2 with three booths; the other barriers at 5, 10, 7 and 27.
const std::string START = "2 5 10 3 7 27\n";
const std::string TABLE = "0/5/0 1/10/0 2/0/3 3/7/0 4/27/0";

// The entry times are left out here; ByTime below looks at them.
const PictureRun WITHOUT_TIMES{.skip = {"Tempo ingresso"}};

TEST(TollgatePicture, StartUpDrawsTheTableAndEmptyStructures) {
    const PictureCase rows[] = {
        {"p1",
         START,
         0,
         {{"@layout", "barriers:table booth_queues:queue exit_queue:queue shared_list:list"},
          {"barriers", "0/5/0* 1/10/0* 2/0/3* 3/7/0* 4/27/0*"},
          {"booth_queues", ""},
          {"exit_queue", ""},
          {"shared_list", ""},
          {"@changed", "barriers"}}},
        // The current barrier is not the first that the table names.
        {"p2", "0 4 8 9 1 2\n", 0, {{"barriers", "0/0/4* 1/8/0* 2/9/0* 3/1/0* 4/2/0*"}}},
    };
    test_support::expect_pictures(tollgate::run_tollgate, rows, WITHOUT_TIMES);
}

TEST(TollgatePicture, VehiclesGoFromTheBoothsIntoTheSharedListAndOut) {
    const std::string QUEUED = START + "2 1 AB123CD 2 0 ZZ999 2 1 CC1\n";
    const PictureCase rows[] = {
        // Booth queues in booth order, each in arrival order; only the newest marked.
        {"q1",
         QUEUED,
         LAST_COMMAND,
         {{"@layout",
           "barriers:table booth_queues[0]:queue booth_queues[1]:queue exit_queue:queue "
           "shared_list:list"},
          {"booth_queues[0]", "ZZ999/2"},
          {"booth_queues[1]", "AB123CD/2 CC1/2*"},
          {"barriers", TABLE},
          {"@changed", "booth_queues[1]"}}},
        // The sort moves every vehicle into the list, by plate; the booths are empty again.
        {"q2",
         QUEUED + "3\n",
         LAST_COMMAND,
         {{"@layout", "barriers:table booth_queues:queue exit_queue:queue shared_list:list"},
          {"booth_queues", ""},
          {"shared_list", "AB123CD/2* CC1/2* ZZ999/2*"},
          {"@changed", "shared_list"}}},
        // A second sort: the vehicles already in the list are left alone.
        {"q3",
         QUEUED + "3 2 2 BB 2 0 AA 3\n",
         LAST_COMMAND,
         {{"shared_list", "AA/2* AB123CD/2 BB/2* CC1/2 ZZ999/2"}, {"@changed", "shared_list"}}},
        // An exit request carries the barrier the driver names as the entry.
        {"q4",
         QUEUED + "3 5 CC1 4\n",
         LAST_COMMAND,
         {{"exit_queue", "CC1/4*"},
          {"shared_list", "AB123CD/2 CC1/2 ZZ999/2"},
          {"@changed", "exit_queue"}}},
        // The tariff charges it: it leaves the list, the exit queue empties, nothing is marked.
        {"q5",
         QUEUED + "3 5 CC1 4 6\n",
         LAST_COMMAND,
         {{"exit_queue", ""}, {"shared_list", "AB123CD/2 ZZ999/2"}, {"@changed", ""}}},
        // Charging the first and the last record of the list, and a plate not in it.
        {"q6",
         QUEUED + "3 5 ZZ999 0 5 NOPE 1 5 AB123CD 3 6\n",
         LAST_COMMAND,
         {{"exit_queue", ""}, {"shared_list", "CC1/2"}, {"@changed", ""}}},
        // Equal plates: each after those already in the list.
        {"q7",
         QUEUED + "3 2 0 CC1 3\n",
         LAST_COMMAND,
         {{"shared_list", "AB123CD/2 CC1/2 CC1/2* ZZ999/2"}}},
        // A booth outside 0 to 2 ends the command; prints change nothing.
        {"q8", QUEUED + "2 3\n", LAST_COMMAND, {{"@changed", ""}}},
        {"q9", QUEUED + "1\n", LAST_COMMAND, {{"@changed", ""}}},
        {"q10", QUEUED + "3 4\n", LAST_COMMAND, {{"@changed", ""}}},
    };
    test_support::expect_pictures(tollgate::run_tollgate, rows, WITHOUT_TIMES);
}

TEST(TollgatePicture, LongQueuesAndManyBooths) {
    std::string exits = START;
    for (int i = 1; i <= 8; ++i) exits += "5 E" + std::to_string(i) + " 0\n";
    // Barrier 0 with twelve booths, a vehicle in each.
    std::string booths = "0 12 5 6 7 8\n";
    for (int i = 0; i < 12; ++i)
        booths += "2 " + std::to_string(i) + " P" + std::to_string(i) + "\n";
    const PictureCase rows[] = {
        // A long queue: its first four, the count of the others, and its tail.
        {"l1", exits, LAST_COMMAND, {{"exit_queue", "E1/0 E2/0 E3/0 E4/0 ..3 E8/0*"}}},
        // Ten booth queues are drawn, the others counted.
        {"l2",
         booths,
         LAST_COMMAND,
         {{"booth_queues[9]", "P9/0"},
          {"booth_queues[10]", "<no group booth_queues[10]>"},
          {"booth_queues", "2*"},
          {"@changed", "booth_queues"}}},
        {"l3", booths + "3\n", LAST_COMMAND, {{"booth_queues", ""}}},
    };
    test_support::expect_pictures(tollgate::run_tollgate, rows, WITHOUT_TIMES);
}

// Equal plates from two booths: booth 0's vehicle goes first, whichever came first.
TEST(TollgatePicture, ByTime) {
    test_support::TimeZone utc("UTC0");
    const PictureCase rows[] = {
        {"t1",
         START + "2 1 XY 2 0 XY 3\n",
         LAST_COMMAND,
         {{"shared_list", "XY/2/Thu_Jan_01_00:01:40_1970* XY/2/Thu_Jan_01_00:00:50_1970*"}}},
    };
    test_support::expect_pictures(tollgate::run_tollgate, rows,
                                  PictureRun{.clock = {50, 100}, .skip = {}});
}

TEST(TollgatePicture, GraphvizTakesEveryStep) {
    if (!test_support::dot_available()) GTEST_SKIP() << "Graphviz dot is not installed";
    // A plate holds seven bytes at most: the marks are spread over four plates.
    // "&lt;" is shown as typed, not as the character it names.
    const std::string words[] = {"{a|b}", "<x>", "\"q\\N", "&lt;\xE0"};
    std::string input = START;
    for (const std::string& word : words) input += "2 1 " + word + "\n";
    input += "2 0 " + words[0] + "\n3 5 " + words[1] + " 1 2 2 late\n";
    test_support::expect_dot_accepts(tollgate::run_tollgate, "tollgate", input, words);
}

}  // namespace
