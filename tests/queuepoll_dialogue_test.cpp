// Whole dialogues of portpoll and codepoll: typed input in, exact bytes out;
// bad input of every kind, the end of input at every prompt, and a few
// sessions through the real programs on pipes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pipe_session.h"
#include "queuepoll.h"

namespace {

const std::string M =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA LISTA OUT.\n\t\t2- INCODA GENERICA.\n\t\t3- POLLING "
    "\n\t\t0- EXIT.";
const std::string END = "END COMPUTATION\n";
const std::string MENU_ERROR = "ERROR NUMERO ERRATO";
const std::string BAD = " numero errato";
const std::string NAN_TEXT = " numero errato\n";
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

std::string too_long(int most) {
    return " parola troppo lunga (massimo " + std::to_string(most) + " caratteri)\n";
}

std::string run_port(const std::string& input) {
    common::Console console(input);
    queuepoll::run_portpoll(console);
    return console.output();
}

std::string run_code(const std::string& input) {
    common::Console console(input);
    queuepoll::run_codepoll(console);
    return console.output();
}

struct Transcript {
    const char* what;
    std::string input;
    std::string expected;
};

TEST(Portpoll, Transcripts) {
    const std::string w256(256, 'w'), w255(255, 'w');
    const Transcript cases[] = {
        {"exit at once", "0", M + END},
        {"choices out of range and not numbers", "4 -1 x 3x 0",
         M + MENU_ERROR + M + MENU_ERROR + M + MENU_ERROR + M + MENU_ERROR + M + END},
        {"queue numbers 0 and 11 refused before any field", "2 0 2 11 1 0 0",
         M + PQ + BAD + M + PQ + BAD + M + LIST + EMPTY + M + END},
        {"queue numbers 1 and 10 accepted", "2 1 0 0 a 2 10 0 0 b 3 1 0 0",
         M + PENTRY + M + PENTRY + M + M + LIST + "n" + port_line(0, 0, "a") +
             port_line(0, 0, "b") + M + END},
        {"not a number at the queue prompt asks again", "2 uno 1 5 1 a 0",
         M + PQ + NAN_TEXT + PENTRY + M + END},
        {"port outside 0 to 9 or not a number asks again", "2 3 -1 10 p 9 4 a 3 1 9 0",
         M + PQ + PORT + NAN_TEXT + PORT + NAN_TEXT + PORT + NAN_TEXT + PORT + PRIO + DATA + M + M +
             LIST + "n" + port_line(4, 9, "a") + M + END},
        {"priority not a number asks again, earlier fields kept", "2 2 6 1e3 -7 a 3 1 6 0",
         M + PENTRY.substr(0, PQ.size() + PORT.size() + PRIO.size()) + NAN_TEXT + PRIO + DATA + M +
             M + LIST + "n" + port_line(-7, 6, "a") + M + END},
        {"data of 256 bytes refused, 255 kept whole", "2 1 0 0 " + w256 + " " + w255 + " 3 1 0 0",
         M + PENTRY + too_long(255) + DATA + M + M + LIST + "n" + port_line(0, 0, w255) + M + END},
        {"list number outside 0 to 9 back to the menu", "1 -1 1 10 0",
         M + LIST + BAD + M + LIST + BAD + M + END},
        {"list number not a number asks again", "1 zero 0 0",
         M + LIST + NAN_TEXT + LIST + EMPTY + M + END},
        {"requests wait unseen until polled", "2 1 0 0 a 1 0 0",
         M + PENTRY + M + LIST + EMPTY + M + END},
        {"ports 2 and 7 only receive their own", "2 1 2 0 a 2 1 7 0 b 3 1 2 1 7 1 0 1 9 0",
         M + PENTRY + M + PENTRY + M + M + LIST + "n" + port_line(0, 2, "a") + M + LIST + "n" +
             port_line(0, 7, "b") + M + LIST + EMPTY + M + LIST + EMPTY + M + END},
        {"round robin over queues 1, 2 and 4, equal priority",
         "2 1 0 0 a1 2 1 0 0 a2 2 1 0 0 a3 2 2 0 0 b1 2 4 0 0 d1 2 4 0 0 d2 3 1 0 0",
         M + PENTRY + M + PENTRY + M + PENTRY + M + PENTRY + M + PENTRY + M + PENTRY + M + M +
             LIST + "n" + port_line(0, 0, "a1") + port_line(0, 0, "b1") + port_line(0, 0, "d1") +
             port_line(0, 0, "a2") + port_line(0, 0, "d2") + port_line(0, 0, "a3") + M + END},
        {"second poll changes nothing; later requests merge by priority",
         "2 1 3 5 x 2 1 3 1 y 3 3 2 5 3 2 z 3 1 3 0",
         M + PENTRY + M + PENTRY + M + M + M + PENTRY + M + M + LIST + "n" + port_line(1, 3, "y") +
             port_line(2, 3, "z") + port_line(5, 3, "x") + M + END},
        {"Latin-1 bytes pass through", "2 1 1 1 citt\xE0 3 1 1 0",
         M + PENTRY + M + M + LIST + "n" + port_line(1, 1, "citt\xE0") + M + END},
    };
    for (const Transcript& c : cases) EXPECT_EQ(run_port(c.input), c.expected) << c.what;
}

TEST(Codepoll, Transcripts) {
    const std::string p40(40, 'p'), p39(39, 'p'), i255(255, 'i'), i254(254, 'i'), o21(21, 'o'),
        o20(20, 'o');
    const Transcript cases[] = {
        {"exit at once", "0", M + END},
        {"choices out of range", "9 - 0", M + MENU_ERROR + M + MENU_ERROR + M + END},
        {"queue numbers 0 and 4 refused, 1 and 3 accepted", "2 0 2 4 2 1 1 a b c 2 3 2 d e f 3 1 0",
         M + CQ + BAD + M + CQ + BAD + M + CENTRY + M + CENTRY + M + M + "n:\n" +
             code_line(1, "a", "b") + code_line(2, "d", "e") + M + END},
        {"list empty before polling though requests wait", "2 1 5 a b c 1 0",
         M + CENTRY + M + EMPTY + M + END},
        {"not a number at queue and code prompts asks again", "2 q 2 + -4 a b c 3 1 0",
         M + CQ + NAN_TEXT + CQ + CODE + NAN_TEXT + CODE + PROD + INFO + ORIG + M + M + "n:\n" +
             code_line(-4, "a", "b") + M + END},
        {"over-long words refused at each field, longest that fit kept",
         "2 1 7 " + p40 + " " + p39 + " " + i255 + " " + i254 + " " + o21 + " " + o20 + " 3 1 0",
         M + CQ + CODE + PROD + too_long(39) + PROD + INFO + too_long(254) + INFO + ORIG +
             too_long(20) + ORIG + M + M + "n:\n" + code_line(7, p39, i254) + M + END},
        {"codes 5 then 1 in queue 1, 5 in queue 3", "2 1 5 q1 x o 2 1 1 q1 y o 2 3 5 q3 z o 3 1 0",
         M + CENTRY + M + CENTRY + M + CENTRY + M + M + "n:\n" + code_line(1, "q1", "y") +
             code_line(5, "q1", "x") + code_line(5, "q3", "z") + M + END},
        {"the origin is never printed; identical requests make two entries",
         "2 2 8 vite M6 Torino 2 2 8 vite M6 Torino 3 3 1 0",
         M + CENTRY + M + CENTRY + M + M + M + "n:\n" + code_line(8, "vite", "M6") +
             code_line(8, "vite", "M6") + M + END},
        {"codes 30 10 20 10 across two polls",
         "2 1 30 a x o 2 1 10 b x o 3 2 2 20 c x o 2 2 10 d x o 3 1 0",
         M + CENTRY + M + CENTRY + M + M + CENTRY + M + CENTRY + M + M + "n:\n" +
             code_line(10, "b", "x") + code_line(10, "d", "x") + code_line(20, "c", "x") +
             code_line(30, "a", "x") + M + END},
    };
    for (const Transcript& c : cases) EXPECT_EQ(run_code(c.input), c.expected) << c.what;
}

// Feeds `session` one token at a time and notes what had been written each
// time the program waited for the next token. Cut after any k tokens, the
// session must print exactly what was there when token k was awaited.
template <class Run>
void expect_quiet_end_everywhere(const std::string& session, Run run) {
    std::vector<std::string> tokens;
    std::istringstream words(session);
    for (std::string token; words >> token;) tokens.push_back(token);

    std::vector<std::string> before_token;
    std::size_t given = 0;
    common::Console driven([&](std::string_view written) {
        before_token.emplace_back(written);
        return given < tokens.size() ? tokens[given++] + "\n" : std::string();
    });
    run(driven);
    ASSERT_EQ(before_token.size(), tokens.size()) << "the session must end with choice 0";

    for (std::size_t k = 0; k < tokens.size(); ++k) {
        std::string cut;
        for (std::size_t i = 0; i < k; ++i) cut += tokens[i] + " ";
        common::Console console(cut);
        run(console);
        EXPECT_EQ(console.output(), before_token[k]) << "input cut before token " << k;
    }
}

TEST(EndOfInput, EndsQuietlyAtEveryPrompt) {
    expect_quiet_end_everywhere("x 2 z 1 q 11 -2 4 5 d 2 1 9 6 e 3 1 7 1 k 4 1 12 2 12 0",
                                [](common::Console& c) { queuepoll::run_portpoll(c); });
    expect_quiet_end_everywhere("x 2 z 3 q 9 prodotto info provenienza 1 2 2 1 a b c 3 1 0",
                                [](common::Console& c) { queuepoll::run_codepoll(c); });
}

TEST(Pipes, ScriptedSessionsMatchInProcessRuns) {
    const std::string port_session = "2 1 3 5 x\n2 2 3 1 y\n3\n1 3\n1 12\n0\n";
    const std::string code_session = "2 3 4 vite M6 Torino\n3\n1\n0\n";
    for (auto [program, session, expected] :
         {std::tuple{"portpoll", port_session, run_port(port_session)},
          std::tuple{"codepoll", code_session, run_code(code_session)}}) {
        test_support::PipeResult result =
            test_support::run_piped(BIN_DIR "/" + std::string(program), session);
        EXPECT_EQ(result.exit_status, 0) << program;
        EXPECT_EQ(result.errors, "") << program;
        EXPECT_EQ(result.output, expected) << program;
    }
    // Cut in the middle of a request: nothing more is printed, and the exit is clean.
    test_support::PipeResult cut = test_support::run_piped(BIN_DIR "/portpoll", "2 4 1");
    EXPECT_EQ(cut.exit_status, 0);
    EXPECT_EQ(cut.output, M + PQ + PORT + PRIO);
}

TEST(Pipes, EveryPromptIsShownBeforeTheProgramWaits) {
    test_support::PipeDriver codepoll(BIN_DIR "/codepoll");
    for (auto [answer, prompt] : {std::pair{"", M},
                                  {"2\n", CQ},
                                  {"1\n", CODE},
                                  {"12\n", PROD},
                                  {"bullone\n", INFO},
                                  {"M8\n", ORIG},
                                  {"Bari\n", M},
                                  // the poll prints nothing: its menu ends like the last one
                                  {"3\n1\n", M + "n:\n" + code_line(12, "bullone", "M8") + M}}) {
        codepoll.send(answer);
        EXPECT_EQ(codepoll.read_until(prompt), prompt);
    }
    codepoll.send("0\n");
    std::string rest;
    EXPECT_EQ(codepoll.finish(&rest), 0);
    EXPECT_EQ(rest, END);

    test_support::PipeDriver portpoll(BIN_DIR "/portpoll");
    for (auto [answer, prompt] : {std::pair{"", M}, {"1\n", LIST}, {"10\n", BAD + M}}) {
        portpoll.send(answer);
        EXPECT_EQ(portpoll.read_until(prompt), prompt);
    }
    portpoll.close_input();
    EXPECT_EQ(portpoll.finish(&rest), 0);
    EXPECT_EQ(rest, "");
}

}  // namespace
