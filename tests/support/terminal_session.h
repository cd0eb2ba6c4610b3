// Runs a real program of bin/ on a pseudo-terminal, as a person at a terminal
// would: standard input and output are the terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct TerminalResult {
    std::string output;  // every byte the program wrote to the terminal
    int exit_status;     // the exit code, or 128 + signal number
};

// Types `input` (whole lines) at a terminal that neither echoes nor changes
// what the program writes, then the end-of-file key, and collects the output
// until the program exits. The locale variables LC_ALL, LC_CTYPE and LANG
// are cleared, then `environment` ("NAME=value") is set.
TerminalResult run_on_terminal(const std::string& program, std::string_view input,
                               const std::vector<std::string>& environment,
                               const std::vector<std::string>& arguments = {});

}  // namespace test_support
