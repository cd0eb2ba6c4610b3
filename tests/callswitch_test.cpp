// Tests of the call switch: subscriber operations, the routing, whole
// dialogues byte for byte, and the real program through a pipe.
#include "callswitch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/clock.h"
#include "console/console.h"
#include "pipe_session.h"
#include "shared_texts.h"
#include "time_zone.h"
#include "transcript.h"

using namespace callswitch;
using common::Console;
using namespace test_support::texts;

namespace {

// Starts with a newline and ends without one, so the text that follows a choice stands right
// behind "EXIT." unless it brings its own newline, as the table and the routing messages do.
const std::string MENU =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA TABELLA .\n\t\t2- INCODA .\n\t\t3- SMISTA \n\t\t4- "
    "VISUALIZZA CODE IN.\n\t\t5- VISUALIZZA CODE OUT.\n\t\t0- EXIT.";
// The three prompts of a request run together because typed answers do not show in the output. It
// fits only when the first two answers are taken at once; rows with a refused answer or an earlier
// end of input spell the prompts out one by one.
const std::string QUEUE_PROMPTS =
    "inserisci type: \n inserisci sorgente: \n inserisci destinazione: ";
// How a start time of 0 prints: a free subscriber's row carries it. Like the other stamps it ends
// with its own newline, so row() adds none.
const std::string EPOCH = "Thu Jan 01 00:00:00 1970\n";
const std::string STAMP_1E9 = "Sun Sep 09 01:46:40 2001\n";  // 1000000000 in UTC
// The first two characters decide the OUT queue: 72 goes to A, 31 to B, 42 to C and 00 to D, while
// 55 has no queue. The five words also use up the start-up prompts, so whatever a test appends is
// read at the menu.
const std::string NUMBERS = "7201 3100 4200 0012 55\n";

// What start-up prints for five numbers typed without a mistake.
std::string startup() {
    std::string text = "\n 5 utenti \n";
    for (int i = 1; i <= 5; ++i) text += "\n inserisci utente " + std::to_string(i) + " : ";
    return text;
}

// One line of the subscriber table.
std::string row(const char* padded_number, const char* count, int type, const std::string& stamp) {
    // The caller pads the number to seven columns and the count to three, so that a mistake in the
    // program's padding cannot be hidden by the same mistake here. Type is 1 while a call lasts
    // and 0 otherwise.
    return std::string(" sorgente: ") + padded_number + ", conteggio:" + count +
           ", type: " + std::to_string(type) + ",\t data: " + stamp;
}

// The table after start-up with NUMBERS, the line of 4200 as given.
std::string table_with(const std::string& line_4200) {
    // The four fixed rows have to follow NUMBERS in value and order; change them together. They
    // stay at zero, so this fits only sessions where no call of the other four is on, or has been
    // charged, when the table prints.
    return "\n" + row("   7201", "  0", 0, EPOCH) + row("   3100", "  0", 0, EPOCH) + line_4200 +
           row("   0012", "  0", 0, EPOCH) + row("     55", "  0", 0, EPOCH);
}

// Every test runs in universal time, so the time-stamp texts are fixed.
class Callswitch : public ::testing::Test {
  protected:
    // A member, so the zone is set before the test body runs and lasts until the body has ended.
    test_support::TimeZone zone_{"UTC0"};
};

// A clock that counts its readings.
struct CountingClock final : common::Clock {
    // Has to hold at least one value before now() is called, since the last index is taken as
    // size() - 1.
    std::vector<std::time_t> readings;
    std::size_t read = 0;
    std::time_t now() override {
        // Past the end the last value repeats while read goes on counting. With four readings a
        // fifth call gives the fourth value again but leaves read at 5, so one reading too many
        // shows in the count.
        std::time_t value = readings[read < readings.size() ? read : readings.size() - 1];
        ++read;
        return value;
    }
};

// ASSERT_TRUE needs a function that returns void and leaves only this helper when it fails; the
// test that called it runs on. The list must give a number for each of the SUBSCRIBER_COUNT
// places.
void set_numbers(SubscriberTable& subscribers, std::vector<const char*> numbers) {
    for (int i = 0; i < SUBSCRIBER_COUNT; ++i)
        ASSERT_TRUE(subscribers[i].sorgente.assign(numbers[i]));
}

// EXPECT_TRUE, not ASSERT_TRUE, because the function returns a value. The destination has a
// default since routing goes by the source alone.
CallRequest request(RequestType type, const char* sorgente, const char* destinazione = "0612") {
    CallRequest r;
    r.type = type;
    EXPECT_TRUE(r.sorgente.assign(sorgente));
    EXPECT_TRUE(r.destinazione.assign(destinazione));
    return r;
}

// Walks the chain from the head, the oldest request, and copies each source, so the result can be
// compared as a whole: order, repeats and length. An empty queue gives an empty vector.
std::vector<std::string> sources(const RequestQueue& queue) {
    std::vector<std::string> out;
    for (const CallRequest* r = queue.links().head; r != nullptr; r = r->next) {
        out.emplace_back(r->sorgente.view());
    }
    return out;
}

// ---- subscriber operations ----

TEST_F(Callswitch, EndCallChargesByTheLetterOfTheQueueAlone) {
    struct Case {
        std::vector<std::int32_t> queues;  // the queue of each call, in turn
        std::int64_t conteggio;
    };
    // One unit for a call on queue 0 or 1, two on 2 or 3, so {0, 0, 3} comes to 1 + 1 + 2 = 4. A
    // call with no queue, or with an index outside 0 to 3, still starts and ends but costs
    // nothing.
    const Case cases[] = {
        {{0}, 1}, {{1}, 1}, {{2}, 2}, {{3}, 2}, {{0, 0, 3}, 4}, {{NO_QUEUE}, 0}, {{-1, 7}, 0},
    };
    for (const Case& c : cases) {
        // One subscriber serves all calls of a case, so the units add up and each new call has to
        // overwrite the queue kept from the one before.
        Subscriber s;
        for (std::int32_t q : c.queues) {
            start_call(s, q, 5000);
            EXPECT_EQ(s.type, LineState::BUSY);
            EXPECT_EQ(s.data, 5000);
            end_call(s);
            EXPECT_EQ(s.type, LineState::FREE);
            EXPECT_EQ(s.data, 0);
            EXPECT_EQ(s.out_queue, q);  // kept after the call
        }
        EXPECT_EQ(s.conteggio, c.conteggio)
            << c.queues.size() << " calls, first on " << c.queues[0];
    }
}

TEST_F(Callswitch, FindSubscriberTakesTheLowerIndexAndKnowsNoStranger) {
    SubscriberTable subscribers;
    // 7201 stands at 1 and 3, and the search must stop at 1. The last number fills all seven
    // characters, one more than the source of a request accepts at the prompt.
    set_numbers(subscribers, {"111", "7201", "333", "7201", "1234567"});
    common::Text<7> number;
    number.assign("7201");
    EXPECT_EQ(find_subscriber(subscribers, number), 1);
    number.assign("111");
    EXPECT_EQ(find_subscriber(subscribers, number), 0);
    number.assign("72");  // a prefix of a number is not that number
    EXPECT_EQ(find_subscriber(subscribers, number), -1);
    number.assign("123456");  // nor is a seven-character number cut to six
    EXPECT_EQ(find_subscriber(subscribers, number), -1);
}

// ---- routing ----

TEST_F(Callswitch, SetUpFromAFreeSubscriberGoesByThePrefixOfItsOwnNumber) {
    struct Case {
        const char* number;
        int queue;  // -1: dropped without a word
        const char* text;
    };
    // Two characters are enough for a queue, and a single one never is. "27" has the right
    // characters in the wrong order, and in the last row a byte stands before the 72. That literal
    // is split in two because a hex escape takes in every hex digit after it: unsplit, the 72
    // would become part of the escape.
    const Case cases[] = {
        {"7201", 0, "\n In coda: A "},
        {"72", 0, "\n In coda: A "},
        {"3100", 1, "\n In coda: B "},
        {"42", 2, "\n In coda: C "},
        {"00999", 3, "\n In coda: D "},
        {"55", -1, ""},
        {"7", -1, ""},
        {"27", -1, ""},
        {"0", -1, ""},
        {"\xE0"
         "72",
         -1, ""},
    };
    for (const Case& c : cases) {
        // A time other than 0, so that a call that started can be told from a subscriber never
        // touched.
        common::TestClock clock(1234);
        CallswitchState state(clock);
        // The number under test sits in the middle at index 2, among one-character numbers that
        // match no prefix, so a routine that only looked at the first or last subscriber would
        // fail.
        set_numbers(state.subscribers, {"9", "8", c.number, "6", "5"});
        // The callee never matters.
        state.in_queue.append_copy(request(RequestType::SET_UP, c.number, "7299"));
        Console console("");
        route_and_delete_queued(console, state);
        EXPECT_EQ(console.output(), c.text) << c.number;
        EXPECT_TRUE(state.in_queue.empty());
        const Subscriber& s = state.subscribers[2];
        // All the queues are looked at, not just the expected one, so a request copied to a second
        // queue is caught too.
        for (int q = 0; q < OUT_QUEUE_COUNT; ++q) {
            std::vector<std::string> expected;
            if (q == c.queue) expected.push_back(c.number);
            EXPECT_EQ(sources(state.out_queues[q]), expected) << c.number << " queue " << q;
        }
        // A dropped request must leave the subscriber as it was made: free, time 0 and no queue.
        EXPECT_EQ(s.type, c.queue < 0 ? LineState::FREE : LineState::BUSY) << c.number;
        EXPECT_EQ(s.data, c.queue < 0 ? 0 : 1234) << c.number;
        EXPECT_EQ(s.out_queue, c.queue < 0 ? NO_QUEUE : c.queue) << c.number;
    }
}

TEST_F(Callswitch, EachRequestSeesTheStatesTheOnesBeforeItLeft) {
    CountingClock clock;
    clock.readings = {100, 200, 300, 400};
    // The state reads this very object, as the check of clock.read below shows, so the clock is
    // declared first and outlives it.
    CallswitchState state(clock);
    set_numbers(state.subscribers, {"7201", "4200", "7202", "4200", "31"});
    const RequestType SET_UP = RequestType::SET_UP;
    const RequestType RELEASE = RequestType::RELEASE;
    // The order is the test: each line depends on the line state left by those above it. The
    // letters a to l are destinations that tell apart requests with the same source.
    const CallRequest requests[] = {
        request(SET_UP, "7201", "a"),                      // A, busy from 100
        request(SET_UP, "7201", "b"),                      // busy: refused
        request(RELEASE, "7201", "c"),                     // released: 1 unit
        request(RELEASE, "7201", "d"),                     // free: refused
        request(SET_UP, "7201", "e"),                      // A again, from 200
        request(SET_UP, "4200", "f"),                      // C, the lower index of the two 4200
        request(RELEASE, "4200", "g"),                     // released: 2 units
        request(static_cast<RequestType>(2), "31", "h"),   // no such type
        request(static_cast<RequestType>(-1), "31", "i"),  // nor this
        request(SET_UP, "99", "j"),                        // nobody's number
        request(RELEASE, "99", "k"),                       // nobody's number
        request(SET_UP, "7202", "l"),                      // same prefix, same queue, from 300
    };
    for (const CallRequest& r : requests) state.in_queue.append_copy(r);
    Console console("");
    route_and_delete_queued(console, state);

    // Four messages for twelve requests: only a, e, f and l start a call. Releases and refused
    // requests print nothing.
    EXPECT_EQ(console.output(), "\n In coda: A \n In coda: A \n In coda: C \n In coda: A ");
    EXPECT_EQ(clock.read, 4u);  // read only as each call starts
    EXPECT_TRUE(state.in_queue.empty());
    // 7201 appears twice although its first call was released: ending a call takes nothing out of
    // an OUT queue.
    EXPECT_EQ(sources(state.out_queues[0]), (std::vector<std::string>{"7201", "7201", "7202"}));
    EXPECT_EQ(state.out_queues[0].links().head->destinazione.view(), "a");
    EXPECT_EQ(sources(state.out_queues[1]), std::vector<std::string>{});
    EXPECT_EQ(sources(state.out_queues[2]),
              (std::vector<std::string>{"4200"}));  // stays after release
    EXPECT_EQ(sources(state.out_queues[3]), std::vector<std::string>{});

    struct Expected {
        std::int64_t conteggio;
        LineState type;
        std::int32_t out_queue;
        std::time_t data;
    };
    // In index order. 7201 has paid 1 for its first call and is busy with the second, from 200.
    // The lower 4200 has paid 2 and keeps queue 2 with its time cleared. 7202 is busy from the
    // fourth reading, 400. The second 4200 is never reached, and 31 sent only types that do not
    // exist.
    const Expected expected[] = {
        {1, LineState::BUSY, 0, 200},      {2, LineState::FREE, 2, 0},
        {0, LineState::BUSY, 0, 400},      {0, LineState::FREE, NO_QUEUE, 0},
        {0, LineState::FREE, NO_QUEUE, 0},
    };
    for (int i = 0; i < SUBSCRIBER_COUNT; ++i) {
        const Subscriber& s = state.subscribers[i];
        EXPECT_EQ(s.conteggio, expected[i].conteggio) << i;
        EXPECT_EQ(s.type, expected[i].type) << i;
        EXPECT_EQ(s.out_queue, expected[i].out_queue) << i;
        EXPECT_EQ(s.data, expected[i].data) << i;
    }
}

// ---- whole dialogues ----

TEST_F(Callswitch, TheCommandsAndTheirTexts) {
    // In t2 the second choice 3 routes release, set-up and release in one go: "In coda: C" prints
    // once and the count reaches 2 + 2 = 4. In t3 the first 3, 4 and 5 find empty queues, so four
    // menus follow each other; the request of type 7 is queued and listed, then disappears in the
    // routing.
    const test_support::Transcript rows[] = {
        // A fresh table: everyone free at the epoch.
        {"t1", "abc 1234567 7 \xE0\xE8 00 1 0",
         startup() + MENU + "\n" + row("    abc", "  0", 0, EPOCH) +
             row("1234567", "  0", 0, EPOCH) + row("      7", "  0", 0, EPOCH) +
             row("     \xE0\xE8", "  0", 0, EPOCH) + row("     00", "  0", 0, EPOCH) + MENU +
             CLOSING},
        // A call is shown while it lasts and charged when released, twice.
        {"t2",
         NUMBERS + "2 1 4200 0612345\n"  // set-up on C
                   "3 1\n"
                   "2 0 4200 x\n"  // release: 2 units
                   "2 1 4200 y\n"  // and again
                   "2 0 4200 z\n"
                   "3 1 0\n",
         startup() + MENU + QUEUE_PROMPTS + MENU + "\n In coda: C " + MENU +
             table_with(row("   4200", "  0", 1, STAMP_1E9)) + MENU + QUEUE_PROMPTS + MENU +
             QUEUE_PROMPTS + MENU + QUEUE_PROMPTS + MENU + "\n In coda: C " + MENU +
             table_with(row("   4200", "  4", 0, EPOCH)) + MENU + CLOSING,
         {1000000000}},
        // Queues are listed in order; empty ones print nothing at all.
        {"t3",
         NUMBERS + "3 4 5\n"
                   "2 1 0012 333\n"
                   "2 7 55 x\n"
                   "2 1 7201 \xE8\n"
                   "4\n"
                   "3 4 5 0\n",
         startup() + MENU + MENU + MENU + MENU + QUEUE_PROMPTS + MENU + QUEUE_PROMPTS + MENU +
             QUEUE_PROMPTS + MENU +
             "\nCoda IN : \n"
             "\tSorgente=0012 \tDestinazione=333 \tType=1\n"
             "\tSorgente=55 \tDestinazione=x \tType=7\n"
             "\tSorgente=7201 \tDestinazione=\xE8 \tType=1\n" +
             MENU + "\n In coda: D \n In coda: A " + MENU + MENU +
             "\nCoda  : A \tSorgente=7201 \tDestinazione=\xE8 \tType=1\n"
             "\nCoda  : D \tSorgente=0012 \tDestinazione=333 \tType=1\n" +
             MENU + CLOSING},
        // A request queued after a longer one carries none of its bytes.
        {"t4", NUMBERS + "2 1 420000 123456789012 2 0 31 9 4 0",
         startup() + MENU + QUEUE_PROMPTS + MENU + QUEUE_PROMPTS + MENU +
             "\nCoda IN : \n\tSorgente=420000 \tDestinazione=123456789012 \tType=1\n"
             "\tSorgente=31 \tDestinazione=9 \tType=0\n" +
             MENU + CLOSING},
        // Dates past 2038 print right.
        {"t5",
         NUMBERS + "2 1 4200 1 3 1 0",
         startup() + MENU + QUEUE_PROMPTS + MENU + "\n In coda: C " + MENU +
             table_with(row("   4200", "  0", 1, "Fri Jan 01 00:00:00 2100\n")) + MENU + CLOSING,
         {4102444800LL}},
    };
    test_support::expect_transcripts(run_callswitch, rows);
}

TEST_F(Callswitch, BadInputGetsItsAnswerAndTheSamePromptAgain) {
    // In t6 "1.5" is refused as one word, so four answers give four errors. In t8 "7201xyz" has
    // seven characters where six fit and the next word 13 where 12 fit; each mistake repeats its
    // own prompt only, and the list at the end shows that earlier fields were kept.
    const test_support::Transcript rows[] = {
        // Menu choices past either end of 1 to 5, or no number at all.
        {"t6", NUMBERS + "6 -1 x 1.5 0",
         startup() + MENU + MENU_ERROR + MENU + MENU_ERROR + MENU + MENU_ERROR + MENU + MENU_ERROR +
             MENU + CLOSING},
        // A subscriber number too long is asked again.
        {"t7", "12345678 1234567 2 3 4 5 0",
         "\n 5 utenti \n\n inserisci utente 1 : " + too_long(7) +
             "\n inserisci utente 1 : \n inserisci utente 2 : \n inserisci utente 3 : "
             "\n inserisci utente 4 : \n inserisci utente 5 : " +
             MENU + CLOSING},
        // Each field of a request, kept across the mistakes of later ones.
        {"t8", NUMBERS + "2 uno 1 7201xyz 7201 1234567890123 123456789012 4 0",
         startup() + MENU + "inserisci type: " + NOT_A_NUMBER +
             "inserisci type: \n inserisci sorgente: " + too_long(6) +
             "\n inserisci sorgente: \n inserisci destinazione: " + too_long(12) +
             "\n inserisci destinazione: " + MENU +
             "\nCoda IN : \n\tSorgente=7201 \tDestinazione=123456789012 \tType=1\n" + MENU +
             CLOSING},
    };
    test_support::expect_transcripts(run_callswitch, rows);
}

TEST_F(Callswitch, EndOfInputAtAnyPromptEndsAtOnce) {
    // None of these ends with CLOSING: that text belongs to choice 0. In t13 the refused word gets
    // its message and the prompt once more before the end of input is met.
    const test_support::Transcript rows[] = {
        {"t9", "", "\n 5 utenti \n\n inserisci utente 1 : "},
        {"t10", "1 2 3",
         "\n 5 utenti \n\n inserisci utente 1 : \n inserisci utente 2 : "
         "\n inserisci utente 3 : \n inserisci utente 4 : "},
        {"t11", NUMBERS, startup() + MENU},
        {"t12", NUMBERS + "2", startup() + MENU + "inserisci type: "},
        {"t13", NUMBERS + "2 x",
         startup() + MENU + "inserisci type: " + NOT_A_NUMBER + "inserisci type: "},
        {"t14", NUMBERS + "2 1", startup() + MENU + "inserisci type: \n inserisci sorgente: "},
        {"t15", NUMBERS + "2 1 72", startup() + MENU + QUEUE_PROMPTS},
    };
    test_support::expect_transcripts(run_callswitch, rows);
}

TEST_F(Callswitch, EndOfInputAnywhereEndsQuietly) {
    // The session mixes refused words with accepted ones at the start-up, at the menu and in each
    // field of a request, then routes, lists, releases and prints the table, so the input can be
    // cut after a mistake as well as after a good answer.
    test_support::expect_quiet_end_after_every_token(
        run_callswitch,
        "12345678 7201 3100 4200 0012 55 x 7 1 2 uno 1 4200000 4200 1234567890123 0612 3 4 5 "
        "2 0 4200 z 3 1 0",
        CLOSING, {1000000000});
}

TEST_F(Callswitch, AMillionRequestsPrintAndAreFreedWithoutRecursion) {
    // Long enough that printing or freeing with one nested call for each request would run out of
    // stack.
    constexpr int COUNT = 1000000;
    common::TestClock clock(0);
    CallswitchState state(clock);
    const CallRequest r = request(RequestType::SET_UP, "7201", "123456789012");
    for (int i = 0; i < COUNT; ++i) state.out_queues[0].append_copy(r);
    for (int i = 0; i < COUNT; ++i) state.in_queue.append_copy(r);
    int null_fd = open("/dev/null", O_WRONLY);
    ASSERT_GE(null_fd, 0);
    {
        // The block ends the console before null_fd is closed, so the console never outlives its
        // descriptor.
        Console console(-1, null_fd);
        show_requests(console, state.out_queues[0].links().head);
    }
    close(null_fd);
    std::size_t count = 0;
    // Counted after the printing, which must leave the chain whole.
    for (const CallRequest* p = state.out_queues[0].links().head; p; p = p->next) ++count;
    EXPECT_EQ(count, static_cast<std::size_t>(COUNT));
    // Both chains are released by the state as it goes.
}

// ---- the real program ----

const std::string PROGRAM = std::string(BIN_DIR) + "/callswitch";

TEST_F(Callswitch, PipedSessionMatchesByteForByte) {
    // The first 5 is the destination, the second the choice that lists the OUT queues; 9 is
    // refused. Choice 1 is left out, so no start time can make the output differ from run to run.
    const std::string input = NUMBERS + "2 1 0012 5 3 5 9 0\n";
    test_support::PipeResult result = test_support::run_piped(PROGRAM, input);
    EXPECT_EQ(result.output, startup() + MENU + QUEUE_PROMPTS + MENU + "\n In coda: D " + MENU +
                                 "\nCoda  : D \tSorgente=0012 \tDestinazione=5 \tType=1\n" + MENU +
                                 MENU_ERROR + MENU + CLOSING);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exit_status, 0);

    // Cut short in the middle of a request: nothing more, and a clean exit.
    result = test_support::run_piped(PROGRAM, NUMBERS + "2 1");
    EXPECT_EQ(result.output, startup() + MENU + "inserisci type: \n inserisci sorgente: ");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exit_status, 0);
}

TEST_F(Callswitch, EveryPromptIsShownBeforeTheProgramWaits) {
    // Each step pairs the text to wait for with what is then typed. The first types all five
    // numbers at once, so the remaining prompts and the menu arrive together; "42\n3\n" likewise
    // answers the last prompt and the menu after it, which is why the routing message stands
    // between two menus. The last step types nothing.
    const test_support::Step steps[] = {
        {"\n 5 utenti \n\n inserisci utente 1 : ", "7201\n3100\n4200\n0012\n55\n"},
        {"\n inserisci utente 2 : \n inserisci utente 3 : "
         "\n inserisci utente 4 : \n inserisci utente 5 : " +
             MENU,
         "2\n"},
        {"inserisci type: ", "1\n"},
        {"\n inserisci sorgente: ", "3100\n"},
        {"\n inserisci destinazione: ", "42\n3\n"},
        {MENU + "\n In coda: B " + MENU, "0\n"},
        {CLOSING, ""},
    };
    test_support::expect_steps(PROGRAM, steps);
}

}  // namespace
