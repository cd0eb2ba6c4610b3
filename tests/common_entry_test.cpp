// The edges every program shares, tried on the real tollgate: the command
// line, a UTF-8 terminal, the last line at a terminal and a reader that goes away.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "pipe_session.h"
#include "terminal_session.h"

namespace {

const std::string PROGRAM = std::string(BIN_DIR) + "/tollgate";

class Entry : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access(PROGRAM.c_str(), X_OK) != 0) GTEST_SKIP() << "tollgate is not in this build";
    }
};

const std::string STARTUP = "2 5 10 3 7 27\n";
const std::string MENU_END = "\t\t0- EXIT.";

TEST_F(Entry, HelpVersionAndUnknownArguments) {
    struct Case {
        const char* id;
        std::vector<std::string> arguments;
        int status;
        const char* out_starts;  // standard output begins with this
        const char* err_starts;  // standard error begins with this
    };
    const Case cases[] = {
        {"a1", {"--help"}, 0, "Usage: tollgate [--echo | --help | --version]\n", ""},
        {"a2", {"--version"}, 0, "tollgate (switchsim) ", ""},
        {"a3", {"--bogus"}, 2, "", "tollgate: unknown argument '--bogus'\n\nUsage: tollgate"},
        {"a4", {"-"}, 2, "", "tollgate: unknown argument '-'\n"},
        {"a5", {"--echo", "extra"}, 2, "", "tollgate: unknown argument 'extra'\n"},
    };
    for (const Case& c : cases) {
        const test_support::PipeResult result =
            test_support::run_piped(PROGRAM, "0\n", c.arguments);
        EXPECT_EQ(result.exit_status, c.status) << c.id;
        EXPECT_TRUE(result.output.starts_with(c.out_starts)) << c.id << ": " << result.output;
        EXPECT_TRUE(result.errors.starts_with(c.err_starts)) << c.id << ": " << result.errors;
        if (c.status == 2) {
            EXPECT_EQ(result.output, "") << c.id;  // the menu never starts
        }
    }
    const std::string help = test_support::run_piped(PROGRAM, "", {"--help"}).output;
    for (const char* part : {"toll barrier", "standard input", "--echo", "README"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
}

TEST_F(Entry, EchoWritesEachTokenAfterItsPromptAndNothingElseChanges) {
    const std::string input = STARTUP + "2 1   AB123CD\nx\n0\n";
    const std::string plain = test_support::run_piped(PROGRAM, input).output;
    const test_support::PipeResult echoed = test_support::run_piped(PROGRAM, input, {"--echo"});
    EXPECT_EQ(echoed.exit_status, 0);
    // Each token and a newline, right after the prompt that asked for it.
    struct Echo {
        std::string after;
        std::string token;
    };
    const Echo echoes[] = {
        {"attuale  :\n", "2"}, {"barriera 0\n", "5"},  {"barriera 1\n", "10"}, {"ingresso:\n", "3"},
        {"barriera 3\n", "7"}, {"barriera 4\n", "27"}, {MENU_END, "2"},        {"da 0 a 2:", "1"},
        {"targa:", "AB123CD"}, {MENU_END, "x"},        {MENU_END, "0"},
    };
    std::string expected = plain;
    std::size_t from = 0;
    for (const Echo& e : echoes) {
        from = expected.find(e.after, from);
        ASSERT_NE(from, std::string::npos) << e.after;
        from += e.after.size();
        expected.insert(from, e.token + "\n");
        from += e.token.size() + 1;
    }
    EXPECT_EQ(echoed.output, expected);
}

TEST_F(Entry, AUtf8TerminalSeesAccentsAndTypesThemAsOneCharacter) {
    // Seven "À" fill the plate's seven characters; eight are too long; "€" has no Latin-1 byte.
    const std::string seven = "\xC3\x80\xC3\x80\xC3\x80\xC3\x80\xC3\x80\xC3\x80\xC3\x80";
    const std::string input = STARTUP + "1\n2 0 " + seven + "\xC3\x80\n\xE2\x82\xAC\n" + seven +
                              "\n3\n4\n5 " + seven + " 0\n6\n0\n";
    const test_support::TerminalResult utf8 =
        test_support::run_on_terminal(PROGRAM, input, {"LANG=C.UTF-8"});
    EXPECT_EQ(utf8.exit_status, 0);
    const std::string& out = utf8.output;
    EXPECT_NE(out.find("barriera \xC3\xA8 3 \n"), std::string::npos) << out;
    EXPECT_NE(out.find("inserire targa: parola troppo lunga (massimo 7 caratteri)\n"
                       "inserire targa: parola con caratteri non ammessi (solo Latin-1)\n"
                       "inserire targa:"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\tTarga=" + seven + " \tIngresso =2"), std::string::npos) << out;
    EXPECT_NE(out.find("La velocit\xC3\xA0 dell'utente"), std::string::npos) << out;
    EXPECT_NE(out.find("eccesso di velocit\xC3\xA0"), std::string::npos) << out;
    EXPECT_EQ(out.find_first_of("\xE0\xE8"), std::string::npos);  // no Latin-1 byte left

    // In the C locale the terminal gets the Latin-1 bytes, and so does a pipe in any locale.
    const std::string table = STARTUP + "1\n0\n";
    const std::string latin1 = "barriera \xE8 3 \n";
    EXPECT_NE(test_support::run_on_terminal(PROGRAM, table, {"LC_ALL=C"}).output.find(latin1),
              std::string::npos);
    setenv("LC_ALL", "C.UTF-8", 1);
    const std::string piped = test_support::run_piped(PROGRAM, table).output;
    unsetenv("LC_ALL");
    EXPECT_NE(piped.find(latin1), std::string::npos);
}

TEST_F(Entry, AtATerminalTheOutputEndsOnAFreshLine) {
    // End of input half-way through a prompt that has no newline.
    const std::string cut = STARTUP + "2\n";
    const test_support::TerminalResult terminal =
        test_support::run_on_terminal(PROGRAM, cut, {"LC_ALL=C"});
    EXPECT_TRUE(terminal.output.ends_with("inserisci numero coda da 0 a 2:\n")) << terminal.output;
    EXPECT_TRUE(test_support::run_on_terminal(PROGRAM, STARTUP + "0\n", {"LC_ALL=C"})
                    .output.ends_with(MENU_END + "END COMPUTATION\n"));
    // Never through a pipe.
    EXPECT_TRUE(test_support::run_piped(PROGRAM, cut).output.ends_with("da 0 a 2:"));
}

TEST_F(Entry, AReaderThatGoesAwayEndsTheProgramAtOnce) {
    // Ten million menu choices, read by nobody after the first 100 bytes: the
    // program must end by SIGPIPE, even when its parent ignores the signal.
    signal(SIGPIPE, SIG_IGN);
    const std::string command = "bash -c 'yes 1 | head -c 20000000 | \"" + PROGRAM +
                                "\" | head -c 100 > /dev/null; exit ${PIPESTATUS[2]}'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGPIPE);
}

}  // namespace
