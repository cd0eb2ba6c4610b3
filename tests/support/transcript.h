// The one harness every program's tests use: tables of transcripts (what the
// user types, the exact bytes the program writes, the clock's readings) run
// in memory, and the check that the end of input ends a dialogue quietly
// after any token.
#pragma once

#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "entry.h"

namespace test_support {

// One row of a transcript table. The id is short and numbered within its
// file ("t7"), so a failure names its row.
struct Transcript {
    const char* id;
    std::string input;
    std::string expected;
    std::vector<std::time_t> clock = {0};  // readings in order; the last one repeats
};

// Runs `run`'s whole dialogue on `input` in memory; returns every byte written.
std::string run_dialogue(common::RunFunction run, std::string_view input,
                         const std::vector<std::time_t>& clock = {0});

// Each row's output, byte for byte; a failure names the row.
void expect_transcripts(common::RunFunction run, std::span<const Transcript> rows);

// Cuts `session` after every token (and before the first): each cut ends the
// program at once, with exactly the full session's output up to that point
// and nothing more, so never with `closing`.
void expect_quiet_end_after_every_token(common::RunFunction run, std::string_view session,
                                        std::string_view closing,
                                        const std::vector<std::time_t>& clock = {0});

}  // namespace test_support
