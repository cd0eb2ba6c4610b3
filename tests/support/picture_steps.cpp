// Pictures of whole dialogues as compact strings, and their Graphviz graphs
// laid out by dot.
#include "picture_steps.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console/clock.h"
#include "console/console.h"
#include "picture/watch.h"

namespace test_support {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators will point here
// when a Shape is added. The "?" after it is reached only by a value that no case names.
std::string_view shape_name(common::Shape shape) {
    switch (shape) {
        case common::Shape::QUEUE:
            return "queue";
        case common::Shape::LIST:
            return "list";
        case common::Shape::DOUBLE_LIST:
            return "double_list";
        case common::Shape::TREE:
            return "tree";
        case common::Shape::STACK:
            return "stack";
        case common::Shape::TABLE:
            return "table";
    }
    return "?";
}

// Writes one group of a picture as a short string that a test can compare whole. It keeps
// references to the picture and the skip list, so both must outlive it, and nodes_ is valid only
// once group() has set it for the group being written.
class Describe {
  public:
    Describe(const common::Picture& picture, const std::vector<std::string>& skip)
        : picture_(picture), skip_(skip) {}

    // A list of two changed records comes out as "1/3/beta* 5/3/alfa*", and an empty one as "". A
    // tree is written from node 0 as its root, with the count of hidden nodes at the end, because
    // its cuts are already marked in place by "..".
    std::string group(const common::PictureGroup& group) {
        nodes_ = picture_.nodes(group);
        std::string out;
        if (group.shape == common::Shape::TREE) {
            if (group.node_count > 0) tree(0, group.node_count, out);
            if (group.hidden > 0) out.append(" ").append(cut_word(group));
        } else {
            chain(group, out);
        }
        return out;
    }

  private:
    // "..N", or "..>N" when the walk stopped short.
    static std::string cut_word(const common::PictureGroup& group) {
        // With hidden at 12 this gives "..12", or "..>12" when 12 is only a lower bound.
        std::string word("..");
        if (group.hidden_at_least) word.push_back('>');
        return word.append(std::to_string(group.hidden));
    }

    void record(const common::PictureNode& node, std::string& out) const {
        const common::PictureField* fields = picture_.fields(node);
        bool first = true;
        for (std::uint32_t f = 0; f < node.field_count; ++f) {
            const std::string_view label = picture_.label(fields[f]);
            // A skipped field must leave no slash behind, which is why the separator depends on
            // first and not on f: skipping the first of a, b and c gives "b/c".
            if (std::find(skip_.begin(), skip_.end(), label) != skip_.end()) continue;
            if (!first) out.push_back('/');
            first = false;
            // A space separates records in the finished string, so one inside a value becomes an
            // underscore.
            for (const char c : picture_.value(fields[f])) out.push_back(c == ' ' ? '_' : c);
        }
        if (node.changed) out.push_back('*');
    }

    void chain(const common::PictureGroup& group, std::string& out) const {
        auto word = [&out](std::string_view w) {
            if (!out.empty()) out.push_back(' ');
            out.append(w);
        };
        for (std::uint32_t i = 0; i < group.node_count; ++i) {
            // The cut is written before the record at cut_at: four nodes with cut_at 2 and hidden
            // 5 read "a b ..5 c d".
            if (i == group.cut_at && group.hidden > 0) word(cut_word(group));
            std::string shown;
            record(nodes_[i], shown);
            word(shown);
            // Each record's prev names the record before it, unless a cut stands between.
            const bool after_cut = i == group.cut_at && i > 0 && group.hidden > 0;
            if (group.shape == common::Shape::DOUBLE_LIST && !after_cut) {
                const void* before = i == 0 ? nullptr : nodes_[i - 1].id;
                if (nodes_[i].prev != before) word("!prev");
            }
        }
        // The loop stops before index node_count, so a cut after the last shown record, or in a
        // group that shows none, has to be written here.
        if (group.cut_at == group.node_count && group.hidden > 0) {
            word(cut_word(group));
        }
        // A queue's tail must be the id of the last shown record, or null when none is shown, and
        // its length must count shown and hidden records together. With 3 shown, 2 hidden and a
        // length of 6, "!length=6" is added, which makes the comparison with the expected string
        // fail.
        if (group.shape == common::Shape::QUEUE) {
            const void* last = group.node_count > 0 ? nodes_[group.node_count - 1].id : nullptr;
            if (group.tail != last) word("!tail");
            if (group.length != group.node_count + group.hidden) {
                word(std::string("!length=").append(std::to_string(group.length)));
            }
        }
    }

    // Children are indexes into nodes_. A leaf is written bare, while a node with one child shows
    // the missing side as "-": m with only a left child d gives "m(d,-)". The two special values
    // are tested before the range, so they are not reported as "!child".
    void tree(std::int32_t at, std::uint32_t count, std::string& out) const {
        if (at == common::NO_NODE) {
            out.push_back('-');
            return;
        }
        if (at == common::CUT_NODE) {
            out.append("..");
            return;
        }
        if (at < 0 || static_cast<std::uint32_t>(at) >= count) {
            out.append("!child");
            return;
        }
        const common::PictureNode& node = nodes_[at];
        record(node, out);
        if (node.left == common::NO_NODE && node.right == common::NO_NODE) return;
        out.push_back('(');
        tree(node.left, count, out);
        out.push_back(',');
        tree(node.right, count, out);
        out.push_back(')');
    }

    const common::Picture& picture_;
    const std::vector<std::string>& skip_;
    const common::PictureNode* nodes_ = nullptr;
};

PictureStep describe(const common::Picture& picture, const common::Step& step,
                     const std::vector<std::string>& skip) {
    PictureStep shown;
    shown.step = step;
    Describe describe(picture, skip);
    for (const common::PictureGroup& group : picture.groups()) {
        std::string name(picture.name(group));
        for (const auto& [seen, _] : shown.groups) {
            // Keeps group names distinct, since lookup by name returns the first match. A third
            // group called q first becomes "q!twice", then meets the second group's name and ends
            // as "q!twice!twice".
            if (seen == name) name.append("!twice");
        }
        if (!shown.layout.empty()) shown.layout.push_back(' ');
        shown.layout.append(name).append(":").append(shape_name(group.shape));
        const common::PictureNode* nodes = picture.nodes(group);
        if (std::any_of(nodes, nodes + group.node_count, [](const auto& n) { return n.changed; })) {
            if (!shown.changed.empty()) shown.changed.push_back(' ');
            shown.changed.append(name);
        }
        // The name is moved away here, so layout and changed must have taken it before this point.
        shown.groups.emplace_back(std::move(name), describe.group(group));
    }
    return shown;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A file in the temporary directory, removed with its owner.
class TempFile {
  public:
    TempFile() {
        const char* dir = std::getenv("TMPDIR");
        path_ = dir != nullptr && *dir != '\0' ? dir : "/tmp";
        path_.append("/pictureXXXXXX");
        // mkstemp replaces the six X's inside path_ itself, so path_ names the real file only
        // after this call. A failure is recorded without stopping the test, and fd_ stays
        // negative.
        fd_ = ::mkstemp(path_.data());
        EXPECT_GE(fd_, 0) << "cannot make " << path_;
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        std::remove(path_.c_str());
    }
    // A copy would close the same descriptor and remove the same file a second time.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace

std::string PictureStep::operator()(std::string_view key) const {
    if (key == "@layout") return layout;
    if (key == "@changed") return changed;
    for (const auto& [name, shown] : groups) {
        if (name == key) return shown;
    }
    // An unknown key returns a text naming it instead of "", because rows do expect "" for empty
    // groups and a misspelt name would then pass.
    return std::string("<no group ").append(key).append(">");
}

std::vector<PictureStep> picture_steps(common::RunFunction run, std::string_view input,
                                       const PictureRun& how) {
    std::vector<PictureStep> steps;
    common::Console console(input);
    common::TestClock clock(how.clock);
    common::WatchOptions options;
    options.program = "test";
    options.limits = how.limits;
    // Each picture is turned into strings inside the callback. The watch must be attached to the
    // console before run starts, or the dialogue would go by unrecorded.
    common::Watch watch(options, [&](const common::Picture& picture, const common::Step& step) {
        steps.push_back(describe(picture, step, how.skip));
    });
    console.watch(&watch, watch.dialogue());
    run(console, clock);
    return steps;
}

void expect_pictures(common::RunFunction run, std::span<const PictureCase> rows,
                     const PictureRun& how) {
    for (const PictureCase& row : rows) {
        const std::vector<PictureStep> steps = picture_steps(run, row.input, how);
        // The last picture is the end's; the one before it follows the last command.
        const std::size_t at = row.step == LAST_COMMAND
                                   ? (steps.size() >= 2 ? steps.size() - 2 : steps.size())
                                   : static_cast<std::size_t>(row.step);
        // With five pictures LAST_COMMAND selects index 3. With fewer than two, the index equals
        // the size and is rejected here, before steps[at] is read. The remaining rows are still
        // checked.
        if (at >= steps.size() || steps[at].step.kind == common::Step::END) {
            ADD_FAILURE() << "row " << row.id << ": no command took picture " << row.step << " ("
                          << steps.size() << " pictures)";
            continue;
        }
        for (const auto& [key, expected] : row.expected) {
            EXPECT_EQ(steps[at](key), expected)
                << "row " << row.id << ", picture " << at << ", " << key;
        }
    }
}

// The shell also returns a nonzero status when it cannot find dot, so a missing program and a
// failing one both give false.
bool dot_available() {
    return std::system("dot -V >/dev/null 2>&1") == 0;
}

std::vector<std::string> dot_steps(common::RunFunction run, std::string_view program,
                                   std::string_view input, const std::vector<std::time_t>& clock) {
    // Declared outside the block so that the descriptor and the file outlast the watch, whose last
    // output arrives when the block ends. Reading any earlier could miss the final steps.
    TempFile file;
    {
        common::Console console(input);
        common::TestClock readings(clock);
        common::WatchOptions options;
        options.program = program;
        options.dot_fd = file.fd();
        options.dot_path = file.path();
        common::Watch watch(options);
        console.watch(&watch, watch.dialogue());
        run(console, readings);
    }  // the watch sends what it still holds
    const std::string all = read_file(file.path());
    std::vector<std::string> steps;
    for (std::size_t at = all.find("\n// step "); at != std::string::npos;) {
        const std::size_t next = all.find("\n// step ", at + 1);
        // Each piece starts after the marker's leading newline and runs through the newline that
        // opens the next marker: with at 10 and next 50 it takes the 40 characters 11 to 50. For
        // the last step, npos as the length takes the rest. Text before the first marker is
        // dropped.
        steps.push_back(all.substr(at + 1, next == std::string::npos ? next : next - at));
        at = next;
    }
    return steps;
}

std::string dot_errors(const std::string& graph, std::string& svg) {
    TempFile in, out, err;
    {
        // The inner block closes the stream, so the whole graph is on disk before dot opens it.
        std::ofstream write(in.path(), std::ios::binary);
        write << graph;
    }
    std::string command("dot -Tsvg '");
    command.append(in.path()).append("' -o '").append(out.path());
    command.append("' 2>'").append(err.path()).append("'");
    const int status = std::system(command.c_str());
    svg = read_file(out.path());
    std::string problems = read_file(err.path());
    // Whatever dot writes to its error output counts as a problem even when it exits with 0. A
    // nonzero status adds a first line, so a silent failure is not taken for success; -1 there
    // means dot's command did not exit normally.
    if (status != 0) {
        std::string exit("dot exited with status ");
        exit.append(std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1)).append("\n");
        problems.insert(0, exit);
    }
    return problems;
}

// Gives a word the form it should have inside the SVG. Each character is escaped once, so the
// ampersand of an added entity is not escaped again: x>y<z becomes x&gt;y&lt;z.
std::string svg_text(std::string_view word) {
    std::string utf8;
    common::append_latin1_as_utf8(word, false, utf8);
    std::string out;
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
            default:
                out.push_back(c);
        }
    }
    return out;
}

void expect_dot_accepts(common::RunFunction run, std::string_view program, std::string_view input,
                        std::span<const std::string> words) {
    const std::vector<std::string> steps = dot_steps(run, program, input);
    ASSERT_GE(steps.size(), 2u) << "no pictures written";
    std::string drawings;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string svg;
        EXPECT_EQ(dot_errors(steps[i], svg), "") << "step " << i << ":\n" << steps[i];
        // A record's word "<script>" must appear only in escaped form; a raw "<script" would mean
        // that data had become markup.
        EXPECT_EQ(svg.find("<script"), std::string::npos) << "step " << i;
        drawings.append(svg);
    }
    // The drawings are searched together because a word need not appear in every step. The ">"
    // before it and the "</text>" after it require a text element holding exactly that word, so a
    // shortened or merged one does not match.
    for (const std::string& word : words) {
        const std::string text = std::string(">").append(svg_text(word)).append("</text>");
        EXPECT_NE(drawings.find(text), std::string::npos)
            << "no text shows the whole word " << word;
    }
}

}  // namespace test_support
