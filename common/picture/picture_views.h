// The two ways a picture is shown: as text at a terminal (--show) and as a
// Graphviz graph (--pictures). Both write into a string the caller sends on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "picture.h"

namespace common {

// When a picture is taken: after the start-up, after a menu command, at the end.
struct Step {
    enum Kind : std::uint8_t { START_UP, CHOICE, END } kind = START_UP;
    std::int32_t choice = 0;   // CHOICE: the menu choice performed
    std::uint64_t number = 0;  // 0 for the start-up, then one more a picture
};

// ---- what both views say alike (picture_views.cpp) ----

// What a step is called in pictures: "start-up", "choice 3", "end".
std::string step_label(const Step& step);

// How many groups from `first` on are shown as one: a run of empty numbered
// structures of one name ("in_queues[0-9]") is said once. `name` gets the
// name to show.
std::size_t groups_shown_as_one(const Picture& picture, std::size_t first, std::string& name);

// Appends `bytes` (Latin-1) as UTF-8, control bytes (but tab and newline, when
// `keep_layout`) as their Unicode control pictures, and the C1 controls
// (0x80-0x9F), which have none, as U+FFFD.
void append_latin1_as_utf8(std::string_view bytes, bool keep_layout, std::string& out);

// ---- the views ----

// What a step is called in a pictures file: what happened, in the menu's own
// words and with the values typed for it ("5 OUT CASELLO GENERICO · AB123CD 0"
// for choice 5 of a menu holding the line "5- OUT CASELLO GENERICO.", then
// the values). `values`: the tokens typed after the choice, a blank before
// each; a long run of them is cut. Latin-1, as typed.
std::string step_name(const Step& step, std::string_view menu, std::string_view values);

// Appends the picture as text: a chain on one line (head -> records -> tail),
// a tree sideways with its branches, a table as aligned rows. `utf8`: arrows
// and box lines, and Latin-1 bytes as UTF-8; otherwise plain ASCII and the
// bytes as they are. Control bytes in typed words never reach the terminal.
void render_text(const Picture& picture, std::string_view program, const Step& step, bool utf8,
                 std::string& out);

// Appends the step's header (its dialogue, one comment line a line) and the
// picture as one Graphviz digraph, every text as UTF-8 and every typed word
// escaped, so that no word can change the graph's shape. `left_out`: bytes of
// the dialogue that were not kept, said on a line of their own at its end.
void render_dot(const Picture& picture, std::string_view program, const Step& step,
                std::string_view dialogue, std::uint64_t left_out, std::string& out);
// The same, the step called `name` (step_name), with the tokens read in it
// (`typed`, a blank before each) on a line of their own after the name.
void render_dot(const Picture& picture, std::string_view program, const Step& step,
                std::string_view name, std::string_view typed, std::string_view dialogue,
                std::uint64_t left_out, std::string& out);

// The first line of a pictures file.
void render_dot_file_header(std::string_view program, std::string& out);

}  // namespace common
