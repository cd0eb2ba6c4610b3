// The real msgsend executable driven through pipes, as a script or a user would.
#include <gtest/gtest.h>

#include <string>

#include "pipe_session.h"

namespace {

const std::string PROGRAM = std::string(BIN_DIR) + "/msgsend";
const std::string MENU =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA TABELLA .\n\t\t2- INCODA GENERICA.\n\t\t3- SEND "
    "\n\t\t4- VISUALIZZA CODE IN.\n\t\t0- EXIT.";
const std::string DESTINATIONS =
    "inserisci destinazione: 0 inserisci destinazione: 1 inserisci destinazione: 2 ";
const std::string STARTUP =
    "\ninserisci sorgente 0 :\n" + DESTINATIONS + "\ninserisci sorgente 1 :\n" + DESTINATIONS;
const std::string ENQUEUE =
    "inserisci numero coda da 0 a 2:inserisci sorgente:inserisci destinazione:inserisci "
    "informazione:";

TEST(MsgsendPipe, ScriptedSessionGivesExactBytesAndNothingOnStandardError) {
    test_support::PipeResult result = test_support::run_piped(
        PROGRAM, "Roma r0 r1 r2 Bari b0 b1 b2\n2 2 Bari x citt\xE0\n3\n1\n9\n0\n");
    EXPECT_EQ(result.output,
              STARTUP + MENU + ENQUEUE + MENU +
                  "\nsorgente : Bari\ndestinazione : b2\ninfo : citt\xE0\n" + MENU +
                  "\n sorgente 0: Roma\t conteggio : 0\n destinazioni: \t0-r0 \t1-r1 \t2-r2 "
                  "\n sorgente 1: Bari\t conteggio : 1\n destinazioni: \t0-b0 \t1-b1 \t2-b2 " +
                  MENU + "ERROR NUMERO ERRATO" + MENU + "END COMPUTATION\n");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exit_status, 0);
}

TEST(MsgsendPipe, EndOfInputInTheMiddleEndsQuietlyWithStatusZero) {
    for (const char* input : {"", "Roma r0", "Roma r0 r1 r2 Bari b0 b1 b2 2 1 Bari"}) {
        test_support::PipeResult result = test_support::run_piped(PROGRAM, input);
        EXPECT_EQ(result.exit_status, 0) << input;
        EXPECT_EQ(result.errors, "") << input;
        EXPECT_EQ(result.output.find("END COMPUTATION"), std::string::npos) << input;
    }
}

TEST(MsgsendPipe, EveryPromptIsSeenBeforeTheProgramWaits) {
    test_support::PipeDriver driver(PROGRAM);
    const std::string row_prompts[] = {"\ninserisci sorgente 0 :\n", "\ninserisci sorgente 1 :\n"};
    for (const std::string& source_prompt : row_prompts) {
        EXPECT_EQ(driver.read_until(source_prompt), source_prompt);
        driver.send("S\n");
        for (const char* prompt : {"inserisci destinazione: 0 ", "inserisci destinazione: 1 ",
                                   "inserisci destinazione: 2 "}) {
            EXPECT_EQ(driver.read_until(prompt), prompt);
            driver.send("D\n");
        }
    }
    EXPECT_EQ(driver.read_until(MENU), MENU);
    driver.send("2\n");
    EXPECT_EQ(driver.read_until("da 0 a 2:"), "inserisci numero coda da 0 a 2:");
    driver.send("1\n");
    EXPECT_EQ(driver.read_until("sorgente:"), "inserisci sorgente:");
    driver.send("T\n");
    // read_until waits for a suffix not yet seen, so each expected text ends uniquely.
    EXPECT_EQ(driver.read_until("sconosciuta\ninserisci sorgente:"),
              " sorgente sconosciuta\ninserisci sorgente:");
    driver.send("S\n");
    EXPECT_EQ(driver.read_until("destinazione:"), "inserisci destinazione:");
    driver.send("X\n");
    EXPECT_EQ(driver.read_until("informazione:"), "inserisci informazione:");
    driver.send("I\n");
    EXPECT_EQ(driver.read_until(MENU), MENU);
    driver.send("4\n");
    EXPECT_EQ(driver.read_until("Info=I\n" + MENU),
              "\nCoda Num : 1\tSorgente=S \tDestinazione=X \tInfo=I\n" + MENU);
    driver.send("0\n");
    std::string rest;
    EXPECT_EQ(driver.finish(&rest), 0);
    EXPECT_EQ(rest, "END COMPUTATION\n");
}

}  // namespace
