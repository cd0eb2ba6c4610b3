// The transcript harness: dialogues in memory with a scripted clock.
#include "transcript.h"

#include <gtest/gtest.h>

#include "console/clock.h"
#include "console/console.h"

namespace test_support {

// Runs a program's dialogue in memory and compares what it writes, either with a table's expected
// bytes or with the output of its own full session. Each run gets a fresh console and a fresh
// clock, so rows and cuts do not affect each other.
std::string run_dialogue(common::RunFunction run, std::string_view input,
                         const std::vector<std::time_t>& clock) {
    common::Console console(input);
    common::TestClock readings(clock);
    run(console, readings);
    return console.output();
}

void expect_transcripts(common::RunFunction run, std::span<const Transcript> rows) {
    for (const Transcript& row : rows) {
        EXPECT_EQ(run_dialogue(run, row.input, row.clock), row.expected) << "row " << row.id;
    }
}

void expect_quiet_end_after_every_token(common::RunFunction run, std::string_view session,
                                        std::string_view closing,
                                        const std::vector<std::time_t>& clock) {
    const std::string full = run_dialogue(run, session, clock);
    // If the full session never reached the closing text, the check that no cut shows it would
    // prove nothing.
    ASSERT_TRUE(full.ends_with(closing)) << "the whole session must reach choice 0";
    std::size_t cut = 0;
    for (;;) {
        const std::string_view prefix = session.substr(0, cut);
        const std::string out = run_dialogue(run, prefix, clock);
        EXPECT_EQ(full.compare(0, out.size(), out), 0) << "cut after: " << prefix;
        EXPECT_FALSE(out.ends_with(closing)) << "cut after: " << prefix;
        cut = session.find_first_not_of(" \t\n\r\v\f", cut);  // the next token
        // The session should end with its last token: "5 0" is cut at 0 and 1, then the search for
        // the end of "0" stops the loop. A trailing blank would make the complete dialogue count
        // as a cut.
        if (cut == std::string_view::npos) break;
        cut = session.find_first_of(" \t\n\r\v\f", cut);  // its end
        if (cut == std::string_view::npos) break;         // the last token: the whole session
    }
}

}  // namespace test_support
