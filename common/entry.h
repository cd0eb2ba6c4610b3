// The edge every program's main() goes through: the command line, standard
// input and output, and the system clock, handed to the program's run function.
#pragma once

#include <string_view>

#include "clock.h"
#include "console.h"

namespace common {

// What --help and --version say about a program.
struct About {
    std::string_view name;     // the executable's name
    std::string_view summary;  // one line: what the program simulates
};

// A program's whole dialogue on a console, with a clock.
using RunFunction = void (*)(Console&, Clock&);

// Runs `run` on standard input and output with the system clock, after the
// options: --help and --version print and exit 0, --echo writes back every
// token read, anything else prints the usage on standard error and exits 2.
// At a terminal in a UTF-8 locale, Latin-1 goes out and comes in as UTF-8; at
// a terminal, the output ends on a fresh line. Returns the exit status.
int program_main(int argc, char** argv, const About& about, RunFunction run);

}  // namespace common
