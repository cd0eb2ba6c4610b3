// A picture as text, for the terminal.
#include <algorithm>

#include "picture_views.h"

namespace common {
namespace {

// Writes the groups of a picture into a caller's string, under a title line for the step.
// render_text walks the groups and hands each to TextView, which picks a layout by shape: aligned
// rows, a sideways tree, or a one-line chain for the rest. The layouts share one output string and
// one set of glyphs, Unicode or ASCII, chosen once at construction. Words from the picture's
// records pass through a filter for control bytes on their way out, while the glyphs are appended
// as they are.
struct Glyphs {
    std::string_view to, from, both, dots, rule, tee_up, tee_down, bar, dot;
};
constexpr Glyphs UNICODE_GLYPHS{" \u2192 ",
                                " \u2190 ",
                                " \u21C4 ",
                                "\u2026",
                                "\u2500\u2500",
                                "\u250C\u2500\u2500 ",
                                "\u2514\u2500\u2500 ",
                                "\u2502   ",
                                " \u00B7 "};
constexpr Glyphs ASCII_GLYPHS{" -> ", " <- ", " <-> ", "...", "--", ",-- ", "`-- ", "|   ", " - "};

class TextView {
  public:
    TextView(const Picture& picture, bool utf8, std::string& out)
        : picture_(picture),
          utf8_(utf8),
          glyphs_(utf8 ? UNICODE_GLYPHS : ASCII_GLYPHS),
          out_(out) {}

    // In ASCII, step 2 of a program "demo" with choice 5 reads "-- demo - step 2 - choice 5 -- (*
    // changed by this step)".
    void title(std::string_view program, const Step& step) {
        out_.append(glyphs_.rule).append(" ").append(program).append(glyphs_.dot);
        out_.append("step ").append(std::to_string(step.number)).append(glyphs_.dot);
        out_.append(step_label(step));
        out_.append(" ").append(glyphs_.rule).append(" (* changed by this step)\n");
    }

    void group(const PictureGroup& group, std::string_view name) {
        out_.append(name);
        // The layouts rely on this return: table() reads nodes[0] for its headings and tree()
        // starts at node 0, so neither may see an empty group.
        if (group.node_count == 0) {
            out_.append("  empty\n");
            return;
        }
        switch (group.shape) {
            case Shape::TABLE:
                return table(group);
            case Shape::TREE:
                return tree(group);
            default:
                return chain(group);
        }
    }

  private:
    // Latin-1 bytes as the terminal takes them; control bytes (C0, DEL and
    // C1, whose 0x9B a terminal may take for CSI) made visible.
    void bytes(std::string_view text) {
        // Layout is not kept here, so a tab or newline in a value also becomes a visible picture
        // and cannot break a row or a chain's line.
        if (utf8_) return append_latin1_as_utf8(text, false, out_);
        for (const char c : text) {
            // Where char is signed, 0x9B would compare as negative and the C1 range test would
            // miss it. Bytes from 0xA0 up pass unchanged.
            const auto byte = static_cast<unsigned char>(c);
            const bool control = byte < 0x20 || (byte >= 0x7F && byte < 0xA0);
            out_.push_back(control ? '?' : c);
        }
    }

    void record(const PictureNode& node) {
        out_.push_back('[');
        const PictureField* fields = picture_.fields(node);
        for (std::uint32_t i = 0; i < node.field_count; ++i) {
            if (i > 0) out_.append(", ");
            bytes(picture_.label(fields[i]));
            out_.push_back('=');
            bytes(picture_.value(fields[i]));
        }
        out_.push_back(']');
        if (node.changed) out_.push_back('*');
    }

    // With 5 hidden, the ASCII form is "... 5 more ...", or "... over 5 more ..." when the count
    // is only a lower bound.
    void more(const PictureGroup& group) {
        out_.append(glyphs_.dots).append(group.hidden_at_least ? " over " : " ");
        out_.append(std::to_string(group.hidden)).append(" more ").append(glyphs_.dots);
    }

    // A doubly linked list's records are joined both ways only where the
    // later one's `prev` names the earlier one.
    void chain(const PictureGroup& group) {
        const PictureNode* nodes = picture_.nodes(group);
        const bool doubly = group.shape == Shape::DOUBLE_LIST;
        out_.append("  ").append(group.shape == Shape::STACK ? "top" : "head").append(glyphs_.to);
        // Runs one past the last record so that a cut after all the shown records is still drawn.
        // With 3 records, cut_at 2 and 5 hidden, a list reads head -> [..] -> [..] -> ... 5 more
        // ... -> [..] -> null.
        for (std::uint32_t i = 0; i <= group.node_count; ++i) {
            const bool cut_here = i == group.cut_at && group.hidden > 0;
            if (cut_here) {
                if (i > 0) out_.append(doubly ? glyphs_.both : glyphs_.to);
                more(group);
            }
            if (i == group.node_count) break;
            if (i > 0 || cut_here) {
                // cut_here is tested first: i can be 0 here only at a cut, and then nodes[i - 1]
                // must not be read.
                const bool both = doubly && (cut_here || nodes[i].prev == nodes[i - 1].id);
                out_.append(both ? glyphs_.both : glyphs_.to);
            }
            record(nodes[i]);
        }
        if (group.shape == Shape::QUEUE) {
            // A queue ends at its tail pointer instead of null. For other shapes, null is left out
            // when the hidden count is a lower bound.
            out_.append(glyphs_.from).append("tail");
        } else if (!group.hidden_at_least) {
            out_.append(glyphs_.to).append("null");
        }
        out_.push_back('\n');
    }

    // Rows under their labels, each column as wide as its widest text.
    void table(const PictureGroup& group) {
        out_.push_back('\n');
        const PictureNode* nodes = picture_.nodes(group);
        std::vector<std::size_t> widths;
        // Grows on demand, since rows may differ in their number of fields.
        auto widen = [&](std::size_t column, std::size_t width) {
            if (widths.size() <= column) widths.resize(column + 1, 0);
            widths[column] = std::max(widths[column], width);
        };
        for (std::uint32_t i = 0; i < group.node_count; ++i) {
            const PictureField* fields = picture_.fields(nodes[i]);
            for (std::uint32_t f = 0; f < nodes[i].field_count; ++f) {
                widen(f, picture_.label(fields[f]).size());
                widen(f, picture_.value(fields[f]).size());
            }
        }
        auto cell = [&](std::string_view text, std::size_t column) {
            out_.append("  ");
            bytes(text);
            // Pads by Latin-1 length, not by bytes written: bytes() turns each input byte into one
            // character, though that may take several bytes in UTF-8. Beside a widest text of 4,
            // "id" gets 2 blanks. Every text was measured above, so the subtraction cannot wrap.
            // The last column needs no padding.
            if (column + 1 < widths.size()) out_.append(widths[column] - text.size(), ' ');
        };
        // Headings come from the first row alone; later rows add only their values.
        const PictureField* first = picture_.fields(nodes[0]);
        for (std::uint32_t f = 0; f < nodes[0].field_count; ++f) cell(picture_.label(first[f]), f);
        out_.push_back('\n');
        for (std::uint32_t i = 0; i < group.node_count; ++i) {
            const PictureField* fields = picture_.fields(nodes[i]);
            for (std::uint32_t f = 0; f < nodes[i].field_count; ++f) {
                cell(picture_.value(fields[f]), f);
            }
            if (nodes[i].changed) out_.append(" *");
            out_.push_back('\n');
        }
    }

    // Sideways: greater keys above their parent, smaller below, each level
    // four columns to the right. The drawn part of a tree is a few levels, but
    // the walk is a loop all the same.
    void tree(const PictureGroup& group) {
        out_.push_back('\n');
        enum Side : std::uint8_t { ROOT, ABOVE, BELOW };
        struct Visit {
            std::int32_t node;
            std::string prefix;
            Side side;
            bool expanded;
        };
        const PictureNode* nodes = picture_.nodes(group);
        // An explicit stack replaces recursion. Each node is popped twice: first to push its
        // children and itself again with `expanded` set, then to be printed.
        std::vector<Visit> pending{{0, "    ", ROOT, false}};
        while (!pending.empty()) {
            // Moved out before the pop, because the pushes below may reallocate the vector.
            Visit visit = std::move(pending.back());
            pending.pop_back();
            // Must come before nodes[] is indexed: CUT_NODE marks a subtree left out, not a
            // position in the array.
            if (visit.node == CUT_NODE) {
                out_.append(visit.prefix)
                    .append(visit.side == ABOVE ? glyphs_.tee_up : glyphs_.tee_down);
                out_.append(glyphs_.dots).push_back('\n');
                continue;
            }
            const PictureNode& node = nodes[visit.node];
            if (visit.expanded) {
                out_.append(visit.side == ROOT ? "  root " : visit.prefix);
                if (visit.side != ROOT) {
                    out_.append(visit.side == ABOVE ? glyphs_.tee_up : glyphs_.tee_down);
                }
                record(node);
                out_.push_back('\n');
                continue;
            }
            // A bar is needed where a subtree's lines lie between this node and its parent. For a
            // node above its parent that is the subtree below it, and for a node below its parent
            // the one above it.
            const std::string below_prefix =
                visit.side == ROOT
                    ? visit.prefix + "  "
                    : visit.prefix + (visit.side == ABOVE ? std::string(glyphs_.bar) : "    ");
            const std::string above_prefix =
                visit.side == ROOT
                    ? visit.prefix + "  "
                    : visit.prefix + (visit.side == BELOW ? std::string(glyphs_.bar) : "    ");
            // Pushed in reverse: the right subtree is drawn first, then the node, then the left.
            if (node.left != NO_NODE) pending.push_back({node.left, below_prefix, BELOW, false});
            pending.push_back({visit.node, visit.prefix, visit.side, true});
            // Pushed last, so popped first. A root 0 with left 1 and right 2 prints 2, then 0,
            // then 1.
            if (node.right != NO_NODE) pending.push_back({node.right, above_prefix, ABOVE, false});
        }
        // The cut branches show only dots; the total hidden is said once, under the tree.
        if (group.hidden > 0) {
            out_.append("  ");
            more(group);
            out_.push_back('\n');
        }
    }

    const Picture& picture_;
    bool utf8_;
    // Refers to one of the two namespace constants, which outlive any view.
    const Glyphs& glyphs_;
    std::string& out_;
};

}  // namespace

void render_text(const Picture& picture, std::string_view program, const Step& step, bool utf8,
                 std::string& out) {
    TextView view(picture, utf8, out);
    view.title(program, step);
    std::string name;
    for (std::size_t g = 0; g < picture.groups().size();) {
        // A run is at least 1, so the loop always advances. Empty groups "a[0]", "a[1]" and "a[2]"
        // give a run of 3 and the name "a[0-2]"; passing only the first group is enough, as a
        // longer run holds only empty ones.
        const std::size_t run = groups_shown_as_one(picture, g, name);
        view.group(picture.groups()[g], name);
        g += run;
    }
}

}  // namespace common
