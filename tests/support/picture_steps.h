// Dialogues run in memory under a watch: every picture a program takes (after
// its start-up, after each menu command, at the end) turned into one compact
// string per structure, so that a table row can say in a line what a step
// drew and what it marked as changed. Also the same dialogues written through
// the Graphviz view, one graph a step, and Graphviz's verdict on each.
#pragma once

#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entry.h"
#include "picture/picture.h"
#include "picture/picture_views.h"

namespace test_support {

// One picture, as strings:
//  - a record: its field values joined by '/', blanks as '_', then '*' when
//    the step marked it changed ("AB123CD/2*");
//  - a queue, list, stack or table: its records head (top, first row) first,
//    blank-separated; a cut is "..N" for N records not shown ("..>N" when the
//    walk stopped short);
//  - a tree: "record(left,right)" from the root, "-" for no child, ".." for a
//    link beyond the cut; a leaf is its record alone ("5/e(3/f,-)").
// What the model says against its own shape is written in as a word starting
// with '!': a queue whose tail is not its last record or whose length is not
// its count, a doubly linked record whose prev is not the one before it, a
// group name drawn twice. No expected string holds one.
struct PictureStep {
    common::Step step;
    std::vector<std::pair<std::string, std::string>> groups;  // in drawing order
    // "name:shape" for every group in drawing order ("book:list stack_top:stack").
    std::string layout;
    // The names of the groups holding a record marked changed, in drawing order.
    std::string changed;

    // The string of the group named `key`, or "@layout", or "@changed";
    // "<no group NAME>" when nothing is drawn under that name.
    std::string operator()(std::string_view key) const;
};

struct PictureRun {
    std::vector<std::time_t> clock = {0};  // the readings, as in the transcripts
    common::Limits limits = {};            // what the pictures show: --show's and --pictures'
    std::vector<std::string> skip;         // labels of fields left out of the strings
};

// Runs `run`'s dialogue on `input` under a watch; one entry per picture, the
// last one the picture taken at the end.
std::vector<PictureStep> picture_steps(common::RunFunction run, std::string_view input,
                                       const PictureRun& how = {});

// The step that a row checks: its number from the start-up's 0, or LAST_COMMAND
// for the picture after the last command (the one before the end's).
inline constexpr int LAST_COMMAND = -1;

// One row of a picture table: typed input, the step, and for chosen keys
// (group names, "@layout", "@changed") the strings expected there.
struct PictureCase {
    const char* id;
    std::string input;
    int step = LAST_COMMAND;
    std::vector<std::pair<std::string, std::string>> expected;
};

// Each row's strings; a failure names the row, the step and the key.
void expect_pictures(common::RunFunction run, std::span<const PictureCase> rows,
                     const PictureRun& how = {});

// ---- the Graphviz view ----

// Whether Graphviz's `dot` can be run here.
bool dot_available();

// Runs `run`'s dialogue on `input` with a watch that writes its graphs to a
// temporary file, as --pictures does; one text per step: its header, its
// dialogue and its digraph.
std::vector<std::string> dot_steps(common::RunFunction run, std::string_view program,
                                   std::string_view input,
                                   const std::vector<std::time_t>& clock = {0});

// Lays out `graph` with `dot -Tsvg`. Empty when dot accepts it and says
// nothing, else what went wrong (its exit status and messages). `svg` gets
// the drawing.
std::string dot_errors(const std::string& graph, std::string& svg);

// `word` as an SVG text shows it: & < > and " as entities, Latin-1 as UTF-8.
std::string svg_text(std::string_view word);

// Every step of `input` is accepted by dot, no drawing holds a <script>
// element, and each of `words` (typed in the dialogue) shows in some step's
// drawing as one whole text as typed: never cut by its braces, bars or angle
// brackets, nor read as markup or as an entity.
void expect_dot_accepts(common::RunFunction run, std::string_view program, std::string_view input,
                        std::span<const std::string> words);

}  // namespace test_support
