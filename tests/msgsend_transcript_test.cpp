// Whole msgsend dialogues run in-process: the words a user types in, the exact
// bytes the program answers.
#include <gtest/gtest.h>

#include <string>

#include "msgsend.h"
#include "shared_texts.h"
#include "transcript.h"

using namespace test_support::texts;

namespace {

const std::string MENU =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA TABELLA .\n\t\t2- INCODA GENERICA.\n\t\t3- SEND "
    "\n\t\t4- VISUALIZZA CODE IN.\n\t\t0- EXIT.";

const std::string SOURCE_0 = "\ninserisci sorgente 0 :\n";
const std::string SOURCE_1 = "\ninserisci sorgente 1 :\n";
const std::string DESTINATIONS =
    "inserisci destinazione: 0 inserisci destinazione: 1 inserisci destinazione: 2 ";
const std::string STARTUP = SOURCE_0 + DESTINATIONS + SOURCE_1 + DESTINATIONS;

// The table used by most sessions: S1 routes to A0-A2, S2 to E0-E2.
const std::string TABLE_INPUT = "S1 A0 A1 A2 S2 E0 E1 E2\n";

const std::string QUEUE_PROMPT = "inserisci numero coda da 0 a 2:";
const std::string SOURCE_PROMPT = "inserisci sorgente:";
const std::string DESTINATION_PROMPT = "inserisci destinazione:";
const std::string INFO_PROMPT = "inserisci informazione:";
const std::string ENQUEUE = QUEUE_PROMPT + SOURCE_PROMPT + DESTINATION_PROMPT + INFO_PROMPT;

std::string row(int k, const std::string& source, long long count, const std::string& d0,
                const std::string& d1, const std::string& d2) {
    return "\n sorgente " + std::to_string(k) + ": " + source +
           "\t conteggio : " + std::to_string(count) + "\n destinazioni: \t0-" + d0 + " \t1-" + d1 +
           " \t2-" + d2 + " ";
}

std::string table(long long count0, long long count1) {
    return row(0, "S1", count0, "A0", "A1", "A2") + row(1, "S2", count1, "E0", "E1", "E2");
}

std::string sent(const std::string& source, const std::string& destination,
                 const std::string& info) {
    return "\nsorgente : " + source + "\ndestinazione : " + destination + "\ninfo : " + info + "\n";
}

std::string waiting(const std::string& source, const std::string& destination,
                    const std::string& info) {
    return "\tSorgente=" + source + " \tDestinazione=" + destination + " \tInfo=" + info + "\n";
}

TEST(MsgsendTranscript, StartUpAndTable) {
    const test_support::Transcript rows[] = {
        // eight words, then the menu; both counters 0
        {"t1", TABLE_INPUT + "1 0", STARTUP + MENU + table(0, 0) + MENU + CLOSING},
        // words of 9 fit, words of 10 are asked again; Latin-1 bytes pass through
        {"t2", "ABCDEFGHIJ ABCDEFGHI d0 d1 0123456789 d2 S\xE8 x y z\n1 0",
         SOURCE_0 + too_long(9) + SOURCE_0 +
             "inserisci destinazione: 0 inserisci destinazione: 1 inserisci destinazione: 2 " +
             too_long(9) + "inserisci destinazione: 2 " + SOURCE_1 + DESTINATIONS + MENU +
             row(0, "ABCDEFGHI", 0, "d0", "d1", "d2") + row(1, "S\xE8", 0, "x", "y", "z") + MENU +
             CLOSING},
    };
    test_support::expect_transcripts(msgsend::run_msgsend, rows);
}

TEST(MsgsendTranscript, QueueShowAndSend) {
    const test_support::Transcript rows[] = {
        // routed by the queue it waited in, counted for its own row
        {"t3", TABLE_INPUT + "2 1 S2 X hello 4 3 1 0",
         STARTUP + MENU + ENQUEUE + MENU + "\nCoda Num : 1" + waiting("S2", "X", "hello") + MENU +
             sent("S2", "E1", "hello") + MENU + table(0, 1) + MENU + CLOSING},
        // one source on every queue gets each of its destinations
        {"t4", TABLE_INPUT + "2 2 S1 X c 2 1 S1 X b 2 0 S1 X a 3 1 0",
         STARTUP + MENU + ENQUEUE + MENU + ENQUEUE + MENU + ENQUEUE + MENU + sent("S1", "A0", "a") +
             sent("S1", "A1", "b") + sent("S1", "A2", "c") + MENU + table(3, 0) + MENU + CLOSING},
        // passes interleave the queues; afterwards they are empty
        {"t5", TABLE_INPUT + "2 0 S1 d M1 2 0 S2 d M2 2 2 S1 d M3 4 3 4 0",
         STARTUP + MENU + ENQUEUE + MENU + ENQUEUE + MENU + ENQUEUE + MENU + "\nCoda Num : 0" +
             waiting("S1", "d", "M1") + waiting("S2", "d", "M2") + "\nCoda Num : 2" +
             waiting("S1", "d", "M3") + MENU + sent("S1", "A0", "M1") + sent("S1", "A2", "M3") +
             sent("S2", "E0", "M2") + MENU + MENU + CLOSING},
        // nothing queued: send and show print nothing, counters stay
        {"t6", TABLE_INPUT + "3 4 1 0",
         STARTUP + MENU + MENU + MENU + table(0, 0) + MENU + CLOSING},
        // the input record is reused; queued copies keep their own words
        {"t7", TABLE_INPUT + "2 0 S1 first one 2 0 S2 2nd two 4 0",
         STARTUP + MENU + ENQUEUE + MENU + ENQUEUE + MENU + "\nCoda Num : 0" +
             waiting("S1", "first", "one") + waiting("S2", "2nd", "two") + MENU + CLOSING},
        // info holds 255 bytes, not 256
        {"t8",
         TABLE_INPUT + "2 0 S1 d " + std::string(256, 'i') + " " + std::string(255, 'i') + " 4 0",
         STARTUP + MENU + ENQUEUE + too_long(255) + INFO_PROMPT + MENU + "\nCoda Num : 0" +
             waiting("S1", "d", std::string(255, 'i')) + MENU + CLOSING},
    };
    test_support::expect_transcripts(msgsend::run_msgsend, rows);
}

TEST(MsgsendTranscript, SourcesMatchExactlyAndRowZeroWinsATie) {
    const std::string refused = SOURCE_PROMPT + " sorgente sconosciuta\n";
    const test_support::Transcript rows[] = {
        // other case, longer, shorter and unknown sources are asked again
        {"t9", TABLE_INPUT + "2 1 s1 S11 S S3 S2 dest info 3 0",
         STARTUP + MENU + QUEUE_PROMPT + refused + refused + refused + refused + SOURCE_PROMPT +
             DESTINATION_PROMPT + INFO_PROMPT + MENU + sent("S2", "E1", "info") + MENU + CLOSING},
        // an over-long source is refused for its length first
        {"t10", TABLE_INPUT + "2 0 S1S1S1S1S1 S1 d i 0",
         STARTUP + MENU + QUEUE_PROMPT + SOURCE_PROMPT + too_long(9) + SOURCE_PROMPT +
             DESTINATION_PROMPT + INFO_PROMPT + MENU + CLOSING},
        // both rows hold the same source: row 0 routes and counts
        {"t11", "T P0 P1 P2 T Q0 Q1 Q2 2 2 T d i 3 1 0",
         STARTUP + MENU + ENQUEUE + MENU + sent("T", "P2", "i") + MENU +
             row(0, "T", 1, "P0", "P1", "P2") + row(1, "T", 0, "Q0", "Q1", "Q2") + MENU + CLOSING},
    };
    test_support::expect_transcripts(msgsend::run_msgsend, rows);
}

TEST(MsgsendTranscript, BadChoicesAndQueueNumbers) {
    const test_support::Transcript rows[] = {
        // choices out of range or not numbers are errors; only 0 closes
        {"t12", TABLE_INPUT + "5 -1 abc 1x 0",
         STARTUP + MENU + MENU_ERROR + MENU + MENU_ERROR + MENU + MENU_ERROR + MENU + MENU_ERROR +
             MENU + CLOSING},
        // queues 0 and 2 take a message; -1 and 3, just past them, give the text and
        // the menu again, no words asked, nothing queued
        {"t13", TABLE_INPUT + "2 -1 2 0 S1 d a 2 2 S2 d b 2 3 4 0",
         STARTUP + MENU + QUEUE_PROMPT + OUT_OF_RANGE + MENU + ENQUEUE + MENU + ENQUEUE + MENU +
             QUEUE_PROMPT + OUT_OF_RANGE + MENU + "\nCoda Num : 0" + waiting("S1", "d", "a") +
             "\nCoda Num : 2" + waiting("S2", "d", "b") + MENU + CLOSING},
        // a queue number that is no number is asked again
        {"t14", TABLE_INPUT + "2 uno 2.0 2 S1 d i 4 0",
         STARTUP + MENU + QUEUE_PROMPT + NOT_A_NUMBER + QUEUE_PROMPT + NOT_A_NUMBER + ENQUEUE +
             MENU + "\nCoda Num : 2" + waiting("S1", "d", "i") + MENU + CLOSING},
    };
    test_support::expect_transcripts(msgsend::run_msgsend, rows);
}

TEST(MsgsendTranscript, EndOfInputEndsAtOnceAtEveryPrompt) {
    // Visits every prompt, and the answers to a word too long, a queue number
    // that is no number and an unknown source, with messages left waiting.
    test_support::expect_quiet_end_after_every_token(
        msgsend::run_msgsend,
        "S1 A0 A1 A2 S2 E0 E1 E2 1 2 x 0 nobody S1S1S1S1S1 S1 d i 2 1 S2 d i 4 2 2 S2 d i 3 9 0",
        CLOSING);
}

}  // namespace
