// Whole dialogues of portpoll and codepoll: typed input in, exact bytes out;
// bad input of every kind, the end of input after every token, and a few
// sessions through the real programs on pipes.
#include <gtest/gtest.h>

#include <string>

#include "pipe_session.h"
#include "queuepoll.h"
#include "shared_texts.h"
#include "transcript.h"

namespace {

using test_support::Transcript;
using namespace test_support::texts;

const std::string M =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA LISTA OUT.\n\t\t2- INCODA GENERICA.\n\t\t3- POLLING "
    "\n\t\t0- EXIT.";
const std::string EMPTY = "ERRORE LISTA VUOTA\n";

// portpoll's prompts
const std::string PQ = "inserisci numero coda da 1 a 10:";
const std::string PORT = "inserisci porta_uscita:";
const std::string PRIO = "inserisci priorita':";
const std::string DATA = "inserisci dati:";
const std::string PENTRY = PQ + PORT + PRIO + DATA;
const std::string LIST = "Inserisci numero lista out:\n";

// codepoll's prompts
const std::string CQ = "inserisci numero coda da 1 a 3:";
const std::string CODE = "inserisci codice:";
const std::string PROD = "inserisci prodotto:";
const std::string INFO = "inserisci info:";
const std::string ORIG = "inserisci provenienza:";
const std::string CENTRY = CQ + CODE + PROD + INFO + ORIG;

std::string port_line(int priority, int port, const std::string& data) {
    return "\tPriorita'=" + std::to_string(priority) +
           " \tPorta di uscita =" + std::to_string(port) + " \tDati=" + data + "  \n";
}

std::string code_line(int code, const std::string& product, const std::string& info) {
    return "\tCod=" + std::to_string(code) + " \tProd=" + product + " \tInfo=" + info + "  \n";
}

std::string times(int count, const std::string& text) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

TEST(Portpoll, Transcripts) {
    const std::string w256(256, 'w'), w255(255, 'w');
    const Transcript rows[] = {
        {"t1", "0", M + CLOSING},
        {"t2", "4 -1 x 3x 0",
         M + MENU_ERROR + M + MENU_ERROR + M + MENU_ERROR + M + MENU_ERROR + M + CLOSING},
        // Queue numbers 1 to 10: just past either end goes back to the menu
        // before any field; either end takes a request.
        {"t3", "2 0 2 11 1 0 0",
         M + PQ + OUT_OF_RANGE + M + PQ + OUT_OF_RANGE + M + LIST + EMPTY + M + CLOSING},
        {"t4", "2 1 0 0 a 2 10 0 0 b 3 1 0 0",
         M + PENTRY + M + PENTRY + M + M + LIST + "n" + port_line(0, 0, "a") +
             port_line(0, 0, "b") + M + CLOSING},
        {"t5", "2 uno 1 5 1 a 0", M + PQ + NOT_A_NUMBER + PENTRY + M + CLOSING},
        // Ports 0 to 9: just past either end, or no number, asked again; port 0 is in t4.
        {"t6", "2 3 -1 10 p 9 4 a 3 1 9 0",
         M + PQ + PORT + NOT_A_NUMBER + PORT + NOT_A_NUMBER + PORT + NOT_A_NUMBER + PORT + PRIO +
             DATA + M + M + LIST + "n" + port_line(4, 9, "a") + M + CLOSING},
        {"t7", "2 2 6 1e3 -7 a 3 1 6 0",
         M + PQ + PORT + PRIO + NOT_A_NUMBER + PRIO + DATA + M + M + LIST + "n" +
             port_line(-7, 6, "a") + M + CLOSING},
        {"t8", "2 1 0 0 " + w256 + " " + w255 + " 3 1 0 0",
         M + PENTRY + too_long(255) + DATA + M + M + LIST + "n" + port_line(0, 0, w255) + M +
             CLOSING},
        // List numbers 0 to 9: just past either end goes back to the menu;
        // list 0 is shown in t4, list 9 in t6 and t12.
        {"t9", "1 -1 1 10 0", M + LIST + OUT_OF_RANGE + M + LIST + OUT_OF_RANGE + M + CLOSING},
        {"t10", "1 zero 0 0", M + LIST + NOT_A_NUMBER + LIST + EMPTY + M + CLOSING},
        {"t11", "2 1 0 0 a 1 0 0", M + PENTRY + M + LIST + EMPTY + M + CLOSING},
        {"t12", "2 1 2 0 a 2 1 7 0 b 3 1 2 1 7 1 0 1 9 0",
         M + PENTRY + M + PENTRY + M + M + LIST + "n" + port_line(0, 2, "a") + M + LIST + "n" +
             port_line(0, 7, "b") + M + LIST + EMPTY + M + LIST + EMPTY + M + CLOSING},
        // The poll takes one head per queue per pass, queue 1 first.
        {"t13", "2 1 0 0 a1 2 1 0 0 a2 2 1 0 0 a3 2 2 0 0 b1 2 4 0 0 d1 2 4 0 0 d2 3 1 0 0",
         M + times(6, PENTRY + M) + M + LIST + "n" + port_line(0, 0, "a1") + port_line(0, 0, "b1") +
             port_line(0, 0, "d1") + port_line(0, 0, "a2") + port_line(0, 0, "d2") +
             port_line(0, 0, "a3") + M + CLOSING},
        // In whatever order the queues were fed, up to queue 10; a poll of
        // empty queues files nothing, and an emptied queue fills again.
        {"t14",
         "2 1 0 0 a1 2 1 0 0 a2 2 4 0 0 d1 2 2 0 0 b1 2 1 0 0 a3 2 4 0 0 d2 2 10 0 0 j1 3 3 "
         "2 3 0 0 late 2 1 0 0 again 3 1 0 0",
         M + times(7, PENTRY + M) + M + M + PENTRY + M + PENTRY + M + M + LIST + "n" +
             port_line(0, 0, "a1") + port_line(0, 0, "b1") + port_line(0, 0, "d1") +
             port_line(0, 0, "j1") + port_line(0, 0, "a2") + port_line(0, 0, "d2") +
             port_line(0, 0, "a3") + port_line(0, 0, "again") + port_line(0, 0, "late") + M +
             CLOSING},
        {"t15", "2 1 3 5 x 2 1 3 1 y 3 3 2 5 3 2 z 3 1 3 0",
         M + PENTRY + M + PENTRY + M + M + M + PENTRY + M + M + LIST + "n" + port_line(1, 3, "y") +
             port_line(2, 3, "z") + port_line(5, 3, "x") + M + CLOSING},
        {"t16", "2 1 1 1 citt\xE0 3 1 1 0",
         M + PENTRY + M + M + LIST + "n" + port_line(1, 1, "citt\xE0") + M + CLOSING},
    };
    test_support::expect_transcripts(queuepoll::run_portpoll, rows);
}

TEST(Codepoll, Transcripts) {
    const std::string p40(40, 'p'), p39(39, 'p'), i255(255, 'i'), i254(254, 'i'), o21(21, 'o'),
        o20(20, 'o');
    const Transcript rows[] = {
        {"t17", "0", M + CLOSING},
        {"t18", "9 - 0", M + MENU_ERROR + M + MENU_ERROR + M + CLOSING},
        // Queue numbers 1 to 3: just past either end back to the menu, either end taken.
        {"t19", "2 0 2 4 2 1 1 a b c 2 3 2 d e f 3 1 0",
         M + CQ + OUT_OF_RANGE + M + CQ + OUT_OF_RANGE + M + CENTRY + M + CENTRY + M + M + "n:\n" +
             code_line(1, "a", "b") + code_line(2, "d", "e") + M + CLOSING},
        {"t20", "2 1 5 a b c 1 0", M + CENTRY + M + EMPTY + M + CLOSING},
        {"t21", "2 q 2 + -4 a b c 3 1 0",
         M + CQ + NOT_A_NUMBER + CQ + CODE + NOT_A_NUMBER + CODE + PROD + INFO + ORIG + M + M +
             "n:\n" + code_line(-4, "a", "b") + M + CLOSING},
        {"t22",
         "2 1 7 " + p40 + " " + p39 + " " + i255 + " " + i254 + " " + o21 + " " + o20 + " 3 1 0",
         M + CQ + CODE + PROD + too_long(39) + PROD + INFO + too_long(254) + INFO + ORIG +
             too_long(20) + ORIG + M + M + "n:\n" + code_line(7, p39, i254) + M + CLOSING},
        {"t23", "2 1 5 q1 x o 2 1 1 q1 y o 2 3 5 q3 z o 3 1 0",
         M + CENTRY + M + CENTRY + M + CENTRY + M + M + "n:\n" + code_line(1, "q1", "y") +
             code_line(5, "q1", "x") + code_line(5, "q3", "z") + M + CLOSING},
        // The origin is never printed; identical requests make two entries.
        {"t24", "2 2 8 vite M6 Torino 2 2 8 vite M6 Torino 3 3 1 0",
         M + CENTRY + M + CENTRY + M + M + M + "n:\n" + code_line(8, "vite", "M6") +
             code_line(8, "vite", "M6") + M + CLOSING},
        {"t25", "2 1 30 a x o 2 1 10 b x o 3 2 2 20 c x o 2 2 10 d x o 3 1 0",
         M + CENTRY + M + CENTRY + M + M + CENTRY + M + CENTRY + M + M + "n:\n" +
             code_line(10, "b", "x") + code_line(10, "d", "x") + code_line(20, "c", "x") +
             code_line(30, "a", "x") + M + CLOSING},
    };
    test_support::expect_transcripts(queuepoll::run_codepoll, rows);
}

TEST(EndOfInput, EndsQuietlyAfterEveryToken) {
    const std::string w256(256, 'w'), p40(40, 'p');
    test_support::expect_quiet_end_after_every_token(
        queuepoll::run_portpoll,
        "x 2 z 1 q 11 -2 4 5 " + w256 + " d 2 1 9 6 e 3 1 7 1 k 4 1 12 2 12 0", CLOSING);
    test_support::expect_quiet_end_after_every_token(
        queuepoll::run_codepoll,
        "x 2 4 2 z 3 q 9 " + p40 + " prodotto info provenienza 1 2 2 1 a b c 3 1 0", CLOSING);
}

TEST(Pipes, ScriptedSessionsMatchInProcessRuns) {
    struct Session {
        const char* program;
        common::RunFunction run;
        std::string input;
    };
    const Session sessions[] = {
        {"portpoll", queuepoll::run_portpoll, "2 1 3 5 x\n2 2 3 1 y\n3\n1 3\n1 12\n0\n"},
        {"codepoll", queuepoll::run_codepoll, "2 3 4 vite M6 Torino\n3\n1\n0\n"},
    };
    for (const Session& s : sessions) {
        test_support::PipeResult result =
            test_support::run_piped(BIN_DIR "/" + std::string(s.program), s.input);
        EXPECT_EQ(result.exit_status, 0) << s.program;
        EXPECT_EQ(result.errors, "") << s.program;
        EXPECT_EQ(result.output, test_support::run_dialogue(s.run, s.input)) << s.program;
    }
    // Cut in the middle of a request: nothing more is printed, and the exit is clean.
    test_support::PipeResult cut = test_support::run_piped(BIN_DIR "/portpoll", "2 4 1");
    EXPECT_EQ(cut.exit_status, 0);
    EXPECT_EQ(cut.output, M + PQ + PORT + PRIO);
}

TEST(Pipes, EveryPromptIsShownBeforeTheProgramWaits) {
    // The poll prints nothing: its menu ends like the one before it.
    const test_support::Step codepoll[] = {
        {M, "2\n"},     {CQ, "1\n"},
        {CODE, "12\n"}, {PROD, "bullone\n"},
        {INFO, "M8\n"}, {ORIG, "Bari\n"},
        {M, "3\n1\n"},  {M + "n:\n" + code_line(12, "bullone", "M8") + M, "0\n"},
        {CLOSING, ""},
    };
    test_support::expect_steps(BIN_DIR "/codepoll", codepoll);

    const test_support::Step portpoll[] = {
        {M, "1\n"},
        {LIST, "10\n"},
        {OUT_OF_RANGE + M, ""},
    };
    test_support::expect_steps(BIN_DIR "/portpoll", portpoll);
}

}  // namespace
