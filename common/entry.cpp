// The command line, the terminal, and the wiring of standard input and output.
#include "entry.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <string>

namespace common {
namespace {

constexpr std::string_view PROJECT = "switchsim";
constexpr std::string_view VERSION = SWITCHSIM_VERSION;  // the project version, from CMake

std::string usage(const About& about) {
    std::string text;
    text.append("Usage: ").append(about.name).append(" [--echo | --help | --version]\n\n");
    text.append(about.summary).append("\n\n");
    text.append(
        "Reads whitespace-separated tokens from standard input and answers on standard\n"
        "output, menu after menu, until the choice 0 or the end of input. Every field is\n"
        "one word.\n\n"
        "Options:\n"
        "  --echo     write each token read, and a newline, after the prompt that asked\n"
        "             for it, so that a session piped from a file reads as a dialogue\n"
        "  --help     print this text and exit\n"
        "  --version  print the version and exit\n\n"
        "More in README.md, beside the sources or in share/doc/switchsim when installed.\n");
    return text;
}

void write_text(int fd, const std::string& text) {
    Console out(-1, fd);
    out.write(text);
}

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) encodes characters in UTF-8.
bool locale_is_utf8() {
    const char* chosen = std::setlocale(LC_CTYPE, "");
    const bool utf8 = chosen != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, "C");  // nothing else in the programs depends on the locale
    return utf8;
}

}  // namespace

int program_main(int argc, char** argv, const About& about, RunFunction run) {
    ConsoleOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--echo") {
            options.echo = true;
        } else if (option == "--help") {
            write_text(STDOUT_FILENO, usage(about));
            return 0;
        } else if (option == "--version") {
            write_text(STDOUT_FILENO, std::string(about.name) + " (" + std::string(PROJECT) + ") " +
                                          std::string(VERSION) + "\n");
            return 0;
        } else {
            write_text(STDERR_FILENO, std::string(about.name) + ": unknown argument '" +
                                          std::string(option) + "'\n\n" + usage(about));
            return 2;
        }
    }
    const bool input_terminal = isatty(STDIN_FILENO) == 1;
    const bool output_terminal = isatty(STDOUT_FILENO) == 1;
    const bool utf8 = (input_terminal || output_terminal) && locale_is_utf8();
    options.utf8_input = input_terminal && utf8;
    options.utf8_output = output_terminal && utf8;
    options.newline_at_end = output_terminal;
    // `prog | head` ends the program when head has read enough, even when
    // whoever started it ignored the signal.
    std::signal(SIGPIPE, SIG_DFL);

    Console console(STDIN_FILENO, STDOUT_FILENO, options);
    SystemClock clock;
    run(console, clock);
    return 0;
}

}  // namespace common
