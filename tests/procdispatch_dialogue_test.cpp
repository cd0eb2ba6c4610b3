// Whole proctree and procstack dialogues run in-process: typed input in, the
// exact bytes out. Both programs answer every shared command alike; they
// differ only in choice 1 and the first menu line, so most rows are written
// once and run on both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "procdispatch.h"
#include "shared_texts.h"
#include "transcript.h"

namespace {

using test_support::Transcript;
using namespace test_support::texts;

const std::string TREE_MENU =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA ALBERO.\n\t\t2- VISUALIZZA LISTA DOPPIAMENTE COC.\n\t\t3- "
    "INCODA GENERICA.\n\t\t4- PROCESSI A B D \n\t\t5- VISUALIZZA CODE IN.\n\t\t6- VISUALIZZA CODE "
    "OUT.\n\t\t0- EXIT.";
const std::string STACK_MENU =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA PILA.\n\t\t2- VISUALIZZA LISTA DOPPIAMENTE COC.\n\t\t3- "
    "INCODA GENERICA.\n\t\t4- PROCESSI A B D \n\t\t5- VISUALIZZA CODE IN.\n\t\t6- VISUALIZZA CODE "
    "OUT.\n\t\t0- EXIT.";

const std::string QUEUE_PROMPT = "inserisci numero coda da 0 a 9:";
const std::string DESTINATION_PROMPT = "inserisci destinazione:";
const std::string SELECTION_PROMPT = "inserisci selezione:";
const std::string DATA_PROMPT = "inserisci dati:";
const std::string ENTER = QUEUE_PROMPT + DESTINATION_PROMPT + SELECTION_PROMPT + DATA_PROMPT;
const std::string EMPTY_LIST = "ERRORE LISTA VUOTA\n";

struct Program {
    const char* name;
    common::RunFunction run;
    std::string menu;
    std::string empty_choice_1;
    std::string dispatched_choice_1;  // choice 1 after the requests of REQUESTS_INPUT
};

// Seven requests on queues 0, 1, 2, 4 and 7; then one more after the first dispatch.
const std::string REQUESTS_INPUT =
    "3 7 2 5 alfa\n"
    "3 2 2 9 beta\n"
    "3 2 0 5 gamma\n"
    "3 7 0 -3 delta\n"
    "3 0 9 5 eps\xE8\n"
    "3 1 2 2147483647 max\n"
    "3 4 2 -2147483648 min\n";

const Program PROGRAMS[] = {
    // Even queues fed 5 (eps), 9 (beta), min, then 5 again (gamma): the tree
    // keeps the first text of key 5, the stack every request, newest on top.
    {"proctree", procdispatch::run_proctree, TREE_MENU, "ERRORE ALBERO VUOTO\n",
     "ALBERO :\n\tSelezione=9 \tDati =beta \n\tSelezione=5 \tDati =eps\xE8 \n"
     "\tSelezione=-2147483648 \tDati =min \n"},
    {"procstack", procdispatch::run_procstack, STACK_MENU, "ERRORE PILA VUOTA\n",
     "PILA :\n\tSelezione=5\tDati=gamma \n\tSelezione=-2147483648\tDati=min \n"
     "\tSelezione=9\tDati=beta \n\tSelezione=5\tDati=eps\xE8 \n"},
};

const std::string WAITING =
    "\nCoda Num : 0\nSelezione=5 \tDati=eps\xE8 \tDestinazione=9 \n"
    "\nCoda Num : 1\nSelezione=2147483647 \tDati=max \tDestinazione=2 \n"
    "\nCoda Num : 2\nSelezione=9 \tDati=beta \tDestinazione=2 \n"
    "Selezione=5 \tDati=gamma \tDestinazione=0 \n"
    "\nCoda Num : 4\nSelezione=-2147483648 \tDati=min \tDestinazione=2 \n"
    "\nCoda Num : 7\nSelezione=5 \tDati=alfa \tDestinazione=2 \n"
    "Selezione=-3 \tDati=delta \tDestinazione=0 \n";

// First pass: queues 0, 1, 2, 4, 7; second pass: queues 2, 7.
const std::string DELIVERED =
    "\nCoda Num : 0\nSelezione=5\tDati=gamma \nSelezione=-3\tDati=delta \n"
    "\nCoda Num : 2\nSelezione=2147483647\tDati=max \nSelezione=9\tDati=beta \n"
    "Selezione=-2147483648\tDati=min \nSelezione=5\tDati=alfa \n"
    "\nCoda Num : 9\nSelezione=5\tDati=eps\xE8 \n";

const std::string LIST =
    "LISTA :\n\tSelezione=-3\tDati=delta \n\tSelezione=5\tDati=alfa \n"
    "\tSelezione=2147483647\tDati=max \n";

// After the later request (queue 1, destination 0, key 5, "zeta").
const std::string LIST_LATER =
    "LISTA :\n\tSelezione=-3\tDati=delta \n\tSelezione=5\tDati=alfa \n"
    "\tSelezione=5\tDati=zeta \n\tSelezione=2147483647\tDati=max \n";
const std::string DELIVERED_LATER =
    "\nCoda Num : 0\nSelezione=5\tDati=gamma \nSelezione=-3\tDati=delta \n"
    "Selezione=5\tDati=zeta \n"
    "\nCoda Num : 2\nSelezione=2147483647\tDati=max \nSelezione=9\tDati=beta \n"
    "Selezione=-2147483648\tDati=min \nSelezione=5\tDati=alfa \n"
    "\nCoda Num : 9\nSelezione=5\tDati=eps\xE8 \n";

// The rows both programs answer alike but for their menu and choice 1.
std::vector<Transcript> shared_rows(const Program& p) {
    const std::string& M = p.menu;
    const std::string nineteen(19, 'd');
    // A request dialogue, then choice 5 and 0: the row's input is the
    // dialogue's, `waiting` what choice 5 prints afterwards.
    auto request = [&](const char* id, const std::string& input, const std::string& dialogue,
                       const std::string& waiting) {
        return Transcript{id, input + " 5 0", M + dialogue + M + waiting + M + CLOSING};
    };
    return {
        {"t1", "1 2 4 5 6 1 2 0",
         M + p.empty_choice_1 + M + EMPTY_LIST + M + M + M + M + p.empty_choice_1 + M + EMPTY_LIST +
             M + CLOSING},
        {"t2", "7 -1 x 2147483648 1.5 0",
         M + MENU_ERROR + M + MENU_ERROR + M + MENU_ERROR + M + MENU_ERROR + M + MENU_ERROR + M +
             CLOSING},
        {"t3", REQUESTS_INPUT + "5 4 5 6 1 2\n3 1 0 5 zeta\n4 4 1 2 6 0\n",
         M + ENTER + M + ENTER + M + ENTER + M + ENTER + M + ENTER + M + ENTER + M + ENTER + M +
             WAITING + M + M + M + DELIVERED + M + p.dispatched_choice_1 + M + LIST + M + ENTER +
             M + M + M + p.dispatched_choice_1 + M + LIST_LATER + M + DELIVERED_LATER + M +
             CLOSING},
        // Queue numbers: just past either end of 0 to 9 goes back to the menu.
        request("t4", "3 10", QUEUE_PROMPT + OUT_OF_RANGE, ""),
        request("t5", "3 -1", QUEUE_PROMPT + OUT_OF_RANGE, ""),
        request("t6", "3 x 1e1 3 4 5 w",
                QUEUE_PROMPT + NOT_A_NUMBER + QUEUE_PROMPT + NOT_A_NUMBER + ENTER,
                "\nCoda Num : 3\nSelezione=5 \tDati=w \tDestinazione=4 \n"),
        // Destinations: just past either end of 0 to 9, or no number, asked again.
        request("t7", "3 9 10 -1 x 9 7 w",
                QUEUE_PROMPT + DESTINATION_PROMPT + NOT_A_NUMBER + DESTINATION_PROMPT +
                    NOT_A_NUMBER + DESTINATION_PROMPT + NOT_A_NUMBER + DESTINATION_PROMPT +
                    SELECTION_PROMPT + DATA_PROMPT,
                "\nCoda Num : 9\nSelezione=7 \tDati=w \tDestinazione=9 \n"),
        request("t8", "3 0 0 2147483648 +12 w",
                QUEUE_PROMPT + DESTINATION_PROMPT + SELECTION_PROMPT + NOT_A_NUMBER +
                    SELECTION_PROMPT + DATA_PROMPT,
                "\nCoda Num : 0\nSelezione=12 \tDati=w \tDestinazione=0 \n"),
        request("t9", "3 0 1 2 " + nineteen + "d " + nineteen, ENTER + too_long(19) + DATA_PROMPT,
                "\nCoda Num : 0\nSelezione=2 \tDati=" + nineteen + " \tDestinazione=1 \n"),
        request("t10", "3 0 1 2 -5", ENTER,
                "\nCoda Num : 0\nSelezione=2 \tDati=-5 \tDestinazione=1 \n"),
        // Both ends of 0 to 9 accepted, for the queue and the destination alike.
        {"t11", "3 0 -1 0 1 a 3 9 10 9 2 b 4 6 0",
         M + QUEUE_PROMPT + DESTINATION_PROMPT + NOT_A_NUMBER + ENTER.substr(QUEUE_PROMPT.size()) +
             M + QUEUE_PROMPT + DESTINATION_PROMPT + NOT_A_NUMBER +
             ENTER.substr(QUEUE_PROMPT.size()) + M + M +
             "\nCoda Num : 0\nSelezione=1\tDati=a \n\nCoda Num : 9\nSelezione=2\tDati=b \n" + M +
             CLOSING},
        // The end of input at any prompt ends at once, saying nothing more.
        {"t12", "", M},
        {"t13", "3", M + QUEUE_PROMPT},
        {"t14", "3 x", M + QUEUE_PROMPT + NOT_A_NUMBER + QUEUE_PROMPT},
        {"t15", "3 1", M + QUEUE_PROMPT + DESTINATION_PROMPT},
        {"t16", "3 1 12",
         M + QUEUE_PROMPT + DESTINATION_PROMPT + NOT_A_NUMBER + DESTINATION_PROMPT},
        {"t17", "3 1 2", M + QUEUE_PROMPT + DESTINATION_PROMPT + SELECTION_PROMPT},
        {"t18", "3 1 2 3", M + ENTER},
        {"t19", "3 1 2 3 ABCDEFGHIJKLMNOPQRST", M + ENTER + too_long(19) + DATA_PROMPT},
    };
}

TEST(Dialogue, BothProgramsAnswerTheSharedCommandsAlike) {
    for (const Program& p : PROGRAMS) {
        SCOPED_TRACE(p.name);
        test_support::expect_transcripts(p.run, shared_rows(p));
    }
}

TEST(Dialogue, ProctreeKeepsTheFirstTextOfAKeyWhileBothRequestsAreDelivered) {
    const std::string& M = TREE_MENU;
    const Transcript rows[] = {
        {"t20", "3 0 3 5 first 3 2 3 5 second 3 4 6 5 third 4 1 6 0",
         M + ENTER + M + ENTER + M + ENTER + M + M + "ALBERO :\n\tSelezione=5 \tDati =first \n" +
             M +
             "\nCoda Num : 3\nSelezione=5\tDati=first \nSelezione=5\tDati=second \n"
             "\nCoda Num : 6\nSelezione=5\tDati=third \n" +
             M + CLOSING},
    };
    test_support::expect_transcripts(procdispatch::run_proctree, rows);
}

TEST(Dialogue, EndOfInputAfterAnyTokenEndsQuietly) {
    // Every prompt, each refusal, a dispatch and every print.
    const std::string session =
        "x 9 3 x -1 3 10 3 2 x 10 4 x 7 TOOLONGTOOLONGTOOLONG ok 3 1 4 2 odd 5 4 1 2 5 6 0";
    for (const Program& p : PROGRAMS) {
        SCOPED_TRACE(p.name);
        test_support::expect_quiet_end_after_every_token(p.run, session, CLOSING);
    }
}

}  // namespace
