// The command line and the wiring of standard input and output.
#include "entry.h"

#include <unistd.h>

#include <string>

namespace common {
namespace {

constexpr std::string_view PROJECT = "switchsim";
constexpr std::string_view VERSION = "1.0.0";

std::string usage(const About& about) {
    std::string text;
    text.append("Usage: ").append(about.name).append(" [--help | --version]\n\n");
    text.append(about.summary).append("\n\n");
    text.append(
        "Reads whitespace-separated tokens from standard input and answers on standard\n"
        "output, menu after menu, until the choice 0 or the end of input.\n\n"
        "Options:\n"
        "  --help     print this text and exit\n"
        "  --version  print the version and exit\n\n"
        "See README.md of the switchsim sources (share/doc/switchsim when installed).\n");
    return text;
}

void write_all(int fd, std::string_view text) {
    Console out(-1, fd);
    out.write(text);
}

}  // namespace

int program_main(int argc, char** argv, const About& about, RunFunction run) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help") {
            write_all(STDOUT_FILENO, usage(about));
            return 0;
        }
        if (option == "--version") {
            write_all(STDOUT_FILENO, std::string(about.name) + " (" + std::string(PROJECT) + ") " +
                                         std::string(VERSION) + "\n");
            return 0;
        }
        write_all(STDERR_FILENO, std::string(about.name) + ": unknown option '" +
                                     std::string(option) + "'\n" + usage(about));
        return 2;
    }
    Console console(STDIN_FILENO, STDOUT_FILENO);
    SystemClock clock;
    run(console, clock);
    return 0;
}

}  // namespace common
