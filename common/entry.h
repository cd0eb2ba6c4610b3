// The edge every program's main() goes through: the command line, standard
// input and output, and the system clock, handed to the program's run function.
#pragma once

#include <string_view>

#include "console/clock.h"
#include "console/console.h"

namespace common {

// What --help and --version say about a program.
struct About {
    std::string_view name;     // the executable's name
    std::string_view summary;  // one line: what the program simulates
};

// A program's whole dialogue on a console, with a clock.
using RunFunction = void (*)(Console&, Clock&);

// Runs `run` on standard input and output with the system clock, after the
// options: --help (-h) and --version print and exit 0, --echo writes back every
// token read, --show and --pictures FILE draw the structures (watch.h),
// --utf8 and --latin1 choose the encoding; anything else, or an option given
// twice, prints one line saying so and "Try '<program> --help'." on standard
// error and exits 2. Without --utf8 or
// --latin1, Latin-1 goes out and comes in as UTF-8 at a terminal in a UTF-8
// locale; at a terminal, the output ends on a fresh line. Returns the exit
// status: 1 when the output could not be written or memory ran out.
int program_main(int argc, char** argv, const About& about, RunFunction run);

// Told by the programs' operator new (program_start.cpp) that the C library
// has no memory left, just before it throws: should not even the exception be
// had, the program still ends saying "out of memory".
void note_memory_ran_out() noexcept;

}  // namespace common
