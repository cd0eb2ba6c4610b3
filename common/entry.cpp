// The command line, the terminal, and the wiring of standard input and output.
#include "entry.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "console/system_io.h"
#include "console/tape.h"
#include "picture/held_frees.h"
#include "picture/watch.h"

namespace common {
namespace {

constexpr std::string_view PROJECT = "switchsim";
constexpr std::string_view VERSION = SWITCHSIM_VERSION;  // the project version, from CMake

std::string usage(const About& about) {
    std::string text;
    text.append("Usage: ")
        .append(about.name)
        .append(
            " [--echo] [--utf8 | --latin1] [--show] [--pictures FILE]\n"
            "       [--tape FILE | --replay FILE] | --help | --version\n\n");
    text.append(about.summary).append("\n\n");
    text.append(
        "Reads whitespace-separated tokens from standard input and answers on standard\n"
        "output, menu after menu, until the choice 0 or the end of input. Every field is\n"
        "one word.\n\n"
        "Options:\n"
        "  --echo           write each token read, and a newline, after the prompt that\n"
        "                   asked for it, so that a session piped from a file reads as\n"
        "                   a dialogue\n"
        "  --utf8           UTF-8 in and out wherever they go, pipes and files too\n"
        "                   (a character beyond Latin-1 is refused, as at a terminal)\n"
        "  --latin1         bytes in and out as they are, even at a UTF-8 terminal\n"
        "  --show           draw every structure as text on standard error after the\n"
        "                   start-up and after each menu command\n"
        "  --pictures FILE  write the same pictures to FILE as Graphviz graphs, one per\n"
        "                   step, each headed by its dialogue (see switchsim-film)\n"
        "  --tape FILE      write the session's tape to FILE as it goes: what was typed\n"
        "                   and every reading of the clock\n"
        "  --replay FILE    play a tape instead of reading standard input, its clock\n"
        "                   readings standing in for the clock\n"
        "  -h, --help       print this text and exit\n"
        "  --version        print the version and exit\n\n"
        "Without --utf8 or --latin1, input and output are UTF-8 only at a terminal whose\n"
        "locale is UTF-8, Latin-1 bytes elsewhere. Options combine; --show and --pictures\n"
        "change nothing on standard output.\n");
    text.append("The menus, the prompts and their ranges: man ")
        .append(about.name)
        .append(", and README.md (installed in share/doc/switchsim).\n");
    return text;
}

// Writes `text` to `fd`; the error number of a write that failed, or 0.
int write_text(int fd, const std::string& text) {
    Console out(-1, fd);
    out.write(text);
    out.flush();
    return out.output_error();
}

// A program whose output was lost says so and fails, never reporting success.
int write_failed(const About& about, int error) {
    write_text(STDERR_FILENO,
               std::string(about.name) + ": write error: " + std::strerror(error) + "\n");
    return 1;
}

// Input that could not be read ends the dialogue as its end would, but it is
// no success: said as a read error, as GNU programs say it.
int read_failed(const About& about, int error) {
    write_text(STDERR_FILENO,
               std::string(about.name) + ": read error: " + std::strerror(error) + "\n");
    return 1;
}

// "<program>: out of memory" on standard error, with no memory to spare for it.
void say_out_of_memory(const About& about) {
    constexpr std::string_view TEXT = ": out of memory\n";
    char line[256];
    const std::size_t name = std::min(about.name.size(), sizeof line - TEXT.size());
    std::memcpy(line, about.name.data(), name);
    std::memcpy(line + name, TEXT.data(), TEXT.size());
    while (system_write(STDERR_FILENO, line, name + TEXT.size()) < 0 && errno == EINTR) {
    }
}

// Whether a locale name's codeset, between its '.' and any '@', is UTF-8,
// however it is spelt (UTF-8, utf8, Utf-8).
bool names_utf8_codeset(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    std::string_view codeset = name.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    std::string plain;
    for (const char c : codeset) {
        if (c != '-')
            plain.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return plain == "utf8";
}

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) encodes characters in UTF-8.
// When the locale cannot be loaded (not generated on this machine), its name
// still tells: the first of LC_ALL, LC_CTYPE and LANG that is set, as
// terminal libraries read it ("it_IT.UTF-8", "en_US.utf8@euro").
bool locale_is_utf8() {
    const char* chosen = std::setlocale(LC_CTYPE, "");
    bool utf8 = chosen != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, "C");  // nothing else in the programs depends on the locale
    if (chosen == nullptr) {
        for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* name = std::getenv(variable);
            if (name == nullptr || *name == '\0') continue;
            utf8 = names_utf8_codeset(name);
            break;
        }
    }
    return utf8;
}

enum class Encoding { TERMINAL, UTF8, LATIN1 };

// What the command line chose.
struct CommandLine {
    ConsoleOptions console;
    bool show = false;
    Encoding encoding = Encoding::TERMINAL;  // TERMINAL: UTF-8 only at a UTF-8 terminal
    const char* pictures = nullptr;
    const char* tape = nullptr;
    const char* replay = nullptr;
};

// A wrong command line: one line that says what was wrong, as GNU programs
// say it, and where the usage is; exit status 2.
int refuse(const About& about, const std::string& why) {
    write_text(STDERR_FILENO, std::string(about.name) + ": " + why + "\nTry '" +
                                  std::string(about.name) + " --help'.\n");
    return 2;
}

// What is wrong with `argument`, which names no option.
std::string unknown(std::string_view argument) {
    if (argument.size() == 2 && argument[0] == '-' && argument[1] != '-') {
        return "invalid option -- '" + std::string(argument.substr(1)) + "'";
    }
    if (argument.size() > 1 && argument[0] == '-') {
        return "unrecognized option '" + std::string(argument) + "'";
    }
    return "extra operand '" + std::string(argument) + "'";  // "-" too: no program reads a file
}

// Reads the options into `line`; an exit status when the program ends here
// (--help, --version, or an argument refused). --pictures takes its FILE as
// the next argument or after '=' (--pictures=FILE), as GNU options do.
std::optional<int> read_command_line(int argc, char** argv, const About& about, CommandLine& line) {
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        const char* attached = nullptr;  // the text after '=' in --name=VALUE
        if (const std::size_t equals = option.find('=');
            option.starts_with("--") && equals != std::string_view::npos) {
            attached = argv[i] + equals + 1;
            option = option.substr(0, equals);
        }
        const bool takes_file =
            option == "--pictures" || option == "--tape" || option == "--replay";
        const bool known = takes_file || option == "--echo" || option == "--show" ||
                           option == "--utf8" || option == "--latin1" || option == "--help" ||
                           option == "-h" || option == "--version";
        if (!known) return refuse(about, unknown(argv[i]));
        if (attached != nullptr && !takes_file) {
            return refuse(about, "option '" + std::string(option) + "' doesn't allow an argument");
        }
        const bool encoding_option = option == "--utf8" || option == "--latin1";
        const bool repeated = (option == "--echo" && line.console.echo) ||
                              (option == "--show" && line.show) ||
                              (option == "--pictures" && line.pictures != nullptr) ||
                              (option == "--tape" && line.tape != nullptr) ||
                              (option == "--replay" && line.replay != nullptr) ||
                              (option == "--utf8" && line.encoding == Encoding::UTF8) ||
                              (option == "--latin1" && line.encoding == Encoding::LATIN1);
        if (repeated) return refuse(about, "option '" + std::string(option) + "' given twice");
        if (encoding_option && line.encoding != Encoding::TERMINAL) {
            return refuse(about, "options '--utf8' and '--latin1' exclude each other");
        }
        if (option == "--echo") {
            line.console.echo = true;
        } else if (option == "--show") {
            line.show = true;
        } else if (takes_file) {
            if (attached == nullptr && i + 1 == argc) {
                return refuse(about, "option '" + std::string(option) + "' requires an argument");
            }
            const char* file = attached != nullptr ? attached : argv[++i];
            (option == "--pictures" ? line.pictures
             : option == "--tape"   ? line.tape
                                    : line.replay) = file;
            if (line.tape != nullptr && line.replay != nullptr) {
                return refuse(about, "options '--tape' and '--replay' exclude each other");
            }
        } else if (encoding_option) {
            line.encoding = option == "--utf8" ? Encoding::UTF8 : Encoding::LATIN1;
        } else if (option == "--help" || option == "-h") {
            const int error = write_text(STDOUT_FILENO, usage(about));
            return error == 0 ? 0 : write_failed(about, error);
        } else {  // --version
            const int error =
                write_text(STDOUT_FILENO, std::string(about.name) + " (" + std::string(PROJECT) +
                                              ") " + std::string(VERSION) + "\n");
            return error == 0 ? 0 : write_failed(about, error);
        }
    }
    return std::nullopt;
}

// Adapts the console, and the text pictures, to what the streams are: UTF-8
// at a UTF-8 terminal, unless an option chose for every stream; a last
// newline at a terminal.
void fit_to_streams(CommandLine& line, WatchOptions& watching) {
    const bool input_terminal = system_isatty(STDIN_FILENO) == 1;
    const bool output_terminal = system_isatty(STDOUT_FILENO) == 1;
    bool utf8_locale = false;
    if (line.encoding == Encoding::TERMINAL) {
        utf8_locale = (input_terminal || output_terminal || line.show) && locale_is_utf8();
    }
    const bool utf8 = line.encoding == Encoding::UTF8;
    line.console.utf8_input = utf8 || (input_terminal && utf8_locale);
    line.console.utf8_output = utf8 || (output_terminal && utf8_locale);
    // A key's escape sequence is no letter, in any encoding.
    line.console.refuse_controls = input_terminal && TERMINAL_KEYS_IN_INPUT;
    line.console.newline_at_end = output_terminal;
    watching.show_utf8 = utf8 || utf8_locale;
    watching.typed_input = input_terminal;
}

// Where a dialogue's input comes from, and where its tape goes.
struct Session {
    const Tape* replay = nullptr;  // played instead of standard input, its readings the clock
    TapeWriter* tape = nullptr;    // told what is typed and every reading of the clock
};

// Runs the dialogue on standard input (or a tape) and standard output; the
// exit status, 1 when memory ran out, the output could not be written or the
// input could not be read.
int run_dialogue(const About& about, RunFunction run, const ConsoleOptions& options, Watch* watch,
                 const Session& session) {
    int output_error = 0;
    int input_error = 0;
    bool out_of_memory = false;
    {
        std::optional<Console> console_place;
        Console& console =
            session.replay != nullptr
                ? console_place.emplace(session.replay->typed, STDOUT_FILENO, options)
                : console_place.emplace(STDIN_FILENO, STDOUT_FILENO, options);
        if (watch != nullptr) console.watch(watch, watch->dialogue());
        SystemClock system_clock;
        std::optional<RecordingClock> recording;
        std::optional<TapeClock> replaying;
        Clock* clock = &system_clock;
        if (session.tape != nullptr) {
            console.tap_input(session.tape);
            clock = &recording.emplace(system_clock, *session.tape);
        }
        if (session.replay != nullptr) clock = &replaying.emplace(session.replay->readings);
        try {
            run(console, *clock);
        } catch (const std::bad_alloc&) {
            // What was written so far still goes out, just below, and nothing
            // on the way allocates: the pictures' copy of the dialogue stops.
            out_of_memory = true;
            console.watch(nullptr, nullptr);
        }
        console.flush();
        output_error = console.output_error();
        input_error = console.input_error();
        if (session.tape != nullptr) session.tape->finish();
    }
    if (out_of_memory) {
        say_out_of_memory(about);
        return 1;
    }
    if (output_error != 0) return write_failed(about, output_error);
    return input_error == 0 ? 0 : read_failed(about, input_error);
}

// The whole of the file `path` into `text`; the error number when it cannot be
// read, EFBIG past 256 MiB, or 0.
int read_whole_file(const char* path, std::string& text) {
#if defined(__EMSCRIPTEN__)
    (void)path;
    (void)text;
    return ENOENT;  // the page has no files; it hands a program its tape itself
#else
    // A tape's file at most this long is read: a million typed commands take
    // a few tens of megabytes.
    constexpr std::size_t TAPE_LIMIT = std::size_t{256} << 20;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) break;
        if (text.size() + static_cast<std::size_t>(got) > TAPE_LIMIT) {
            error = EFBIG;
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return error;
#endif
}

// Plays `tape` where no one sees it, so that a tape whose clock readings run
// out is refused before any step is shown as replayed; false when they do.
bool plays_to_its_end(RunFunction run, const Tape& tape, const ConsoleOptions& options) {
    Console console(
        tape.typed, [](std::string_view) {}, options);
    TapeClock clock(tape.readings);
    try {
        run(console, clock);
    } catch (const TapeRanOut&) {
        return false;
    } catch (const std::bad_alloc&) {  // the replay itself will say so
    }
    return true;
}

// Reads, checks and tries the tape that --replay names into `tape`, and takes
// its input's mode; an exit status when it is refused (2, with one line).
std::optional<int> load_replay(const About& about, RunFunction run, CommandLine& line,
                               WatchOptions& watching, Tape& tape) {
    const std::string refused = std::string(about.name) + ": cannot replay '" + line.replay + "': ";
    std::string text;
    if (const int error = read_whole_file(line.replay, text); error != 0) {
        write_text(
            STDERR_FILENO,
            refused + (error == EFBIG ? "larger than 256 MiB" : std::strerror(error)) + "\n");
        return 2;
    }
    if (const std::string why = read_tape(text, about.name, tape); !why.empty()) {
        write_text(STDERR_FILENO, refused + why + "\n");
        return 2;
    }
    line.console.utf8_input = tape.input.utf8;
    line.console.refuse_controls = tape.input.refuse_controls;
    watching.typed_input = tape.input.terminal;
    if (!plays_to_its_end(run, tape, line.console)) {
        write_text(STDERR_FILENO, refused + "too few clock readings for the session it holds\n");
        return 2;
    }
    return std::nullopt;
}

// Creates the file that --pictures or --tape names; its descriptor, or -1
// when it is refused (said on standard error).
int create_output_file(const About& about, const char* path) {
    // Emptied, the file would lose the input still to be read, or the
    // dialogue written so far, which this output would then run into.
    for (const auto& [fd, stream] :
         {std::pair{STDIN_FILENO, "standard input"}, std::pair{STDOUT_FILENO, "standard output"}}) {
        if (system_same_file(path, fd)) {
            write_text(STDERR_FILENO, std::string(about.name) + ": cannot write '" + path +
                                          "': it is " + stream + "\n");
            return -1;
        }
    }
    const int fd = system_create(path);
    if (fd < 0) {
        write_text(STDERR_FILENO, std::string(about.name) + ": cannot write '" + path +
                                      "': " + std::strerror(errno) + "\n");
    }
    return fd;
}

// The program's whole run after its command line; the exit status.
int run_program_main(int argc, char** argv, const About& about, RunFunction run) {
    CommandLine line;
    if (const std::optional<int> status = read_command_line(argc, argv, about, line)) {
        return *status;
    }
    WatchOptions watching;
    watching.program = about.name;
    fit_to_streams(line, watching);
    // `prog | head` ends the program when head has read enough, even when
    // whoever started it ignored the signal.
    std::signal(SIGPIPE, SIG_DFL);

#if defined(__EMSCRIPTEN__)
    // The page has no files: it keeps a session's lines and clock readings itself.
    if (line.tape != nullptr || line.replay != nullptr) {
        return refuse(about, "options '--tape' and '--replay' are not for the page");
    }
#endif
    Session session;
    Tape replay;
    if (line.replay != nullptr) {
        if (const std::optional<int> status = load_replay(about, run, line, watching, replay)) {
            return *status;
        }
        session.replay = &replay;
    }
    if (line.show) watching.show_fd = STDERR_FILENO;
    int pictures_fd = -1;
    if (line.pictures != nullptr) {
        pictures_fd = create_output_file(about, line.pictures);
        if (pictures_fd < 0) return 2;
        watching.dot_fd = pictures_fd;
        watching.dot_path = line.pictures;
    }
    std::optional<TapeWriter> tape;
    int tape_fd = -1;
    if (line.tape != nullptr) {
        tape_fd = create_output_file(about, line.tape);
        if (tape_fd < 0) return 2;
        session.tape = &tape.emplace(
            tape_fd, line.tape, about.name,
            TapeInput{line.console.utf8_input, line.console.refuse_controls, watching.typed_input});
    }
    std::unique_ptr<Watch> watch;
    if (line.show || pictures_fd >= 0) watch = std::make_unique<Watch>(std::move(watching));

    hold_frees(watch != nullptr);  // so that the marks are the same whatever the allocator
    const int status = run_dialogue(about, run, line.console, watch.get(), session);
    const bool pictures_lost = watch != nullptr && watch->pictures_lost();
    hold_frees(false);
    release_held_frees();
    watch.reset();  // the last pictures out
    if (pictures_fd >= 0) system_close(pictures_fd);
    const bool tape_lost = tape && tape->lost();
    if (tape_fd >= 0) system_close(tape_fd);
    // Pictures or a tape that could not be written are a failure too, said when it came.
    return status == 0 && (pictures_lost || tape_lost) ? 1 : status;
}

}  // namespace

namespace {

bool memory_ran_out = false;  // the programs' operator new found no memory
const About* running = nullptr;

// With memory so short that not even the exception that says so can be made
// (the run-time library's own reserve for it could not be had), the program
// ends here: still "out of memory" and status 1, never an abort.
[[noreturn]] void end_without_memory() {
    if (memory_ran_out && running != nullptr) {
        say_out_of_memory(*running);
        std::_Exit(system_exit(1));  // the page hears of the end, as of any other
    }
    std::abort();
}

}  // namespace

void note_memory_ran_out() noexcept {
    memory_ran_out = true;
}

int program_main(int argc, char** argv, const About& about, RunFunction run) {
    running = &about;
    std::set_terminate(end_without_memory);
    int status = 1;
    try {
        status = run_program_main(argc, argv, about, run);
    } catch (const std::bad_alloc&) {  // before the dialogue, or after it
        say_out_of_memory(about);
    }
    return system_exit(status);
}

}  // namespace common
