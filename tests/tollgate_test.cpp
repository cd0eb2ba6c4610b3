// Tests of tollgate: the shared list by plate, the tariff, whole dialogues
// in-process with a clock the test sets, and the real program on pipes.
#include "tollgate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/time_stamp.h"
#include "pipe_session.h"
#include "shared_texts.h"
#include "time_zone.h"
#include "transcript.h"

namespace {

using namespace test_support::texts;
using tollgate::Vehicle;

// ---- the shared list ----

std::vector<std::string> plates(const Vehicle* first) {
    // Each plate is copied into a string of its own, so the result stays valid after a record has
    // been taken off the list and freed. A null start gives an empty vector.
    std::vector<std::string> result;
    for (; first != nullptr; first = first->next) result.emplace_back(first->targa.view());
    return result;
}

// GoogleTest builds a new fixture for each test, so every test here starts with an empty list.
// Inside this class the bare name SharedList means the fixture itself, so the list under test has
// to be written with its namespace.
class SharedList : public ::testing::Test {
  protected:
    // Links a new record into the list and returns its address. The address is taken before the
    // move, because v is null afterwards. The list owns the record, so the pointer is good for as
    // long as the record stays linked.
    const Vehicle* insert(const char* plate, std::time_t stamp = 0) {
        auto v = std::make_unique<Vehicle>();
        v->targa.assign(plate);
        v->tempo_ingresso = stamp;
        const Vehicle* linked = v.get();
        tollgate::insert_by_plate(shared, std::move(v));
        return linked;
    }
    // The request is a throwaway record with just its plate filled in. The unlinked record passes
    // to the caller, who frees it; a null result means no plate matched.
    std::unique_ptr<Vehicle> remove(const char* plate) {
        Vehicle request;
        request.targa.assign(plate);
        return tollgate::remove_by_plate(shared, request);
    }

    const Vehicle* list() const { return shared.head(); }

    tollgate::SharedList shared;
};

// Two records with the plate BB look the same in the plate texts, so their addresses are compared
// as well: the later one must stand behind the earlier one.
TEST_F(SharedList, KeepsByteOrderWithEqualPlatesInInsertionOrder) {
    const Vehicle* first_bb = insert("BB");
    insert("AA");
    insert("CC");
    const Vehicle* second_bb = insert("BB");
    EXPECT_EQ(plates(list()), (std::vector<std::string>{"AA", "BB", "BB", "CC"}));
    EXPECT_EQ(list()->next, first_bb);
    EXPECT_EQ(first_bb->next, second_bb);

    // Plates compare byte by byte, not as numbers: AB10 comes before AB2 because '1' is below '2'
    // in the third byte, and AB1 comes before AB10 as its prefix. The byte E0 counts as 224 and
    // goes last; compared as a signed char it would be -32 and go first.
    for (const char* plate : {"a", "B", "AB2", "AB10", "AB1", "9", "\xE0"}) insert(plate);
    EXPECT_EQ(plates(list()), (std::vector<std::string>{"9", "AA", "AB1", "AB10", "AB2", "B", "BB",
                                                        "BB", "CC", "a", "\xE0"}));
}

TEST_F(SharedList, RemovesTheFirstMatchWhereverItStands) {
    for (const char* plate : {"A", "B", "C", "D"}) insert(plate);
    struct Case {
        const char* plate;
        std::vector<std::string> left;
    };
    // The cases run in order on one list, so each expected rest builds on the removals before it:
    // A leaves B C D, then C leaves B D, then D leaves B. Moving or inserting a case changes the
    // expectations of those below it.
    const Case cases[] = {
        {"A", {"B", "C", "D"}},  // the first record
        {"C", {"B", "D"}},       // a middle one
        {"D", {"B"}},            // the last
        {"X", {"B"}},            // absent: nothing changes
        {"B", {}},               // the only one
    };
    for (const Case& c : cases) {
        const std::unique_ptr<Vehicle> found = remove(c.plate);
        // The plate is made a string first, since comparing two char pointers would compare
        // addresses and not text.
        if (std::string(c.plate) == "X") {
            EXPECT_EQ(found, nullptr);
        } else {
            // This has to stop the test on a null result, because the next line dereferences it.
            ASSERT_NE(found, nullptr) << c.plate;
            EXPECT_EQ(found->targa.view(), c.plate);
        }
        EXPECT_EQ(plates(list()), c.left) << c.plate;
    }
    EXPECT_EQ(list(), nullptr);
}

TEST_F(SharedList, EqualPlatesLeaveInTheOrderTheyCame) {
    // The stamps 1 and 2 are what tells the two equal plates apart once they are off the list. The
    // third removal finds nothing, which shows that each earlier one really unlinked its record.
    insert("SAME", 1);
    insert("SAME", 2);
    const std::unique_ptr<Vehicle> first = remove("SAME");
    const std::unique_ptr<Vehicle> second = remove("SAME");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->tempo_ingresso, 1);
    EXPECT_EQ(second->tempo_ingresso, 2);
    EXPECT_EQ(remove("SAME"), nullptr);
}

// ---- the tariff ----

TEST(Tariff, SpeedIsTheExtendedPrecisionQuotientTruncated) {
    struct Case {
        std::int32_t distance;
        double seconds;
        std::int64_t speed;
    };
    // The expected speed is distance * 3600 / seconds with the fraction cut off: 5 in 170 s is
    // 18000 / 170 = 105.88, so 105, and 10 in 361 s is 99.72, so 99. The lowest distance is
    // written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int before the minus is
    // applied.
    const Case cases[] = {
        {5, 180, 100},
        {5, 170, 105},
        {10, 361, 99},
        {27, 972, 99},  // exactly 100 in real arithmetic, one lower here
        {-5, 180, -100},
        {0, 1, 0},
        {2147483647, 1, 7730941129200LL},  // beyond 32 bits, printed whole
        {-2147483647 - 1, 1, -7730941132800LL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tollgate::average_speed(c.distance, c.seconds), c.speed)
            << c.distance << " in " << c.seconds << " s";
    }
}

// ---- whole dialogues ----

const std::string MENU =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA TABELLA .\n\t\t2- IN CASELLO GENERICO.\n\t\t3- SMISTA "
    "\n\t\t4- VISUALIZZA LISTA CONDIVISA.\n\t\t5- OUT CASELLO GENERICO.\n\t\t6- TARIFFA.\n\t\t0- "
    "EXIT.";

// Current barrier 2 with 3 booths; distances 5, 10, -, 7, 27.
const std::string STARTUP_INPUT = "2\n5\n10\n3\n7\n27\n";
// No distance is asked for the current barrier; the booth count is asked in its place. That is why
// the 3 stands between 10 and 7 in the input.
const std::string STARTUP_OUTPUT =
    "\nTabella per la gestione di 5 barriere di pedaggio\n"
    "\n Inserire numero barriera attuale  :\n"
    "Distanza da barriera 2 a barriera 0\n"
    "Distanza da barriera 2 a barriera 1\n"
    "\n Inserire numero di caselli di ingresso:\n"
    "Distanza da barriera 2 a barriera 3\n"
    "Distanza da barriera 2 a barriera 4\n";

// The upper number is the booth count less one, so this text fits dialogues with three booths.
const std::string BOOTH_PROMPT = "inserisci numero coda da 0 a 2:";
const std::string PLATE_PROMPT = "inserire targa:";
// The current barrier is part of the text, so this prompt belongs to dialogues that start with
// barrier 2.
const std::string EXIT_PROMPT = "inserire barriera di ingresso diversa dall'attuale (2)";
// The space after E0 ends the hex escape. Without it the letters d and e that follow would be read
// as further hex digits.
const std::string SPEED = "\nLa velocit\xE0 dell'utente e':";
const std::string FINE = "\nMultato per eccesso di velocit\xE0";

// The text depends on the time zone in force, so call this while the fixture's zone is set. It
// already ends in a newline, and the expected lists add one more after each vehicle.
std::string stamp(std::time_t t) {
    return common::time_stamp_text(t).c_str();
}

class Dialogue : public ::testing::Test {
  protected:
    // As a fixture member the zone is in place before the test body starts, so the dialogue and
    // the expected stamps are formatted under the same one.
    test_support::TimeZone zone_{"UTC0"};

    // The clock values are handed out in the order the program asks: one when a vehicle is queued
    // at a booth, one when its exit is queued and one when it is charged. A test that adds such a
    // step has to add its reading at the matching place.
    static std::string run(const std::string& input, const std::vector<std::time_t>& clock = {0}) {
        return test_support::run_dialogue(tollgate::run_tollgate, input, clock);
    }
};

TEST_F(Dialogue, ShowsTheBarrierTable) {
    // Barrier 2 shows distance 0 although none was typed for it. The number in the last line is
    // the booth count of 3.
    EXPECT_EQ(run(STARTUP_INPUT + "1\n0\n"),
              STARTUP_OUTPUT + MENU +
                  "\n casello \t distanza dall'attuale barriera \n"
                  "\t0 \t 5\n \t1 \t 10\n \t2 \t 0\n \t3 \t 7\n \t4 \t 27\n "
                  "\n numero di caselli nell'attuale barriera \xE8 3 \n" +
                  MENU + CLOSING);
}

TEST_F(Dialogue, AVehicleTravelsFromBoothToCharge) {
    // Readings: AA queued, BB queued, three exits queued, BB charged, AA charged.
    const std::string input = STARTUP_INPUT +
                              "2 1 AA\n2 0 BB\n3\n4\n"
                              "5 BB 0\n5 ZZ 1\n5 AA 0\n6\n4\n0\n";
    // Sorting puts AA before BB in the list, though BB stood in the lower booth. Charging follows
    // the order in which the exits were queued instead, so BB is charged first. The last choice 4
    // prints just the menu, because both vehicles have left the list.
    const std::string expected =
        STARTUP_OUTPUT + MENU + BOOTH_PROMPT + PLATE_PROMPT + MENU + BOOTH_PROMPT + PLATE_PROMPT +
        MENU + MENU + "\n Lista Cond :\n\tTarga=AA \tIngresso =2 \tTempo ingresso=" + stamp(1000) +
        "\n\tTarga=BB \tIngresso =2 \tTempo ingresso=" + stamp(1000) + "\n" + MENU + PLATE_PROMPT +
        EXIT_PROMPT + MENU + PLATE_PROMPT + EXIT_PROMPT + MENU + PLATE_PROMPT + EXIT_PROMPT + MENU +
        // BB: 5 units in 180 s is exactly the limit; ZZ is not in the list; AA is fined.
        "L'utente con targa BB proveniente  da 2  paga : 350\n" + SPEED + "100" +
        "L'utente con targa AA proveniente  da 2  paga : 350\n" + SPEED + "105" + FINE + MENU +
        MENU + CLOSING;
    // Travel time runs from queueing to charging: BB takes 1180 - 1000 = 180 s and AA 1170 - 1000
    // = 170 s. The exit readings of 1100 do not count; with them the speed would be 5 * 3600 / 100
    // = 180.
    EXPECT_EQ(run(input, {1000, 1000, 1100, 1100, 1100, 1180, 1170}), expected);
}

TEST_F(Dialogue, ChargesCoverEveryDistanceSign) {
    struct Case {
        const char* name;
        const char* exit_barrier;
        std::time_t charged_at;
        std::string charge;
    };
    // The toll is 70 per unit of distance, so 27 units cost 1890 and 5 cost 350. A travel time of
    // zero or less is charged as one second, which gives 5 * 3600 / 1 = 18000 and a fine for both
    // of the last two cases.
    const Case cases[] = {
        {"long way", "4", 972, "paga : 1890\n" + SPEED + "99"},
        {"own barrier", "2", 50, "paga : 0\n" + SPEED + "0"},
        {"same second", "0", 0, "paga : 350\n" + SPEED + "18000" + FINE},
        {"clock behind", "0", -30, "paga : 350\n" + SPEED + "18000" + FINE},
    };
    for (const Case& c : cases) {
        // Each case is a dialogue of its own, with the vehicle queued and its exit queued at time
        // 0, so charged_at is the whole travel time.
        const std::string out =
            run(STARTUP_INPUT + "2 0 CAR\n3\n5 CAR " + c.exit_barrier + "\n6\n0\n",
                {0, 0, c.charged_at});
        const std::string expected = STARTUP_OUTPUT + MENU + BOOTH_PROMPT + PLATE_PROMPT + MENU +
                                     MENU + PLATE_PROMPT + EXIT_PROMPT + MENU +
                                     "L'utente con targa CAR proveniente  da 2  " + c.charge +
                                     MENU + CLOSING;
        EXPECT_EQ(out, expected) << c.name;
    }
}

TEST_F(Dialogue, NegativeDistanceGivesNegativeTollAndNoFine) {
    // With barrier 0 as the current one the booth count comes first, so 3 is the count and -5 the
    // distance to barrier 1. The charge is then -5 * 70 = -350, and 180 s give a speed of -100.
    const std::string out = run("0\n3\n-5\n1\n1\n1\n2 0 N\n3\n5 N 1\n6\n0\n", {0, 0, 180});
    EXPECT_NE(out.find("paga : -350\n" + SPEED + "-100" + MENU), std::string::npos) << out;
    EXPECT_EQ(out.find(FINE), std::string::npos);
}

TEST_F(Dialogue, EmptyStructuresPrintNothing) {
    // The four menus are the one at the start and one after each of choices 3, 4 and 6, which add
    // no text of their own here.
    EXPECT_EQ(run(STARTUP_INPUT + "3\n4\n6\n0\n"),
              STARTUP_OUTPUT + MENU + MENU + MENU + MENU + CLOSING);
}

TEST_F(Dialogue, UnsortedVehiclesAndTwinPlates) {
    // The first exit comes before sorting and is dropped; later the first of
    // two equal plates (booth 0 sorted before booth 1) is charged first.
    const std::string input =
        STARTUP_INPUT + "2 1 TWIN\n5 TWIN 0\n6\n2 0 TWIN\n3\n5 TWIN 0\n6\n4\n0\n";
    // Readings: TWIN@booth1 10, exit 20, TWIN@booth0 30, exit 40, charge 210.
    const std::string out = run(input, {10, 20, 30, 40, 210});
    const std::string first_charge = "L'utente con targa TWIN";
    // The first and last occurrence are the same when the text appears once, but also when it is
    // absent. The next check rules out the second case by requiring a charge. Had the booth-1
    // vehicle been taken, 210 - 10 = 200 s would give a speed of 90.
    EXPECT_EQ(out.find(first_charge), out.rfind(first_charge));  // charged once
    // 180 s since the booth-0 vehicle was queued at 30: exactly 100.
    EXPECT_NE(out.find("paga : 350\n" + SPEED + "100" + MENU), std::string::npos) << out;
    // The booth-1 vehicle, queued at 10, is the one still in transit.
    EXPECT_NE(out.find("\n Lista Cond :\n\tTarga=TWIN \tIngresso =2 \tTempo ingresso=" + stamp(10) +
                       "\n" + MENU + CLOSING),
              std::string::npos);
}

TEST_F(Dialogue, BoothNumbersOutsideTheBarrierAreRefused) {
    // A refused booth leads straight back to the menu without asking for a plate, so the token
    // after it is read as a menu choice.
    const std::string refused = BOOTH_PROMPT + OUT_OF_RANGE + MENU;
    EXPECT_EQ(
        run(STARTUP_INPUT + "2 3\n2 -1\n2 2 OK\n0\n"),
        STARTUP_OUTPUT + MENU + refused + refused + BOOTH_PROMPT + PLATE_PROMPT + MENU + CLOSING);
    // Without booths the prompt shows -1 and every number is refused.
    EXPECT_EQ(run("0\n0\n1\n1\n1\n1\n2 0\n0\n"),
              "\nTabella per la gestione di 5 barriere di pedaggio\n"
              "\n Inserire numero barriera attuale  :\n"
              "\n Inserire numero di caselli di ingresso:\n"
              "Distanza da barriera 0 a barriera 1\nDistanza da barriera 0 a barriera 2\n"
              "Distanza da barriera 0 a barriera 3\nDistanza da barriera 0 a barriera 4\n" +
                  MENU + "inserisci numero coda da 0 a -1:" + OUT_OF_RANGE + MENU + CLOSING);
}

TEST_F(Dialogue, HugeBoothCountsCostNothingUntilUsed) {
    // Barrier 4 is the current one, so the four distances come first and the booth count last. The
    // vehicle in booth 2147483646 uses the highest number allowed, one below the count.
    const std::string out =
        run("4\n1\n2\n3\n4\n2147483647\n2 2147483646 FAR\n2 0 NEAR\n3\n4\n0\n", {7});
    EXPECT_NE(out.find("inserisci numero coda da 0 a 2147483646:"), std::string::npos);
    // FAR is listed first because of its plate, although NEAR stood in booth 0.
    EXPECT_NE(out.find("Targa=FAR \tIngresso =4 \tTempo ingresso=" + stamp(7) + "\n\tTarga=NEAR "),
              std::string::npos);
    // The lowest booth count prints one below it in 64 bits.
    EXPECT_NE(run("4\n1\n2\n3\n4\n-2147483648\n2 0\n0\n").find("da 0 a -2147483649: numero errato"),
              std::string::npos);
}

TEST_F(Dialogue, BadInputGetsItsAnswerAndTheSamePromptAgain) {
    const std::string current = "\n Inserire numero barriera attuale  :\n";
    const std::string input =
        "x 5 -1 2\n0 5\n10\nmany 3\n7\n27\n"
        "abc\n9\n2 0 TOOLONG1 OKPLATE\n5 P 1e3 7 2\n0\n";
    // A barrier number outside 0 to 4 gets the same answer as a word, so x, 5 and -1 give three
    // equal refusals. A distance of 0 has a text of its own. TOOLONG1 has 8 bytes and is refused,
    // while the 7 of OKPLATE fit; 1e3 is not taken as a number, and 7 is no barrier.
    const std::string expected =
        "\nTabella per la gestione di 5 barriere di pedaggio\n" + current + NOT_A_NUMBER + current +
        NOT_A_NUMBER + current + NOT_A_NUMBER + current +
        "Distanza da barriera 2 a barriera 0\n distanza 0 riservata alla barriera attuale\n"
        "Distanza da barriera 2 a barriera 0\n"
        "Distanza da barriera 2 a barriera 1\n"
        "\n Inserire numero di caselli di ingresso:\n" +
        NOT_A_NUMBER +
        "\n Inserire numero di caselli di ingresso:\n"
        "Distanza da barriera 2 a barriera 3\n"
        "Distanza da barriera 2 a barriera 4\n" +
        MENU + MENU_ERROR + MENU + MENU_ERROR + MENU + BOOTH_PROMPT + PLATE_PROMPT + too_long(7) +
        PLATE_PROMPT + MENU + PLATE_PROMPT + EXIT_PROMPT + NOT_A_NUMBER + EXIT_PROMPT +
        NOT_A_NUMBER + EXIT_PROMPT + MENU + CLOSING;
    EXPECT_EQ(run(input), expected);
}

TEST_F(Dialogue, RefusedValuesAreAskedAgainAtBothEndsOfTheirRange) {
    const std::string current = "\n Inserire numero barriera attuale  :\n";
    // Start-up with the current barrier at either end of 0 to 4.
    const std::string at_zero =
        "\n Inserire numero di caselli di ingresso:\n"
        "Distanza da barriera 0 a barriera 1\n"
        "Distanza da barriera 0 a barriera 2\n"
        "Distanza da barriera 0 a barriera 3\n"
        "Distanza da barriera 0 a barriera 4\n";
    // With barrier 4 the booth count is asked after all the distances, with barrier 0 before them,
    // so these two start-ups cover both ends of the prompt order.
    const std::string at_four =
        "Distanza da barriera 4 a barriera 0\n"
        "Distanza da barriera 4 a barriera 1\n"
        "Distanza da barriera 4 a barriera 2\n"
        "Distanza da barriera 4 a barriera 3\n"
        "\n Inserire numero di caselli di ingresso:\n";
    const std::string title = "\nTabella per la gestione di 5 barriere di pedaggio\n";
    const std::string exit_prompt = "inserire barriera di ingresso diversa dall'attuale (2)";
    const test_support::Transcript rows[] = {
        {"b1", "-1 0 1 1 1 1 1 0",
         title + current + NOT_A_NUMBER + current + at_zero + MENU + CLOSING},
        {"b2", "5 4 1 1 1 1 1 0",
         title + current + NOT_A_NUMBER + current + at_four + MENU + CLOSING},
        // Choice 5: the barrier of entry, either end of 0 to 4.
        {"b3", STARTUP_INPUT + "5 P -1 0 0",
         STARTUP_OUTPUT + MENU + PLATE_PROMPT + exit_prompt + NOT_A_NUMBER + exit_prompt + MENU +
             CLOSING},
        {"b4", STARTUP_INPUT + "5 P 5 4 0",
         STARTUP_OUTPUT + MENU + PLATE_PROMPT + exit_prompt + NOT_A_NUMBER + exit_prompt + MENU +
             CLOSING},
        // Choice 2: booths 0 to 2 of three; just past either end goes back to the menu.
        {"b5", STARTUP_INPUT + "2 -1 2 0 P 2 2 Q 2 3 0",
         STARTUP_OUTPUT + MENU + BOOTH_PROMPT + OUT_OF_RANGE + MENU + BOOTH_PROMPT + PLATE_PROMPT +
             MENU + BOOTH_PROMPT + PLATE_PROMPT + MENU + BOOTH_PROMPT + OUT_OF_RANGE + MENU +
             CLOSING},
    };
    test_support::expect_transcripts(tollgate::run_tollgate, rows);
    // A barrier read past the table would charge some other distance: entry at
    // barrier 4, 27 units away, is charged 27 * 70.
    const std::string out = run(STARTUP_INPUT + "2 0 CAR 3 5 CAR 4 6 0", {0, 0, 3600});
    // 27 units in 3600 s give a speed of 27, and the menu right behind it shows that no fine was
    // printed.
    EXPECT_NE(out.find("paga : 1890\n" + SPEED + "27" + MENU), std::string::npos) << out;
}

TEST_F(Dialogue, EndOfInputAnywhereEndsQuietly) {
    // The script goes through every menu choice, so the cuts fall in the start-up, at the menu,
    // between booth and plate, and between plate and barrier of entry. The closing text is
    // expected at each of them.
    test_support::expect_quiet_end_after_every_token(
        tollgate::run_tollgate, STARTUP_INPUT + "1 2 1 AA 3 4 5 AA 0 6 2 0 BB 0", CLOSING,
        {0, 0, 5});
}

TEST(Release, AMillionVehiclesPrintAndAreReleasedWithoutRecursion) {
    // This test has no fixture, so it sets its own zone; the expected text below spells out
    // midnight of 1 January 1970.
    test_support::TimeZone zone("UTC0");
    common::TestClock clock(0);
    // The state is declared after the clock it is given, so it is destroyed first.
    tollgate::TollgateState state(clock);
    for (int i = 0; i < 1000000; ++i) {
        auto vehicle = std::make_unique<Vehicle>();
        vehicle->targa.assign("P");
        // The records are handed to the list directly, without a dialogue. They are released when
        // the state goes out of scope, and no check covers that moment: a release that nested one
        // call per record would exhaust the stack and crash the test.
        state.shared_list.adopt(std::move(vehicle));
    }
    common::Console console("");
    tollgate::show_vehicles(console, state.shared_list.head());
    // Comparing lengths is enough here, since all the records are alike and print the same number
    // of bytes.
    EXPECT_EQ(console.output().size(),
              1000000 * std::string(
                            "\tTarga=P \tIngresso =0 \tTempo ingresso=Thu Jan 01 00:00:00 1970\n\n")
                            .size());
}

// ---- the real program on pipes ----

const std::string PROGRAM = std::string(BIN_DIR) + "/tollgate";

TEST(Executable, APipedScriptRunsToTheEndWithNothingOnStandardError) {
    // The script must not print anything that depends on time, because the real program and the
    // replay below run on different clocks. It therefore leaves out choice 4 and asks for the exit
    // of XX, which is not in the list, so charging prints nothing.
    const std::string input = STARTUP_INPUT + "1\n2 0 AA\n3\n5 XX 0\n6\n7\n0\n";
    test_support::PipeResult result = test_support::run_piped(PROGRAM, input);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.errors, "");
    // The same input is run in-process to get the expected bytes.
    common::Console console(input);
    common::TestClock clock(0);
    tollgate::run_tollgate(console, clock);
    EXPECT_EQ(result.output, console.output());
}

TEST(Executable, EndOfInputMidDialogueExitsWithStatusZero) {
    // The inputs stop at the first prompt, at the second distance, at the plate after a booth
    // number, and at the barrier of entry after a plate.
    for (const char* input : {"", "2\n5\n", "2 5 10 3 7 27 2 1", "2 5 10 3 7 27 5 AA"}) {
        test_support::PipeResult result = test_support::run_piped(PROGRAM, input);
        EXPECT_EQ(result.exit_status, 0) << input;
        EXPECT_EQ(result.errors, "") << input;
    }
}

TEST(Executable, EveryPromptIsVisibleBeforeTheProgramWaits) {
    // Each step pairs the text that must arrive with the input sent after it. A prompt left in an
    // output buffer while the program waits for input would not arrive. Barrier 1 with 2 booths is
    // used, so the booth prompt runs from 0 to 1 and is written out here.
    const test_support::Step steps[] = {
        {"\n Inserire numero barriera attuale  :\n", "1\n"},
        {"Distanza da barriera 1 a barriera 0\n", "4\n"},
        {"\n Inserire numero di caselli di ingresso:\n", "2\n"},
        {"Distanza da barriera 1 a barriera 2\n", "6\n"},
        {"Distanza da barriera 1 a barriera 3\n", "8\n"},
        {"Distanza da barriera 1 a barriera 4\n", "9\n"},
        {MENU, "2\n"},
        {"inserisci numero coda da 0 a 1:", "1\n"},
        {PLATE_PROMPT, "TOOLONGPLATE\n"},
        {too_long(7) + PLATE_PROMPT, "AB123CD\n"},
        {MENU, "x\n"},
        {MENU_ERROR + MENU, "0\n"},
        {CLOSING, ""},
    };
    test_support::expect_steps(PROGRAM, steps);
}

}  // namespace
