// learnbridge run as a real program on pipes.
#include <gtest/gtest.h>

#include <string>

#include "pipe_session.h"

namespace {

const std::string PROGRAM = std::string(BIN_DIR) + "/learnbridge";
const std::string M =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA ALBERO.\n\t\t2- INCODA GENERICA.\n\t\t3- BRIDGE "
    "\n\t\t4- VISUALIZZA CODE IN.\n\t\t5- VISUALIZZA CODE OUT.\n\t\t0- EXIT.";
const std::string Q =
    "inserisci numero coda da 0 a 9:inserisci source:inserisci destinazione:"
    "inserisci informazione:";

// The \xE8 byte must come out unchanged, so text outside ASCII crosses the pipes as a plain byte.
TEST(LearnbridgePipe, ScriptedSessionGivesExactBytes) {
    test_support::PipeResult result = test_support::run_piped(PROGRAM, "2 0 A A \xE8 3 1 5 0\n");
    // Traced by command: 2 queues A to A on port 0, 3 learns A on port 0 and so prints 0 as the
    // port found, 1 lists that entry, 5 shows the frame on output queue 0, and 0 closes.
    EXPECT_EQ(result.output, M + Q + M + "\n 0" + M + "\tUtente=A \tPorta associata =0 \n" + M +
                                 "\nCoda Num : 0\tSource=A \tDestination=A \tInfo=\xE8\n" + M +
                                 "END COMPUTATION\n");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exit_status, 0);
}

TEST(LearnbridgePipe, EndOfInputMidCommandEndsQuietly) {
    test_support::PipeResult result = test_support::run_piped(PROGRAM, "2 3 src");
    // The last word, src, has no newline after it yet still counts, since the destination prompt
    // follows. Then the input runs out and the closing line is not printed.
    EXPECT_EQ(result.output, M + "inserisci numero coda da 0 a 9:inserisci source:"
                                 "inserisci destinazione:");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exit_status, 0);
}

TEST(LearnbridgePipe, EachPromptIsShownBeforeTheProgramWaits) {
    // Each step pairs the text to wait for with the input typed next. B was never learned, so the
    // bridge answers -1 before the menu returns.
    const test_support::Step steps[] = {
        {M, "2\n"},
        {"inserisci numero coda da 0 a 9:", "4\n"},
        {"inserisci source:", "A\n"},
        {"inserisci destinazione:", "B\n"},
        {"inserisci informazione:", "c\n"},
        {M, "3\n"},
        {"\n -1" + M, "0\n"},
        {"END COMPUTATION\n", ""},
    };
    test_support::expect_steps(PROGRAM, steps);
}

}  // namespace
