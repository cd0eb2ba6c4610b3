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
// options: --help and --version print and exit 0, anything else unknown
// prints the usage on standard error and exits 2. Returns the exit status.
int program_main(int argc, char** argv, const About& about, RunFunction run);

}  // namespace common
