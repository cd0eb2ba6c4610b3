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

TEST(LearnbridgePipe, ScriptedSessionGivesExactBytes) {
    test_support::PipeResult result = test_support::run_piped(PROGRAM, "2 0 A A \xE8 3 1 5 0\n");
    EXPECT_EQ(result.output, M + Q + M + "\n 0" + M + "\tUtente=A \tPorta associata =0 \n" + M +
                                 "\nCoda Num : 0\tSource=A \tDestination=A \tInfo=\xE8\n" + M +
                                 "END COMPUTATION\n");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exit_status, 0);
}

TEST(LearnbridgePipe, EndOfInputMidCommandEndsQuietly) {
    test_support::PipeResult result = test_support::run_piped(PROGRAM, "2 3 src");
    EXPECT_EQ(result.output, M + "inserisci numero coda da 0 a 9:inserisci source:"
                                 "inserisci destinazione:");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exit_status, 0);
}

TEST(LearnbridgePipe, EachPromptIsShownBeforeTheProgramWaits) {
    test_support::PipeDriver driver(PROGRAM);
    EXPECT_EQ(driver.read_until(M), M);
    driver.send("2\n");
    EXPECT_EQ(driver.read_until("da 0 a 9:"), "inserisci numero coda da 0 a 9:");
    driver.send("4\n");
    EXPECT_EQ(driver.read_until("source:"), "inserisci source:");
    driver.send("A B c\n3\n");
    EXPECT_EQ(driver.read_until("\n -1" + M),
              "inserisci destinazione:inserisci informazione:" + M + "\n -1" + M);
    driver.send("0\n");
    std::string rest;
    EXPECT_EQ(driver.finish(&rest), 0);
    EXPECT_EQ(rest, "END COMPUTATION\n");
}

}  // namespace
