// The edges every program shares, tried on the real tollgate: the command
// line, a UTF-8 terminal, the last line at a terminal, a reader that goes
// away, and the pictures (--show, --pictures).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "picture/picture_views.h"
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
const std::string USAGE =
    "Usage: tollgate [--echo] [--utf8 | --latin1] [--show] [--pictures FILE]\n"
    "       [--tape FILE | --replay FILE] | --help | --version\n";
const std::string TRY = "Try 'tollgate --help'.\n";

// A directory of the test's own, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern = ::testing::TempDir() + "entry_test_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  private:
    std::string path_;
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(Entry, HelpVersionAndUnknownArguments) {
    struct Case {
        const char* id;
        std::vector<std::string> arguments;
        int status;
        std::string out_starts;  // standard output begins with this
        std::string err_starts;  // standard error begins with this
    };
    const TempDir dir;
    const Case cases[] = {
        {"a1", {"--help"}, 0, USAGE, ""},
        {"a1h", {"-h"}, 0, USAGE, ""},
        {"a2", {"--version"}, 0, "tollgate (switchsim) ", ""},
        // A wrong command line: one line saying what, then where the usage is.
        {"a3", {"--bogus"}, 2, "", "tollgate: unrecognized option '--bogus'\n" + TRY},
        {"a3s", {"-x"}, 2, "", "tollgate: invalid option -- 'x'\n" + TRY},
        {"a3l", {"-help"}, 2, "", "tollgate: unrecognized option '-help'\n" + TRY},
        {"a4", {"-"}, 2, "", "tollgate: extra operand '-'\n" + TRY},
        {"a5", {"--echo", "extra"}, 2, "", "tollgate: extra operand 'extra'\n" + TRY},
        {"a5e",
         {"--echo=yes"},
         2,
         "",
         "tollgate: option '--echo' doesn't allow an argument\n" + TRY},
        {"a6", {"--show", "--show"}, 2, "", "tollgate: option '--show' given twice\n" + TRY},
        {"a7",
         {"--echo", "--show", "--echo"},
         2,
         "",
         "tollgate: option '--echo' given twice\n" + TRY},
        // Refused before any file is opened: neither is made.
        {"a8",
         {"--pictures", dir / "a.dot", "--pictures=" + dir / "b.dot"},
         2,
         "",
         "tollgate: option '--pictures' given twice\n" + TRY},
        {"a9", {"--pictures"}, 2, "", "tollgate: option '--pictures' requires an argument\n" + TRY},
        {"a10",
         {"--show", "--pictures"},
         2,
         "",
         "tollgate: option '--pictures' requires an argument\n" + TRY},
        {"a11",
         {"--utf8", "--latin1"},
         2,
         "",
         "tollgate: options '--utf8' and '--latin1' exclude each other\n" + TRY},
        {"a12", {"--latin1", "--latin1"}, 2, "", "tollgate: option '--latin1' given twice\n" + TRY},
        // The unknown option is named first, wherever it stands.
        {"a13",
         {"--bogus", "--show", "--show"},
         2,
         "",
         "tollgate: unrecognized option '--bogus'\n" + TRY},
    };
    for (const Case& c : cases) {
        const test_support::PipeResult result =
            test_support::run_piped(PROGRAM, "0\n", c.arguments);
        EXPECT_EQ(result.exit_status, c.status) << c.id;
        EXPECT_TRUE(result.output.starts_with(c.out_starts)) << c.id << ": " << result.output;
        if (c.status == 2) {
            EXPECT_EQ(result.errors, c.err_starts) << c.id;  // the whole of it
            EXPECT_EQ(result.output, "") << c.id;            // the menu never starts
        } else {
            EXPECT_TRUE(result.errors.starts_with(c.err_starts)) << c.id << ": " << result.errors;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "a.dot"));
    EXPECT_FALSE(std::filesystem::exists(dir / "b.dot"));
    const std::string help = test_support::run_piped(PROGRAM, "", {"--help"}).output;
    for (const char* part : {"toll barrier", "standard input", "--echo", "--show",
                             "--pictures FILE", "man tollgate", "README"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
}

// Output that cannot be written is never reported as success.
TEST_F(Entry, LostOutputEndsWithAWriteErrorAndStatusOne) {
    const std::string expected = "tollgate: write error: No space left on device\n";
    const char* commands[] = {
        "--help", "--version", "", "--show",  // a session: the start-up and choice 0
    };
    for (const char* arguments : commands) {
        const std::string command = "printf '" + STARTUP + "0\\n' 2>/dev/null | " + PROGRAM + " " +
                                    arguments + " 2>&1 >/dev/full";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string errors;
        char chunk[4096];
        for (std::size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
            errors.append(chunk, got);
        }
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << arguments;
        // --show draws on standard error, which is kept here: the message ends it.
        EXPECT_TRUE(errors.ends_with(expected)) << arguments << ": " << errors;
        if (std::string_view(arguments) != "--show") {
            EXPECT_EQ(errors, expected) << arguments;
        }
    }
}

// Out of memory, the program says so and fails, with its output up to then intact.
TEST_F(Entry, OutOfMemoryFlushesTheOutputAndSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    const TempDir dir;
    const std::string input_path = dir / "in.txt", out_path = dir / "out.txt",
                      err_path = dir / "err.txt";
    {
        std::ofstream input(input_path);
        input << STARTUP;
        for (int i = 0; i < 2000000; ++i) input << "2 1 V" << i % 100000 << "\n";
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{32 << 20, 32 << 20};  // address space: a few hundred thousand vehicles
        if (setrlimit(RLIMIT_AS, &limit) != 0 || !freopen(input_path.c_str(), "r", stdin) ||
            !freopen(out_path.c_str(), "w", stdout) || !freopen(err_path.c_str(), "w", stderr)) {
            _exit(99);
        }
        execl(PROGRAM.c_str(), PROGRAM.c_str(), static_cast<char*>(nullptr));
        _exit(98);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::stringstream out, errors;
    out << std::ifstream(out_path).rdbuf();
    errors << std::ifstream(err_path).rdbuf();
    EXPECT_EQ(errors.str(), "tollgate: out of memory\n");
    // The dialogue up to the vehicle that found no room, whole.
    EXPECT_TRUE(out.str().starts_with("\nTabella per la gestione di 5 barriere"))
        << out.str().substr(0, 80);
    EXPECT_TRUE(out.str().ends_with("inserisci numero coda da 0 a 2:inserire targa:"))
        << out.str().substr(out.str().size() - std::min<std::size_t>(out.str().size(), 200));
#endif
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

// A locale that is not installed here still names its codeset: the first of
// LC_ALL, LC_CTYPE and LANG that is set decides.
TEST_F(Entry, ALocaleNotInstalledIsJudgedByItsName) {
    struct Case {
        const char* id;
        std::vector<std::string> environment;
        bool utf8;
    };
    const Case cases[] = {
        {"l1", {"LANG=it_IT.UTF-8"}, true},
        {"l2", {"LC_CTYPE=xx_YY.utf8@euro"}, true},
        {"l3", {"LANG=it_IT.ISO-8859-1"}, false},
        {"l4", {"LANG=it_IT.UTF-8", "LC_ALL=it_IT.ISO-8859-1"}, false},
        {"l5", {"LANG=it_IT"}, false},
    };
    const std::string table = STARTUP + "1\n0\n";
    for (const Case& c : cases) {
        const std::string out = test_support::run_on_terminal(PROGRAM, table, c.environment).output;
        const std::string expected = c.utf8 ? "barriera \xC3\xA8 3 \n" : "barriera \xE8 3 \n";
        EXPECT_NE(out.find(expected), std::string::npos) << c.id << ": " << out;
    }
}

// --utf8 takes UTF-8 through a pipe as a terminal would; --latin1 keeps bytes as
// they are even at a UTF-8 terminal.
TEST_F(Entry, Utf8AndLatin1ChooseTheEncodingWhereverTheStreamsGo) {
    // Seven "À" fill the plate's seven characters, eight do not; "€" is beyond Latin-1.
    const std::string seven = "\xC3\x80\xC3\x80\xC3\x80\xC3\x80\xC3\x80\xC3\x80\xC3\x80";
    const std::string input =
        STARTUP + "1\n2 0 " + seven + "\xC3\x80\n\xE2\x82\xAC\n" + seven + "\n3\n4\n0\n";
    const test_support::PipeResult piped = test_support::run_piped(PROGRAM, input, {"--utf8"});
    EXPECT_EQ(piped.exit_status, 0);
    EXPECT_NE(piped.output.find("barriera \xC3\xA8 3 \n"), std::string::npos) << piped.output;
    EXPECT_NE(piped.output.find("inserire targa: parola troppo lunga (massimo 7 caratteri)\n"
                                "inserire targa: parola con caratteri non ammessi (solo "
                                "Latin-1)\ninserire targa:"),
              std::string::npos)
        << piped.output;
    EXPECT_NE(piped.output.find("\tTarga=" + seven + " \tIngresso =2"), std::string::npos);
    EXPECT_EQ(piped.output.find_first_of("\xE0\xE8"), std::string::npos);  // no Latin-1 byte

    const std::string table = STARTUP + "1\n0\n";
    const test_support::TerminalResult latin1 =
        test_support::run_on_terminal(PROGRAM, table, {"LANG=C.UTF-8"}, {"--latin1"});
    EXPECT_NE(latin1.output.find("barriera \xE8 3 \n"), std::string::npos) << latin1.output;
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

// An arrow key typed inside a plate: at a terminal, in any locale and either
// encoding, the word is refused and asked again; through a pipe its bytes are
// the plate.
TEST_F(Entry, AtATerminalAWordWithAControlCharacterIsRefused) {
    const std::string input = STARTUP + "2 0 AB\x1B[DC\nABC\n3\n4\n0\n";
    const std::string refused =
        "inserire targa: parola con caratteri non ammessi (solo Latin-1)\ninserire targa:";
    const std::vector<std::vector<std::string>> environments = {{"LANG=C.UTF-8"}, {"LC_ALL=C"}};
    for (const std::vector<std::string>& environment : environments) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{}, std::vector<std::string>{"--latin1"}}) {
            const test_support::TerminalResult typed =
                test_support::run_on_terminal(PROGRAM, input, environment, arguments);
            EXPECT_EQ(typed.exit_status, 0);
            EXPECT_NE(typed.output.find(refused), std::string::npos) << typed.output;
            EXPECT_NE(typed.output.find("\tTarga=ABC \tIngresso =2"), std::string::npos);
            EXPECT_EQ(typed.output.find('\x1B'), std::string::npos) << typed.output;
        }
    }
    const std::string piped = test_support::run_piped(PROGRAM, input).output;
    EXPECT_EQ(piped.find(refused), std::string::npos) << piped;
    EXPECT_NE(piped.find("\tTarga=AB\x1B[DC \tIngresso =2"), std::string::npos) << piped;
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

// ---- the pictures ----

// No clock text in its output, so that two runs of it write the same bytes:
// two vehicles (one plate in Latin-1), a word and a number that name no
// command, the table, the sort and an exit request.
const std::string SESSION = STARTUP + "2 1 AB123CD\n2 0 \xE0Z9\nx\n9\n1\n3\n5 AB123CD 0\n0\n";

TEST_F(Entry, ShowAndPicturesChangeNoByteOfTheOutput) {
    const TempDir dir;
    const std::string file = dir / "p.dot";
    const std::string plain = test_support::run_piped(PROGRAM, SESSION).output;
    const std::string echoed = test_support::run_piped(PROGRAM, SESSION, {"--echo"}).output;
    struct Case {
        std::vector<std::string> arguments;
        bool echo, show, pictures;
    };
    const Case cases[] = {
        {{"--show"}, false, true, false},
        {{"--pictures", file}, false, false, true},
        {{"--show", "--pictures", file}, false, true, true},
        {{"--pictures", file, "--show"}, false, true, true},
        {{"--echo", "--show"}, true, true, false},
        {{"--pictures", file, "--echo"}, true, false, true},
        {{"--show", "--echo", "--pictures", file}, true, true, true},
        {{"--pictures", file, "--show", "--echo"}, true, true, true},
        {{"--echo", "--pictures=" + file}, true, false, true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        std::string id;
        for (const std::string& argument : c.arguments) id.append(argument).append(" ");
        const test_support::PipeResult result =
            test_support::run_piped(PROGRAM, SESSION, c.arguments);
        EXPECT_EQ(result.exit_status, 0) << id;
        EXPECT_EQ(result.output, c.echo ? echoed : plain) << id;
        if (c.show) {
            EXPECT_NE(result.errors.find(" tollgate "), std::string::npos) << id << result.errors;
            // The start-up and five commands; at the end the terminal has seen it all.
            EXPECT_NE(result.errors.find("step 5"), std::string::npos) << id << result.errors;
            EXPECT_EQ(result.errors.find("step 6"), std::string::npos) << id << result.errors;
        } else {
            EXPECT_EQ(result.errors, "") << id;
        }
        EXPECT_EQ(std::filesystem::exists(file), c.pictures) << id;
    }
}

TEST_F(Entry, APicturesFileThatCannotBeWritten) {
    // Not even opened: refused before the first prompt.
    struct Refused {
        std::string path;
        int error;
    };
    const TempDir dir;
    const Refused refused[] = {
        {"/nonexistent-dir/x.dot", ENOENT},
        {dir / "", EISDIR},
    };
    for (const Refused& r : refused) {
        const test_support::PipeResult result =
            test_support::run_piped(PROGRAM, SESSION, {"--pictures", r.path});
        EXPECT_EQ(result.exit_status, 2) << r.path;
        EXPECT_EQ(result.output, "") << r.path;
        EXPECT_EQ(result.errors,
                  "tollgate: cannot write '" + r.path + "': " + std::strerror(r.error) + "\n");
    }
    // Opened, but every write fails: the dialogue goes on as if nothing were
    // asked, the failure is said once, at the first step, and the exit status
    // says that the pictures were lost.
    std::string long_session = STARTUP;
    for (int i = 0; i < 300; ++i) long_session += "1\n";
    long_session += "0\n";
    for (const std::string& input : {SESSION, long_session}) {
        const test_support::PipeResult full =
            test_support::run_piped(PROGRAM, input, {"--echo", "--pictures", "/dev/full"});
        EXPECT_EQ(full.exit_status, 1);
        EXPECT_EQ(full.output, test_support::run_piped(PROGRAM, input, {"--echo"}).output);
        EXPECT_EQ(full.errors, "tollgate: cannot write '/dev/full': " +
                                   std::string(std::strerror(ENOSPC)) + "; no more pictures\n");
    }
}

// What a shell command wrote on standard error and its exit status; its
// standard output is the command's own business.
struct ShellRun {
    std::string errors;
    int status;
};
ShellRun run_shell(const std::string& command) {
    FILE* pipe = popen(("bash -c '" + command + "' 2>&1 >/dev/null").c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("popen failed");
    std::string errors;
    char chunk[4096];
    for (std::size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        errors.append(chunk, got);
    const int status = pclose(pipe);
    return {errors, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

// A failure is never reported as success: input that cannot be read, pictures
// that stop on the way (the dialogue goes on), and a pictures file that would
// swallow a standard stream (refused before the first prompt).
TEST_F(Entry, FailuresOnTheWayEndWithOneLineAndAFailingStatus) {
    const TempDir dir;
    std::string session = STARTUP;
    for (int i = 0; i < 400; ++i) session += "1\n";  // pictures well past a pipe's buffer
    session += "0\n";
    std::ofstream(dir / "in.txt") << session;
    const std::string program = "\"" + PROGRAM + "\"";
    const std::string in = " < \"" + (dir / "in.txt") + "\"";
    const std::string out = dir / "out.txt";
    const std::string whole = test_support::run_piped(PROGRAM, session).output;
    struct Case {
        std::string command;
        int status;
        std::string errors;
        bool dialogue_whole;  // standard output, in out.txt, is the whole session's
    };
    const Case cases[] = {
        {program + " < /", 1, "tollgate: read error: Is a directory\n", false},
        {program + " <&-", 1, "tollgate: read error: Bad file descriptor\n", false},
        {program + " --show" + in + " > " + out + " 2>/dev/full", 1, "", true},
        // The reader of the pictures takes their first bytes and goes.
        {program + " --pictures >(head -c 100 > /dev/null)" + in + " > " + out + " 2>&1", 1, "",
         true},
        {program + " --pictures " + out + in + " > " + out, 2,
         "tollgate: cannot write '" + out + "': it is standard output\n", false},
        {program + " --pictures " + out + " >> " + out + " < " + out, 2,
         "tollgate: cannot write '" + out + "': it is standard input\n", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(out);
        const ShellRun run = run_shell(c.command);
        EXPECT_EQ(run.status, c.status) << c.command << ": " << run.errors;
        if (!c.errors.empty()) EXPECT_EQ(run.errors, c.errors) << c.command;
        if (c.dialogue_whole) {
            const std::string kept = read_file(out);
            // Where standard error joins the dialogue, the one line about the pictures.
            const std::string lost = "tollgate: cannot write '/dev/fd/";
            const std::size_t line = kept.find(lost);
            EXPECT_EQ(line == std::string::npos
                          ? kept
                          : kept.substr(0, line) + kept.substr(kept.find('\n', line) + 1),
                      whole)
                << c.command;
            if (c.command.find("head") != std::string::npos) {
                EXPECT_NE(line, std::string::npos) << kept.substr(0, 300);
                EXPECT_NE(kept.find("': Broken pipe; no more pictures\n"), std::string::npos);
            }
        }
    }
}

// Runs `dot -Tsvg` on a file; dot's status, and the SVG and complaints it wrote.
struct DotRun {
    int status;
    std::string svg, errors;
};
DotRun run_dot(const std::string& path) {
    const std::string command =
        "dot -Tsvg '" + path + "' > '" + path + ".svg' 2> '" + path + ".err'";
    return {std::system(command.c_str()), read_file(path + ".svg"), read_file(path + ".err")};
}

TEST_F(Entry, APicturesFileHoldsEveryStepWithItsDialogue) {
    const bool dot = std::system("command -v dot > /dev/null 2>&1") == 0;
    const TempDir dir;
    const std::string file = dir / "p.dot";
    struct Case {
        const char* id;
        std::string input;
        bool echo;  // --echo in the same run; otherwise a run with it alone is the reference
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"p1",
         SESSION,
         false,
         {"start-up", "2 IN CASELLO GENERICO \xC2\xB7 1 AB123CD",
          "2 IN CASELLO GENERICO \xC2\xB7 0 \xC3\xA0Z9", "1 VISUALIZZA TABELLA", "3 SMISTA",
          "5 OUT CASELLO GENERICO \xC2\xB7 AB123CD 0", "end"}},
        // The list and the charge print the clock: the same run's output is the reference.
        {"p2",
         STARTUP + "2 1 AB123CD\n3\n4\n5 AB123CD 0\n6\n0\n",
         true,
         {"start-up", "2 IN CASELLO GENERICO \xC2\xB7 1 AB123CD", "3 SMISTA",
          "4 VISUALIZZA LISTA CONDIVISA", "5 OUT CASELLO GENERICO \xC2\xB7 AB123CD 0", "6 TARIFFA",
          "end"}},
        // The input ends at a prompt: the last piece of dialogue has no newline.
        {"p3", STARTUP + "2 1\n", false, {"start-up", "end"}},
        {"p4", "2 5\n", false, {"end"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"--pictures", file};
        if (c.echo) arguments.insert(arguments.begin(), "--echo");
        const test_support::PipeResult run = test_support::run_piped(PROGRAM, c.input, arguments);
        ASSERT_EQ(run.exit_status, 0) << c.id;
        const std::string echoed =
            c.echo ? run.output : test_support::run_piped(PROGRAM, c.input, {"--echo"}).output;
        const std::string pictures = read_file(file);
        ASSERT_TRUE(pictures.starts_with("// switchsim pictures: tollgate\n")) << c.id;

        std::vector<std::string> steps;
        std::string dialogue;
        std::string typed;  // every step's tokens, a blank before each
        std::size_t graphs = 0;
        std::istringstream lines(pictures);
        for (std::string line; std::getline(lines, line);) {
            const std::string header = "// step " + std::to_string(steps.size()) + ": ";
            if (line.starts_with(header)) steps.push_back(line.substr(header.size()));
            if (line.starts_with("//|")) dialogue.append(line.substr(3)).append("\n");
            if (line.starts_with("//+")) dialogue.append(line.substr(3));
            if (line.starts_with("//>")) typed.append(line.substr(3));
            if (line.starts_with("digraph ")) ++graphs;
        }
        EXPECT_EQ(steps, c.steps) << c.id;
        EXPECT_EQ(graphs, c.steps.size()) << c.id;
        std::string expected;  // the file is UTF-8, the dialogue Latin-1
        common::append_latin1_as_utf8(echoed, true, expected);
        EXPECT_EQ(dialogue, expected) << c.id;
        std::string tokens;  // each session is read to its last token
        std::istringstream words(c.input);
        for (std::string word; words >> word;) tokens.append(" ").append(word);
        std::string expected_typed;
        common::append_latin1_as_utf8(tokens, true, expected_typed);
        EXPECT_EQ(typed, expected_typed) << c.id;
        if (dot) {
            const DotRun drawn = run_dot(file);
            EXPECT_EQ(drawn.status, 0) << c.id << drawn.errors;
            EXPECT_EQ(drawn.errors, "") << c.id;
            std::size_t svgs = 0;
            for (std::size_t at = drawn.svg.find("</svg>"); at != std::string::npos;
                 at = drawn.svg.find("</svg>", at + 1)) {
                ++svgs;
            }
            EXPECT_EQ(svgs, c.steps.size()) << c.id;
        }
    }
    if (!dot) GTEST_SKIP() << "Graphviz dot is not installed: the graphs were not drawn";
}

// Counts the whole graphs of a pictures file: each ends with a line "}".
std::size_t whole_graphs(const std::string& pictures) {
    std::size_t graphs = 0;
    for (std::size_t at = pictures.find("\n}\n"); at != std::string::npos;
         at = pictures.find("\n}\n", at + 1)) {
        ++graphs;
    }
    return graphs;
}

// A session typed by hand and ended by Ctrl-C, a closed window or a kill keeps
// every step it finished: the file ends after the last one, as a whole file does.
TEST_F(Entry, APicturesFileCutBySignalHoldsEveryFinishedStep) {
    const TempDir dir;
    const std::string file = dir / "p.dot";
    for (const int signal_number : {SIGINT, SIGHUP, SIGTERM, SIGKILL}) {
        int input[2];
        ASSERT_EQ(pipe(input), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(input[0], STDIN_FILENO);
            close(input[0]);
            close(input[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            execl(PROGRAM.c_str(), PROGRAM.c_str(), "--pictures", file.c_str(), nullptr);
            _exit(127);
        }
        close(input[0]);
        // The start-up and three commands; the program then waits at the menu.
        const std::string typed = STARTUP + "2 1 AB123CD\n3\n4\n";
        ASSERT_EQ(write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        std::string pictures;
        for (int waited = 0; waited < 500 && whole_graphs(pictures) < 4; ++waited) {
            usleep(10000);
            pictures = read_file(file);
        }
        kill(pid, signal_number);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(input[1]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
        pictures = read_file(file);
        EXPECT_EQ(whole_graphs(pictures), 4u) << signal_number;
        EXPECT_TRUE(pictures.starts_with("// switchsim pictures: tollgate\n")) << signal_number;
        EXPECT_TRUE(pictures.ends_with("\n}\n")) << signal_number;
        EXPECT_NE(pictures.find("// step 3: 4 VISUALIZZA LISTA CONDIVISA\n"), std::string::npos);
    }
}

TEST_F(Entry, ShowDrawsAfterTheCommandsOutputInTheTerminalsEncoding) {
    // The terminal harness starts the program bare: a script adds the option.
    const TempDir dir;
    const std::string shown = dir / "tollgate-show";
    std::ofstream(shown) << "#!/bin/sh\nexec '" << PROGRAM << "' --show\n";
    std::filesystem::permissions(shown, std::filesystem::perms::owner_all);
    const std::string rows =
        "barriers\n"
        "  casello  distanza  numero di caselli\n"
        "  0        5         0\n"
        "  1        10        0\n"
        "  2        0         3\n"
        "  3        7         0\n"
        "  4        27        0\n"
        "booth_queues  empty\n"
        "exit_queue  empty\n"
        "shared_list  empty\n";
    struct Case {
        const char* locale;
        std::string table_end;   // the last line choice 1 prints
        std::string title;       // each picture's title, to its step's number
        std::string title_rest;  // the rest of choice 1's title
        std::string queued;      // how the vehicle queued by choice 2 is drawn
        std::string queued_end;
    };
    const Case cases[] = {
        {"LANG=C.UTF-8", "barriera \xC3\xA8 3 \n", "\u2500\u2500 tollgate \u00B7 step ",
         " \u00B7 choice 1 \u2500\u2500 (* changed by this step)\n",
         "booth_queues[1]  head \u2192 [Targa=AB123CD, Ingresso=2, Tempo ingresso=",
         "]* \u2190 tail\n"},
        {"LC_ALL=C", "barriera \xE8 3 \n", "-- tollgate - step ",
         " - choice 1 -- (* changed by this step)\n",
         "booth_queues[1]  head -> [Targa=AB123CD, Ingresso=2, Tempo ingresso=", "]* <- tail\n"},
    };
    for (const Case& c : cases) {
        const test_support::TerminalResult result =
            test_support::run_on_terminal(shown, STARTUP + "1\n2 1 AB123CD\n0\n", {c.locale});
        EXPECT_EQ(result.exit_status, 0) << c.locale;
        const std::string& out = result.output;
        // After the start-up's last answer, before the first menu.
        EXPECT_NE(out.find("barriera 4\n" + c.title + "0"), std::string::npos) << c.locale << out;
        // After choice 1's table, before the next menu: the whole picture.
        EXPECT_NE(out.find(c.table_end + c.title + "1" + c.title_rest + rows + "\n MAIN MENU'"),
                  std::string::npos)
            << c.locale << out;
        const std::size_t queued = out.find(c.queued);
        ASSERT_NE(queued, std::string::npos) << c.locale << out;
        EXPECT_TRUE(out.substr(queued, out.find('\n', queued) + 1 - queued).ends_with(c.queued_end))
            << c.locale << out;
        // Three pictures, the last at choice 2; none at the end.
        std::vector<std::string> pictures;
        for (std::size_t at = out.find(c.title); at != std::string::npos;
             at = out.find(c.title, at + 1)) {
            pictures.push_back(out.substr(at, out.find("\n MAIN MENU'", at) - at));
        }
        ASSERT_EQ(pictures.size(), 3u) << c.locale << out;
        EXPECT_TRUE(pictures[2].starts_with(c.title + "2")) << c.locale << out;
        if (c.title.starts_with("--")) {  // plain ASCII: no arrow or box line
            for (const std::string& picture : pictures) {
                for (const char byte : picture) {
                    ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << picture;
                }
            }
        }
    }
}

}  // namespace
