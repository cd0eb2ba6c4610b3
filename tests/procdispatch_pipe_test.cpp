// The real proctree and procstack executables driven through pipes, as a
// script or a user at a terminal would drive them.
#include <gtest/gtest.h>

#include <string>

#include "dispatcher.h"
#include "pipe_session.h"

namespace {

const std::string BIN = BIN_DIR;

struct Program {
    std::string path;
    void (*run)(common::Console&);
    std::string first_menu_line;
};

const Program PROGRAMS[] = {
    {BIN + "/proctree", procdispatch::run_proctree, "1- VISUALIZZA ALBERO."},
    {BIN + "/procstack", procdispatch::run_procstack, "1- VISUALIZZA PILA."},
};

std::string in_process(const Program& program, const std::string& input) {
    common::Console console(input);
    program.run(console);
    return console.output();
}

TEST(DispatchPipe, ScriptedSessionGivesTheSameBytesAsInProcessAndNothingElse) {
    const std::string inputs[] = {
        "3 2 4 5 P1\n3 2 4 7 P2\n3 1 4 -1 P3\n5\n4\n1\n2\n6\n9\nx\n0\n",
        "3 12\n3 0 10 x 1 y ABCDEFGHIJKLMNOPQRSTU ok\n4 1 0 trailing ignored",
    };
    for (const Program& p : PROGRAMS) {
        for (const std::string& input : inputs) {
            test_support::PipeResult result = test_support::run_piped(p.path, input);
            EXPECT_EQ(result.output, in_process(p, input)) << p.path;
            EXPECT_NE(result.output.find(p.first_menu_line), std::string::npos) << p.path;
            EXPECT_EQ(result.errors, "") << p.path;
            EXPECT_EQ(result.exit_status, 0) << p.path;
        }
    }
}

TEST(DispatchPipe, EndOfInputInTheMiddleEndsQuietlyWithStatusZero) {
    for (const Program& p : PROGRAMS) {
        for (const char* input : {"", "3", "3 4 1", "3 4 1 2"}) {
            test_support::PipeResult result = test_support::run_piped(p.path, input);
            EXPECT_EQ(result.exit_status, 0) << p.path << ": " << input;
            EXPECT_EQ(result.errors, "") << p.path << ": " << input;
            EXPECT_EQ(result.output, in_process(p, input)) << p.path << ": " << input;
        }
    }
}

TEST(DispatchPipe, EveryPromptIsSeenBeforeTheProgramWaits) {
    const Program& p = PROGRAMS[1];
    test_support::PipeDriver driver(p.path);
    const std::string menu_end = "\n\t\t0- EXIT.";
    EXPECT_NE(driver.read_until(menu_end).find(p.first_menu_line), std::string::npos);
    driver.send("3\n");
    EXPECT_EQ(driver.read_until("da 0 a 9:"), "inserisci numero coda da 0 a 9:");
    driver.send("6\n");
    EXPECT_EQ(driver.read_until("destinazione:"), "inserisci destinazione:");
    driver.send("11\n");
    EXPECT_EQ(driver.read_until("errato\ninserisci destinazione:"),
              " numero errato\ninserisci destinazione:");
    driver.send("3\n");
    EXPECT_EQ(driver.read_until("selezione:"), "inserisci selezione:");
    driver.send("8\n");
    EXPECT_EQ(driver.read_until("dati:"), "inserisci dati:");
    driver.send("lavoro\n");
    EXPECT_NE(driver.read_until(menu_end), "");
    driver.send("4\n1\n");
    const std::string menu(procdispatch::PROCSTACK_MENU.menu);
    const std::string stack = "PILA :\n\tSelezione=8\tDati=lavoro \n" + menu;
    EXPECT_EQ(driver.read_until(stack), menu + stack);
    driver.send("0\n");
    std::string rest;
    EXPECT_EQ(driver.finish(&rest), 0);
    EXPECT_EQ(rest.substr(rest.size() - 16), "END COMPUTATION\n");
}

}  // namespace
