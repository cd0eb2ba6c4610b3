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
// Built from DESTINATIONS, so it must stay below it: strings at namespace scope in one file are
// initialised in the order they are defined.
const std::string STARTUP =
    "\ninserisci sorgente 0 :\n" + DESTINATIONS + "\ninserisci sorgente 1 :\n" + DESTINATIONS;
// The prompts of a message whose answers are all accepted the first time; a refused answer would
// repeat its prompt.
const std::string ENQUEUE =
    "inserisci numero coda da 0 a 2:inserisci sorgente:inserisci destinazione:inserisci "
    "informazione:";

TEST(MsgsendPipe, ScriptedSessionGivesExactBytesAndNothingOnStandardError) {
    // Bari is row 1 and its message waits in queue 2, so it is sent to b2 and the typed
    // destination x does not appear. Only Bari's counter rises to 1, and the choice 9 gives the
    // error text and the menu again.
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
    // The inputs stop before the first word, part way through the start-up table, and inside a
    // queueing command after its source.
    for (const char* input : {"", "Roma r0", "Roma r0 r1 r2 Bari b0 b1 b2 2 1 Bari"}) {
        test_support::PipeResult result = test_support::run_piped(PROGRAM, input);
        EXPECT_EQ(result.exit_status, 0) << input;
        EXPECT_EQ(result.errors, "") << input;
        // The closing text belongs to choice 0, which none of these inputs reaches, so finding it
        // would mean that end of input was taken for a normal exit.
        EXPECT_EQ(result.output.find("END COMPUTATION"), std::string::npos) << input;
    }
}

TEST(MsgsendPipe, EveryPromptIsSeenBeforeTheProgramWaits) {
    // Each prompt ends differently from the output before it, so that no step
    // is taken as shown before the program has written it.
    const test_support::Step steps[] = {
        {"\ninserisci sorgente 0 :\n", "S\n"},
        {"inserisci destinazione: 0 ", "D\n"},
        {"inserisci destinazione: 1 ", "D\n"},
        {"inserisci destinazione: 2 ", "D\n"},
        {"\ninserisci sorgente 1 :\n", "S\n"},
        {"inserisci destinazione: 0 ", "D\n"},
        {"inserisci destinazione: 1 ", "D\n"},
        {"inserisci destinazione: 2 ", "D\n"},
        {MENU, "2\n"},
        {"inserisci numero coda da 0 a 2:", "1\n"},
        {"inserisci sorgente:", "T\n"},
        {" sorgente sconosciuta\ninserisci sorgente:", "S\n"},
        {"inserisci destinazione:", "X\n"},
        {"inserisci informazione:", "I\n"},
        {MENU, "4\n"},
        {"\nCoda Num : 1\tSorgente=S \tDestinazione=X \tInfo=I\n" + MENU, "0\n"},
        {"END COMPUTATION\n", ""},
    };
    test_support::expect_steps(PROGRAM, steps);
}

}  // namespace
