// Whole proctree and procstack dialogues run in-process: typed input in, the
// exact bytes out. Both programs answer every shared command alike; they
// differ only in choice 1 and the first menu line.
#include <gtest/gtest.h>

#include <string>

#include "dispatcher.h"

namespace {

const std::string TREE_MENU =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA ALBERO.\n\t\t2- VISUALIZZA LISTA DOPPIAMENTE COC.\n\t\t3- "
    "INCODA GENERICA.\n\t\t4- PROCESSI A B D \n\t\t5- VISUALIZZA CODE IN.\n\t\t6- VISUALIZZA CODE "
    "OUT.\n\t\t0- EXIT.";
const std::string STACK_MENU =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA PILA.\n\t\t2- VISUALIZZA LISTA DOPPIAMENTE COC.\n\t\t3- "
    "INCODA GENERICA.\n\t\t4- PROCESSI A B D \n\t\t5- VISUALIZZA CODE IN.\n\t\t6- VISUALIZZA CODE "
    "OUT.\n\t\t0- EXIT.";
const std::string END = "END COMPUTATION\n";
const std::string MENU_ERROR = "ERROR NUMERO ERRATO";

const std::string QUEUE_PROMPT = "inserisci numero coda da 0 a 9:";
const std::string DESTINATION_PROMPT = "inserisci destinazione:";
const std::string SELECTION_PROMPT = "inserisci selezione:";
const std::string DATA_PROMPT = "inserisci dati:";
const std::string ENTER = QUEUE_PROMPT + DESTINATION_PROMPT + SELECTION_PROMPT + DATA_PROMPT;
const std::string NOT_A_NUMBER = " numero errato\n";

struct Program {
    const char* name;
    void (*run)(common::Console&);
    std::string menu;
    std::string empty_choice_1;
};

const Program PROGRAMS[] = {
    {"proctree", procdispatch::run_proctree, TREE_MENU, "ERRORE ALBERO VUOTO\n"},
    {"procstack", procdispatch::run_procstack, STACK_MENU, "ERRORE PILA VUOTA\n"},
};

std::string run(const Program& program, const std::string& input) {
    common::Console console(input);
    program.run(console);
    return console.output();
}

// The menu shown `count` times, as the dialogue shows it before each choice.
std::string menus(const Program& program, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += program.menu;
    return result;
}

TEST(Dialogue, NothingEnteredYetEveryPrintIsEmptyOrSilent) {
    for (const Program& p : PROGRAMS) {
        const std::string M = p.menu;
        EXPECT_EQ(run(p, "1 2 4 5 6 1 2 0"), M + p.empty_choice_1 + M + "ERRORE LISTA VUOTA\n" + M +
                                                 M + M + M + p.empty_choice_1 + M +
                                                 "ERRORE LISTA VUOTA\n" + M + END)
            << p.name;
    }
}

TEST(Dialogue, MenuChoicesThatNameNoCommandAreAnsweredAndTheMenuShownAgain) {
    for (const Program& p : PROGRAMS) {
        const std::string M = p.menu;
        EXPECT_EQ(run(p, "7 -1 x 2147483648 1.5 0"), M + MENU_ERROR + M + MENU_ERROR + M +
                                                         MENU_ERROR + M + MENU_ERROR + M +
                                                         MENU_ERROR + M + END)
            << p.name;
    }
}

// Seven requests on queues 0, 1, 2, 4 and 7; then one more after the first dispatch.
const std::string REQUESTS_INPUT =
    "3 7 2 5 alfa\n"
    "3 2 2 9 beta\n"
    "3 2 0 5 gamma\n"
    "3 7 0 -3 delta\n"
    "3 0 9 5 eps\xE8\n"
    "3 1 2 2147483647 max\n"
    "3 4 2 -2147483648 min\n";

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

TEST(Dialogue, RequestsWaitAreDispatchedInPassesAndShowEverywhere) {
    // Even queues fed 5 (eps), 9 (beta), min, then 5 again (gamma).
    const std::string tree =
        "ALBERO :\n\tSelezione=9 \tDati =beta \n\tSelezione=5 \tDati =eps\xE8 \n"
        "\tSelezione=-2147483648 \tDati =min \n";
    const std::string stack =
        "PILA :\n\tSelezione=5\tDati=gamma \n\tSelezione=-2147483648\tDati=min \n"
        "\tSelezione=9\tDati=beta \n\tSelezione=5\tDati=eps\xE8 \n";
    const std::string choice_1[] = {tree, stack};
    const std::string input = REQUESTS_INPUT + "5 4 5 6 1 2\n3 1 0 5 zeta\n4 4 1 2 6 0\n";
    for (int i = 0; i < 2; ++i) {
        const Program& p = PROGRAMS[i];
        const std::string M = p.menu;
        EXPECT_EQ(run(p, input), menus(p, 1) + ENTER + M + ENTER + M + ENTER + M + ENTER + M +
                                     ENTER + M + ENTER + M + ENTER + M + WAITING + M + M + M +
                                     DELIVERED + M + choice_1[i] + M + LIST + M + ENTER + M + M +
                                     M + choice_1[i] + M + LIST_LATER + M + DELIVERED_LATER + M +
                                     END)
            << p.name;
    }
}

TEST(Dialogue, RequestDialogueAnswersEveryBadValueAndKeepsWhatWasTyped) {
    struct Case {
        const char* name;
        std::string input;     // one choice 3, then choice 5 and 0
        std::string dialogue;  // what choice 3 prints
        std::string waiting;   // what choice 5 prints afterwards
    };
    const std::string nineteen(19, 'd');
    const Case cases[] = {
        {"queue number above 9", "3 10", QUEUE_PROMPT + " numero errato", ""},
        {"queue number below 0", "3 -1", QUEUE_PROMPT + " numero errato", ""},
        {"queue number no number", "3 x 1e1 3 4 5 w",
         QUEUE_PROMPT + NOT_A_NUMBER + QUEUE_PROMPT + NOT_A_NUMBER + QUEUE_PROMPT +
             DESTINATION_PROMPT + SELECTION_PROMPT + DATA_PROMPT,
         "\nCoda Num : 3\nSelezione=5 \tDati=w \tDestinazione=4 \n"},
        {"destination outside 0 to 9 or no number", "3 9 10 -1 x 9 7 w",
         QUEUE_PROMPT + DESTINATION_PROMPT + NOT_A_NUMBER + DESTINATION_PROMPT + NOT_A_NUMBER +
             DESTINATION_PROMPT + NOT_A_NUMBER + DESTINATION_PROMPT + SELECTION_PROMPT +
             DATA_PROMPT,
         "\nCoda Num : 9\nSelezione=7 \tDati=w \tDestinazione=9 \n"},
        {"selection no number", "3 0 0 2147483648 +12 w",
         QUEUE_PROMPT + DESTINATION_PROMPT + SELECTION_PROMPT + NOT_A_NUMBER + SELECTION_PROMPT +
             DATA_PROMPT,
         "\nCoda Num : 0\nSelezione=12 \tDati=w \tDestinazione=0 \n"},
        {"data one byte too long, then exactly full", "3 0 1 2 " + nineteen + "d " + nineteen,
         QUEUE_PROMPT + DESTINATION_PROMPT + SELECTION_PROMPT + DATA_PROMPT +
             " parola troppo lunga (massimo 19 caratteri)\n" + DATA_PROMPT,
         "\nCoda Num : 0\nSelezione=2 \tDati=" + nineteen + " \tDestinazione=1 \n"},
        {"data that looks like a number", "3 0 1 2 -5", ENTER,
         "\nCoda Num : 0\nSelezione=2 \tDati=-5 \tDestinazione=1 \n"},
    };
    for (const Program& p : PROGRAMS) {
        for (const Case& c : cases) {
            const std::string M = p.menu;
            EXPECT_EQ(run(p, c.input + " 5 0"), M + c.dialogue + M + c.waiting + M + END)
                << p.name << ": " << c.name;
        }
    }
}

TEST(Dialogue, EndOfInputAtAnyPromptEndsAtOnceSayingNothingMore) {
    struct Case {
        const char* input;
        std::string after_menu;  // everything printed after the first menu
    };
    const Case cases[] = {
        {"", ""},
        {"3", QUEUE_PROMPT},
        {"3 x", QUEUE_PROMPT + NOT_A_NUMBER + QUEUE_PROMPT},
        {"3 1", QUEUE_PROMPT + DESTINATION_PROMPT},
        {"3 1 12", QUEUE_PROMPT + DESTINATION_PROMPT + NOT_A_NUMBER + DESTINATION_PROMPT},
        {"3 1 2", QUEUE_PROMPT + DESTINATION_PROMPT + SELECTION_PROMPT},
        {"3 1 2 3", ENTER},
        {"3 1 2 3 ABCDEFGHIJKLMNOPQRST",
         ENTER + " parola troppo lunga (massimo 19 caratteri)\n" + DATA_PROMPT},
    };
    for (const Program& p : PROGRAMS) {
        for (const Case& c : cases) {
            EXPECT_EQ(run(p, c.input), p.menu + c.after_menu) << p.name << ": " << c.input;
        }
    }
}

TEST(Dialogue, ProctreeKeepsTheFirstTextOfAKeyWhileBothRequestsAreDelivered) {
    const Program& p = PROGRAMS[0];
    const std::string M = p.menu;
    EXPECT_EQ(run(p, "3 0 3 5 first 3 2 3 5 second 3 4 6 5 third 4 1 6 0"),
              M + ENTER + M + ENTER + M + ENTER + M + M +
                  "ALBERO :\n\tSelezione=5 \tDati =first \n" + M +
                  "\nCoda Num : 3\nSelezione=5\tDati=first \nSelezione=5\tDati=second \n"
                  "\nCoda Num : 6\nSelezione=5\tDati=third \n" +
                  M + END);
}

}  // namespace
