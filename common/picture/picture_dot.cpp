// A picture as a Graphviz digraph, headed by its step's dialogue.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "picture_views.h"

namespace common {
namespace {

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

// Appends `text` (Latin-1) as the text of an HTML-like label: the four
// characters that mark up such a label written as entities, and a backslash
// doubled, since Graphviz reads "\N" or "\G" there too as a name.
void append_html(std::string_view text, std::string& out) {
    std::string utf8;
    append_latin1_as_utf8(text, false, utf8);
    for (const char c : utf8) {
        switch (c) {
            case '&':
                out.append("&amp;");
                break;
            case '<':
                out.append("&lt;");
                break;
            case '>':
                out.append("&gt;");
                break;
            case '"':
                out.append("&quot;");
                break;
            case '\\':
                out.append("\\\\");
                break;
            default:
                out.push_back(c);
        }
    }
}

constexpr std::string_view CHANGED_FILL = "#ffe08a";

// The groups are laid out top down, one under another in their order: a
// chain is one row, left to right; a tree hangs from its root, as textbooks
// draw it, every left child left of its right one; a table is one block,
// its rows under one header.
class DotView {
  public:
    DotView(const Picture& picture, std::string& out) : picture_(picture), out_(out) {}

    void group(std::size_t g, const PictureGroup& group, std::string_view name) {
        const std::string above_owner = group_drawn_ ? owner() : std::string();
        const std::string above_bottom = bottom_;
        group_ = g;
        group_drawn_ = true;
        members_.clear();
        out_.append("  subgraph cluster_").append(std::to_string(g)).append(" {\n");
        out_.append("    style=\"rounded,dashed\"; color=\"#999999\"; label=\"\";\n");
        // The structure's name: where head, tail and top start from. Bold as
        // markup, not as a font name: Graphviz sizes "Helvetica-Bold" by the
        // plain face's widths when it has no fonts of its own (the page).
        out_.append("    ").append(owner()).append(" [shape=plaintext, label=<<B>");
        append_html(name, out_);
        if (group.node_count == 0) out_.append("<BR/>(empty)");
        out_.append("</B>>];\n");
        members_.push_back(owner());
        bottom_ = owner();
        if (group.node_count > 0) {
            const PictureNode* nodes = picture_.nodes(group);
            if (group.shape == Shape::TABLE) {
                table(group, nodes);
            } else if (group.shape == Shape::TREE) {
                tree(group, nodes);
            } else {
                for (std::uint32_t i = 0; i < group.node_count; ++i) record(i, nodes[i]);
                chain(group, nodes);
            }
        }
        out_.append("  }\n");
        // This group's name under the last level of the one before, so that
        // the groups stand one under another, and under that one's name, so
        // that the names stand in one column, at the left where they can.
        if (above_owner.empty()) return;
        out_.append("  ").append(above_owner).append(" -> ").append(owner());
        out_.append(" [style=invis, weight=10];\n");
        if (above_bottom == above_owner) return;
        out_.append("  ").append(above_bottom).append(" -> ").append(owner());
        out_.append(" [style=invis, weight=0];\n");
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

    // Starts a node of the group's: `attributes` follow its name.
    void declare(const std::string& named, std::string_view attributes) {
        out_.append("    ").append(named).append(" [").append(attributes).append("];\n");
        members_.push_back(named);
    }

    // A record is a column of label|value lines; a changed one is filled and
    // framed thicker. HTML-like, since Graphviz routes the links of a row
    // badly between record shapes.
    void record(std::uint32_t i, const PictureNode& shown) {
        out_.append("    ").append(node(i)).append(" [shape=plain, label=<<TABLE BORDER=\"");
        out_.append(shown.changed ? "2" : "0").append("\" CELLBORDER=\"1\" CELLSPACING=\"0\"");
        if (shown.changed) out_.append(" BGCOLOR=\"").append(CHANGED_FILL).append("\"");
        out_.append(" CELLPADDING=\"3\">");
        const PictureField* fields = picture_.fields(shown);
        for (std::uint32_t f = 0; f < shown.field_count; ++f) {
            out_.append("<TR><TD ALIGN=\"LEFT\">");
            append_html(picture_.label(fields[f]), out_);
            out_.append("</TD><TD>");
            append_html(picture_.value(fields[f]), out_);
            out_.append("</TD></TR>");
        }
        out_.append("</TABLE>>];\n");
        members_.push_back(node(i));
    }

    void edge(const std::string& from, const std::string& to, std::string_view label,
              std::string_view extra = {}) {
        out_.append("    ").append(from).append(" -> ").append(to);
        out_.append(" [xlabel=\"").append(label).append("\"").append(extra).append("];\n");
    }

    std::string null_point(std::string_view suffix) {
        std::string point = name('z', suffix);
        declare(point, "shape=point, width=0.06");
        return point;
    }

    std::string more(const PictureGroup& group) {
        std::string cut = name('c');
        std::string label = "shape=plaintext, label=\"\u2026 ";
        if (group.hidden_at_least) label.append("over ");
        label.append(std::to_string(group.hidden)).append(" more \u2026\"");
        declare(cut, label);
        return cut;
    }

    // One node: the labels of the first row as the header, then a line a
    // row, a changed row filled; each column as wide as its widest text.
    void table(const PictureGroup& group, const PictureNode* nodes) {
        const std::string block = node(0);
        out_.append("    ").append(block).append(
            " [shape=plaintext, label=<<TABLE BORDER=\"0\" CELLBORDER=\"1\" CELLSPACING=\"0\" "
            "CELLPADDING=\"4\">");
        const PictureField* header = picture_.fields(nodes[0]);
        out_.append("<TR>");
        for (std::uint32_t f = 0; f < nodes[0].field_count; ++f) {
            out_.append("<TD><B>");
            append_html(picture_.label(header[f]), out_);
            out_.append("</B></TD>");
        }
        out_.append("</TR>");
        for (std::uint32_t i = 0; i < group.node_count; ++i) {
            const PictureField* fields = picture_.fields(nodes[i]);
            out_.append("<TR>");
            for (std::uint32_t f = 0; f < nodes[i].field_count; ++f) {
                out_.append("<TD");
                if (nodes[i].changed) out_.append(" BGCOLOR=\"").append(CHANGED_FILL).append("\"");
                out_.append(">");
                append_html(picture_.value(fields[f]), out_);
                out_.append("</TD>");
            }
            out_.append("</TR>");
        }
        out_.append("</TABLE>>];\n");
        members_.push_back(block);
        out_.append("    ").append(owner()).append(" -> ").append(block);
        out_.append(" [style=invis];\n");
        out_.append("    { rank=same; ").append(owner()).append("; ").append(block).append("; }\n");
    }

    // One row from the name on: the records in their order, the cut where it
    // is, and null at the end.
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
        out_.append("    { rank=same;");
        for (const std::string& member : members_) out_.append(" ").append(member).append(";");
        out_.append(" }\n");
        if (group.shape == Shape::QUEUE) {
            edge(owner(), node(group.node_count - 1), "tail", ", style=dashed, constraint=false");
        }
    }

    // Each record's `prev` drawn where it points: a record shown, null, the
    // records beyond the cut, or somewhere this picture does not show. A link
    // back along the row is written forward and drawn backward (dir=back), so
    // that the row keeps its order; null and "?" stand just before the record.
    void prev_links(const PictureGroup& group, const PictureNode* nodes) {
        constexpr std::string_view BACK = ", style=dashed, constraint=false, dir=back";
        for (std::uint32_t i = 0; i < group.node_count; ++i) {
            std::uint32_t j = 0;
            while (j < group.node_count && nodes[j].id != nodes[i].prev) ++j;
            if (nodes[i].prev == nullptr) {
                const std::string null = null_point("prev" + std::to_string(i));
                edge(null, node(i), "prev", ", style=dashed, dir=back");
                if (i == 0) {  // between the name and the head
                    out_.append("    ").append(owner()).append(" -> ").append(null);
                    out_.append(" [style=invis];\n");
                }
            } else if (j < i) {
                edge(node(j), node(i), "prev", BACK);
            } else if (j < group.node_count) {
                edge(node(i), node(j), "prev", ", style=dashed, constraint=false");
            } else if (i == group.cut_at && group.hidden > 0) {
                edge(name('c'), node(i), "prev", BACK);
            } else {
                const std::string unknown = name('u', std::to_string(i));
                declare(unknown, "shape=plaintext, label=\"?\"");
                edge(unknown, node(i), "prev", ", style=dashed, dir=back");
            }
        }
    }

    // Top down from the root, as textbooks draw it. Under each node an unseen
    // spine, held straight down as deep as its subtree goes, parts its left
    // subtree from its right one; a lone child's missing sibling keeps its
    // room, unseen. Every level's nodes are put in their order, left to
    // right, by unseen links between them. Graphviz keeps neither that order
    // nor that of a node's out-edges in a graph where any edge has a label
    // (it doubles the ranks): every link's name is an xlabel.
    void tree(const PictureGroup& group, const PictureNode* nodes) {
        // The levels under each node; children come after their parent in a
        // tree picture, so one backward pass sees every child first.
        std::vector<std::uint32_t> depth(group.node_count, 0);
        for (std::uint32_t i = group.node_count; i-- > 0;) {
            for (const std::int32_t link : {nodes[i].left, nodes[i].right}) {
                if (link == NO_NODE) continue;
                const std::uint32_t below =
                    link == CUT_NODE ? 0 : depth[static_cast<std::uint32_t>(link)];
                depth[i] = std::max(depth[i], below + 1);
            }
        }
        edge(owner(), node(0), "root");
        bottom_ = depth[0] > 0 ? name('s', "0_" + std::to_string(depth[0])) : node(0);
        levels_.clear();
        // In order, without recursion: a node is met twice, first to go down
        // its left side, then to take its place and go down its right one.
        struct Visit {
            std::uint32_t node, level;
            bool left_done;
        };
        std::vector<Visit> path{{0, 0, false}};
        while (!path.empty()) {
            Visit& visit = path.back();
            const std::uint32_t i = visit.node, level = visit.level;
            if (!visit.left_done) {
                visit.left_done = true;
                record(i, nodes[i]);
                at_level(level, node(i));
                if (depth[i] > 0 && nodes[i].left >= 0) {
                    path.push_back({static_cast<std::uint32_t>(nodes[i].left), level + 1, false});
                } else if (depth[i] > 0) {
                    child(i, nodes[i].left, "left", level + 1);
                }
                continue;
            }
            path.pop_back();
            if (depth[i] == 0) continue;  // a leaf
            if (nodes[i].left >= 0)
                edge(node(i), node(static_cast<std::uint32_t>(nodes[i].left)), "left");
            spine(i, level, depth[i]);
            if (nodes[i].right >= 0) {
                edge(node(i), node(static_cast<std::uint32_t>(nodes[i].right)), "right");
                path.push_back({static_cast<std::uint32_t>(nodes[i].right), level + 1, false});
            } else {
                child(i, nodes[i].right, "right", level + 1);
            }
        }
        for (const std::vector<std::string>& level : levels_) {
            if (level.size() < 2) continue;
            out_.append("    { rank=same; ");
            for (std::size_t k = 1; k < level.size(); ++k) {
                out_.append(level[k - 1]).append(" -> ").append(level[k]);
                out_.append(" [style=invis]; ");
            }
            out_.append("}\n");
        }
        if (group.hidden > 0) {  // beside the name: a node linked to nothing confuses the layout
            const std::string cut = more(group);
            out_.append("    ").append(owner()).append(" -> ").append(cut);
            out_.append(" [style=invis];\n");
            out_.append("    { rank=same; ").append(owner()).append("; ").append(cut);
            out_.append("; }\n");
        }
    }

    void at_level(std::uint32_t level, const std::string& named) {
        if (levels_.size() <= level) levels_.resize(level + 1);
        levels_[level].push_back(named);
    }

    void spine(std::uint32_t parent, std::uint32_t level, std::uint32_t levels) {
        std::string above = node(parent);
        for (std::uint32_t down = 1; down <= levels; ++down) {
            std::string here = name('s', std::to_string(parent) + "_" + std::to_string(down));
            declare(here, "shape=point, width=0, style=invis");
            at_level(level + down, here);
            out_.append("    ").append(above).append(" -> ").append(here);
            out_.append(" [style=invis, weight=1000];\n");
            above = std::move(here);
        }
    }

    // A child that is no record: the room kept for a missing one, or the cut.
    void child(std::uint32_t parent, std::int32_t link, std::string_view side,
               std::uint32_t level) {
        std::string to =
            name(link == CUT_NODE ? 'c' : 'p', std::to_string(parent) + std::string(side));
        if (link == CUT_NODE) {
            declare(to, "shape=plaintext, label=\"\u2026\"");
            edge(node(parent), to, side);
        } else {
            declare(to, "shape=box, width=0.5, style=invis");
            out_.append("    ").append(node(parent)).append(" -> ").append(to);
            out_.append(" [style=invis];\n");
        }
        at_level(level, to);
    }

    const Picture& picture_;
    std::string& out_;
    std::size_t group_ = 0;
    std::vector<std::string> members_;  // the nodes of a chain's row
    std::string bottom_;                // a node on the group's last level
    bool group_drawn_ = false;
    std::vector<std::vector<std::string>> levels_;  // a tree's nodes by level, left to right
};

}  // namespace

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
    out.append(
        "  graph [newrank=true, nodesep=0.5, forcelabels=true, fontname=\"Helvetica\", "
        "fontsize=12, labelloc=t, label=\"");
    out.append(program).append(" \u00B7 step ").append(std::to_string(step.number));
    out.append(" \u00B7 ");
    append_escaped(name, "\"\\", out);
    out.append("\"];\n");
    out.append("  node [fontname=\"Helvetica\", fontsize=10];\n");
    out.append("  edge [fontname=\"Helvetica\", fontsize=8, arrowsize=0.6];\n");
    DotView view(picture, out);
    for (std::size_t g = 0; g < picture.groups().size();) {
        std::string group_name;
        const std::size_t run = groups_shown_as_one(picture, g, group_name);
        view.group(g, picture.groups()[g], group_name);
        g += run;
    }
    out.append("}\n");
}

}  // namespace common
