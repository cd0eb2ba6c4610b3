// The real proctree and procstack executables driven through pipes, as a
// script or a user at a terminal would drive them.
#include <gtest/gtest.h>

#include <string>

#include "pipe_session.h"
#include "procdispatch.h"
#include "shared_texts.h"
#include "transcript.h"

using namespace test_support::texts;

namespace {

// Must stay above PROGRAMS: objects at namespace scope in one file are initialised in order of
// definition, and the paths there are built from it.
const std::string BIN = BIN_DIR;

// `run` supplies the expected bytes; `first_menu_line` catches a row whose path and function both
// belong to the other program, which comparing outputs alone would pass.
struct Program {
    std::string path;
    common::RunFunction run;
    std::string first_menu_line;
};

// Keep procstack second: the last test picks it by index and expects its menu.
const Program PROGRAMS[] = {
    {BIN + "/proctree", procdispatch::run_proctree, "1- VISUALIZZA ALBERO."},
    {BIN + "/procstack", procdispatch::run_procstack, "1- VISUALIZZA PILA."},
};

TEST(DispatchPipe, ScriptedSessionGivesTheSameBytesAsInProcessAndNothingElse) {
    // In the second input, 12 returns to the menu; 10 and x are refused as destinations, then y,
    // the long word and ok as selections. So 4 becomes the selection, 1 the text, and 0 exits
    // before the trailing words.
    const std::string inputs[] = {
        "3 2 4 5 P1\n3 2 4 7 P2\n3 1 4 -1 P3\n5\n4\n1\n2\n6\n9\nx\n0\n",
        "3 12\n3 0 10 x 1 y ABCDEFGHIJKLMNOPQRSTU ok\n4 1 0 trailing ignored",
    };
    for (const Program& p : PROGRAMS) {
        for (const std::string& input : inputs) {
            test_support::PipeResult result = test_support::run_piped(p.path, input);
            EXPECT_EQ(result.output, test_support::run_dialogue(p.run, input)) << p.path;
            EXPECT_NE(result.output.find(p.first_menu_line), std::string::npos) << p.path;
            EXPECT_EQ(result.errors, "") << p.path;
            EXPECT_EQ(result.exit_status, 0) << p.path;
        }
    }
}

TEST(DispatchPipe, EndOfInputInTheMiddleEndsQuietlyWithStatusZero) {
    for (const Program& p : PROGRAMS) {
        // Input runs out at the menu, queue, selection and data prompts in turn.
        for (const char* input : {"", "3", "3 4 1", "3 4 1 2"}) {
            test_support::PipeResult result = test_support::run_piped(p.path, input);
            EXPECT_EQ(result.exit_status, 0) << p.path << ": " << input;
            EXPECT_EQ(result.errors, "") << p.path << ": " << input;
            EXPECT_EQ(result.output, test_support::run_dialogue(p.run, input))
                << p.path << ": " << input;
        }
    }
}

TEST(DispatchPipe, EveryPromptIsSeenBeforeTheProgramWaits) {
    const std::string menu(procdispatch::PROCSTACK_MENU);
    // Queue 6 is even, so the dispatched request reaches the stack. Command 4 prints nothing
    // itself, hence the menu directly before PILA.
    const test_support::Step steps[] = {
        {menu, "3\n"},
        {"inserisci numero coda da 0 a 9:", "6\n"},
        {"inserisci destinazione:", "11\n"},
        {NOT_A_NUMBER + "inserisci destinazione:", "3\n"},
        {"inserisci selezione:", "8\n"},
        {"inserisci dati:", "lavoro\n"},
        {menu, "4\n1\n"},
        {menu + "PILA :\n\tSelezione=8\tDati=lavoro \n" + menu, "0\n"},
        {CLOSING, ""},
    };
    test_support::expect_steps(PROGRAMS[1].path, steps);
}

}  // namespace
