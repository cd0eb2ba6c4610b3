// A picture as a Graphviz digraph, headed by its step's dialogue.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "picture_views.h"

namespace common {
namespace {

constexpr std::string_view CHANGED_STYLE = ", style=\"filled,bold\", fillcolor=\"#ffe08a\"";

// Appends `text` (Latin-1) inside a double-quoted DOT string, with a backslash
// before each of `escaped`. Graphviz reads "&lt;" or "&#65;" in a label as the
// character it names: '&' is written as "&amp;".
void append_escaped(std::string_view text, std::string_view escaped, std::string& out) {
    std::string utf8;
    append_latin1_as_utf8(text, false, utf8);
    for (const char c : utf8) {
        if (c == '&') {
            out.append("&amp;");
            continue;
        }
        if (escaped.find(c) != std::string_view::npos) out.push_back('\\');
        out.push_back(c);
    }
}

// The menu's own words for `choice`: the line that starts, after its blanks,
// with the number and a dash ("\t\t5- OUT CASELLO GENERICO.", "\t\t3 -stampa "),
// as "5 OUT CASELLO GENERICO"; empty when no line has it.
std::string menu_item(std::string_view menu, std::int32_t choice) {
    const std::string number = std::to_string(choice);
    constexpr std::string_view BLANKS = " \t";
    while (!menu.empty()) {
        const std::size_t end = std::min(menu.find('\n'), menu.size());
        std::string_view line = menu.substr(0, end);
        menu.remove_prefix(std::min(end + 1, menu.size()));
        line.remove_prefix(std::min(line.find_first_not_of(BLANKS), line.size()));
        if (!line.starts_with(number)) continue;
        line.remove_prefix(number.size());
        line.remove_prefix(std::min(line.find_first_not_of(BLANKS), line.size()));
        if (!line.starts_with('-')) continue;
        line.remove_prefix(1);
        line.remove_prefix(std::min(line.find_first_not_of(BLANKS), line.size()));
        const std::size_t last = line.find_last_not_of(" \t.:");
        line = line.substr(0, last == std::string_view::npos ? 0 : last + 1);
        return line.empty() ? number : number + " " + std::string(line);
    }
    return {};
}

// The most of the typed values a step's name shows.
constexpr std::size_t NAME_VALUES = 60;

class DotView {
  public:
    DotView(const Picture& picture, std::string& out) : picture_(picture), out_(out) {}

    void group(std::size_t g, const PictureGroup& group, std::string_view name) {
        group_ = g;
        out_.append("  subgraph cluster_").append(std::to_string(g)).append(" {\n");
        out_.append("    style=\"rounded,dashed\"; color=\"#999999\"; label=\"\";\n");
        // The structure's name: where head, tail and top start from.
        out_.append("    ").append(owner()).append(
            " [shape=plaintext, fontname=\"Helvetica-Bold\", label=\"");
        quoted(name);
        if (group.node_count == 0) out_.append("\\n(empty)");
        out_.append("\"];\n");
        const PictureNode* nodes = picture_.nodes(group);
        const bool row = group.shape == Shape::TABLE;
        for (std::uint32_t i = 0; i < group.node_count; ++i) record(i, nodes[i], row);
        if (group.node_count > 0) {
            if (group.shape == Shape::TABLE) {
                table(group);
            } else if (group.shape == Shape::TREE) {
                tree(group, nodes);
            } else {
                chain(group, nodes);
            }
        }
        out_.append("  }\n");
    }

  private:
    // A node's name: a letter for its kind, the group's number, and what it is in the group.
    std::string name(char kind, std::string_view what = {}) const {
        std::string named(1, kind);
        named.append(std::to_string(group_));
        if (!what.empty()) named.append("_").append(what);
        return named;
    }
    std::string owner() const { return name('g'); }
    std::string node(std::uint32_t i) const { return name('n', std::to_string(i)); }

    void escape(std::string_view text, std::string_view escaped) {
        append_escaped(text, escaped, out_);
    }
    void quoted(std::string_view text) { escape(text, "\"\\"); }
    // In a record label braces, bars, angle brackets and blanks have meanings
    // of their own: every one of them is escaped too.
    void field_text(std::string_view text) { escape(text, "\"\\{}|<> "); }

    // A record is a column of label|value lines; a table's row is the same
    // turned on its side (the outer braces), its labels above its values.
    void record(std::uint32_t i, const PictureNode& shown, bool row) {
        out_.append("    ").append(node(i)).append(" [shape=record, label=\"");
        if (row) out_.push_back('{');
        const PictureField* fields = picture_.fields(shown);
        for (std::uint32_t f = 0; f < shown.field_count; ++f) {
            if (f > 0) out_.push_back('|');
            out_.push_back('{');
            field_text(picture_.label(fields[f]));
            out_.push_back('|');
            field_text(picture_.value(fields[f]));
            out_.push_back('}');
        }
        if (row) out_.push_back('}');
        out_.push_back('"');
        if (shown.changed) out_.append(CHANGED_STYLE);
        out_.append("];\n");
    }

    void edge(const std::string& from, const std::string& to, std::string_view label,
              std::string_view extra = {}) {
        out_.append("    ").append(from).append(" -> ").append(to);
        out_.append(" [label=\"").append(label).append("\"").append(extra).append("];\n");
    }

    std::string null_point(std::string_view suffix) {
        std::string point = name('z', suffix);
        out_.append("    ").append(point).append(" [shape=point, width=0.06];\n");
        return point;
    }

    std::string more(const PictureGroup& group) {
        std::string cut = name('c');
        out_.append("    ").append(cut).append(" [shape=plaintext, label=\"\u2026 ");
        if (group.hidden_at_least) out_.append("over ");
        out_.append(std::to_string(group.hidden)).append(" more \u2026\"];\n");
        return cut;
    }

    // Rows one under another, in the order of the table: all in one rank,
    // which Graphviz stacks bottom up, so the last row is named first.
    void table(const PictureGroup& group) {
        out_.append("    { rank=same;");
        for (std::uint32_t i = group.node_count; i-- > 0;)
            out_.append(" ").append(node(i)).append(";");
        out_.append(" }\n");
        out_.append("    ").append(owner()).append(" -> ").append(node(0));
        out_.append(" [style=invis];\n");
    }

    void chain(const PictureGroup& group, const PictureNode* nodes) {
        const bool stack = group.shape == Shape::STACK;
        edge(owner(), node(0), stack ? "top" : "head");
        std::string previous = node(0);
        auto link = [&](const std::string& to) {
            edge(previous, to, "next");
            previous = to;
        };
        for (std::uint32_t i = 1; i <= group.node_count; ++i) {
            if (i == group.cut_at && group.hidden > 0) link(more(group));
            if (i < group.node_count) link(node(i));
        }
        if (!group.hidden_at_least) edge(previous, null_point("end"), "next");
        if (group.shape == Shape::DOUBLE_LIST) prev_links(group, nodes);
        if (group.shape == Shape::QUEUE) {
            edge(owner(), node(group.node_count - 1), "tail", ", style=dashed");
        }
    }

    // Each record's `prev` drawn where it points: a record shown, null, the
    // records beyond the cut, or somewhere this picture does not show.
    void prev_links(const PictureGroup& group, const PictureNode* nodes) {
        for (std::uint32_t i = 0; i < group.node_count; ++i) {
            std::string to;
            if (nodes[i].prev == nullptr) {
                to = null_point("prev" + std::to_string(i));
            } else {
                for (std::uint32_t j = 0; j < group.node_count && to.empty(); ++j) {
                    if (nodes[j].id == nodes[i].prev) to = node(j);
                }
            }
            if (to.empty() && i == group.cut_at && group.hidden > 0) to = name('c');
            if (to.empty()) {
                to = name('u', std::to_string(i));
                out_.append("    ").append(to).append(" [shape=plaintext, label=\"?\"];\n");
            }
            edge(node(i), to, "prev", ", style=dashed, constraint=false");
        }
    }

    // Graphviz stacks a rank's nodes bottom up: left first, so that greater keys are drawn above.
    void tree(const PictureGroup& group, const PictureNode* nodes) {
        edge(owner(), node(0), "root");
        for (std::uint32_t i = 0; i < group.node_count; ++i) {
            child(i, nodes[i].left, "left");
            child(i, nodes[i].right, "right");
        }
        if (group.hidden > 0) more(group);
    }

    void child(std::uint32_t parent, std::int32_t link, std::string_view side) {
        std::string suffix = std::to_string(parent);
        suffix.append(side);
        std::string to;
        if (link == NO_NODE) {
            to = null_point(suffix);
        } else if (link == CUT_NODE) {
            to = name('c', suffix);
            out_.append("    ").append(to).append(" [shape=plaintext, label=\"\u2026\"];\n");
        } else {
            to = node(static_cast<std::uint32_t>(link));
        }
        edge(node(parent), to, side);
    }

    const Picture& picture_;
    std::string& out_;
    std::size_t group_ = 0;
};

}  // namespace

std::string step_label(const Step& step) {
    switch (step.kind) {
        case Step::START_UP:
            return "start-up";
        case Step::CHOICE:
            return "choice " + std::to_string(step.choice);
        case Step::END:
            break;
    }
    return "end";
}

std::string step_name(const Step& step, std::string_view menu, std::string_view values) {
    if (step.kind != Step::CHOICE) return step_label(step);
    std::string name = menu_item(menu, step.choice);
    if (name.empty()) name = step_label(step);
    values.remove_prefix(std::min(values.find_first_not_of(' '), values.size()));
    if (values.empty()) return name;
    name.append(" \xB7 ");  // a middle dot, in Latin-1 like the rest
    if (values.size() <= NAME_VALUES) return name.append(values);
    const std::size_t cut = values.rfind(' ', NAME_VALUES);
    name.append(values.substr(0, cut == std::string_view::npos || cut == 0 ? NAME_VALUES : cut));
    return name.append(" ...");  // there is more
}

void render_dot_file_header(std::string_view program, std::string& out) {
    out.append("// switchsim pictures: ").append(program).append("\n");
}

void render_dot(const Picture& picture, std::string_view program, const Step& step,
                std::string_view dialogue, std::uint64_t left_out, std::string& out) {
    render_dot(picture, program, step, step_label(step), {}, dialogue, left_out, out);
}

void render_dot(const Picture& picture, std::string_view program, const Step& step,
                std::string_view name, std::string_view typed, std::string_view dialogue,
                std::uint64_t left_out, std::string& out) {
    out.append("// step ").append(std::to_string(step.number)).append(": ");
    append_latin1_as_utf8(name, false, out);
    out.push_back('\n');
    if (!typed.empty()) {  // the tokens read, a blank before each
        out.append("//>");
        append_latin1_as_utf8(typed, false, out);
        out.push_back('\n');
    }
    // The dialogue, a comment line a line: "//|" before a line that a newline
    // ends, "//+" before a last piece that none ends (unless a cut follows it).
    while (!dialogue.empty()) {
        const std::size_t end = dialogue.find('\n');
        out.append(end == std::string_view::npos && left_out == 0 ? "//+" : "//|");
        append_latin1_as_utf8(dialogue.substr(0, end), true, out);
        out.push_back('\n');
        dialogue.remove_prefix(end == std::string_view::npos ? dialogue.size() : end + 1);
    }
    if (left_out > 0) {
        out.append("//|\u2026 ").append(std::to_string(left_out));
        out.append(" more bytes of this step's dialogue \u2026\n");
    }
    out.append("digraph \"step ").append(std::to_string(step.number)).append("\" {\n");
    out.append("  graph [rankdir=LR, fontname=\"Helvetica\", fontsize=12, labelloc=t, label=\"");
    out.append(program).append(" \u00B7 step ").append(std::to_string(step.number));
    out.append(" \u00B7 ");
    append_escaped(name, "\"\\", out);
    out.append("\"];\n");
    out.append("  node [fontname=\"Helvetica\", fontsize=10];\n");
    out.append("  edge [fontname=\"Helvetica\", fontsize=8, arrowsize=0.6];\n");
    // Graphviz stacks the clusters of one rank bottom up: the last group first.
    std::vector<std::pair<std::size_t, std::string>> shown;
    for (std::size_t g = 0; g < picture.groups().size();) {
        std::string group_name;
        const std::size_t run = groups_shown_as_one(picture, g, group_name);
        shown.emplace_back(g, std::move(group_name));
        g += run;
    }
    DotView view(picture, out);
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        view.group(it->first, picture.groups()[it->first], it->second);
    }
    out.append("}\n");
}

}  // namespace common
