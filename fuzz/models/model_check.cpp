// The models' shared parts: the tokens read as the prompts read them, and the
// comparison of a model's structures with a step's picture and of its
// prints with what the step printed.
#include "model_check.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

std::optional<std::int32_t> parse_number(std::string_view token) {
    std::size_t at = 0;
    bool negative = false;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        negative = token[0] == '-';
        at = 1;
    }
    // Catches both the empty token (`at` and size 0) and a lone sign such as "+" (`at` and size
    // 1), which the digit loop would otherwise pass as 0.
    if (at == token.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; at < token.size(); ++at) {
        if (token[at] < '0' || token[at] > '9') return std::nullopt;
        value = value * 10 + (token[at] - '0');
        // The cap keeps a long run of digits from overflowing 64 bits: the next round reaches at
        // most 2^32 * 10 + 9. It lies outside the 32-bit range with either sign, and the loop goes
        // on so that every later byte is still looked at.
        if (value > std::int64_t{1} << 32) value = std::int64_t{1} << 32;  // out of range anyway
    }
    // The sign goes in before the range test because the range is lopsided: "-2147483648" is
    // accepted, "2147483648" is not.
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string decimal(std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters and the terminator.
    char digits[24];
    const int size = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    return std::string(digits, static_cast<std::size_t>(size));
}

// Leaves `at_` just past the accepted choice, so the next number() or word() starts at the
// command's own arguments. With `highest` 5, the tokens "x", "9", "2" are all consumed and the
// answer is true.
bool Tokens::skip_menu(std::int32_t highest) {
    while (!done()) {
        const std::optional<std::int32_t> choice = parse_number(tokens_[at_++]);
        if (choice && *choice >= 1 && *choice <= highest) return true;
    }
    return false;
}

// Moves the same `at_` as skip_menu() and word(), so calls must follow the order of the prompts.
// Empty only when the tokens run out; a caller that takes value() directly then gets an exception.
std::optional<std::int32_t> Tokens::number() {
    while (!done()) {
        if (const std::optional<std::int32_t> n = parse_number(tokens_[at_++])) return n;
    }
    return std::nullopt;
}

std::optional<std::string> Tokens::word(std::size_t max_length) {
    while (!done()) {
        const std::string_view token = tokens_[at_++];
        // The length test covers the whole token, bytes after a zero included: with a limit of 9,
        // a ten-byte token is refused even if its third byte is zero. Without a zero, find() gives
        // npos and substr() keeps everything.
        if (token.size() <= max_length) return std::string(token.substr(0, token.find('\0')));
    }
    return std::nullopt;
}

void model_fail(std::string_view program, const common::Step& step, const std::string& what) {
    std::fprintf(stderr, "model check: %.*s, step %llu (%s): %s\n",
                 static_cast<int>(program.size()), program.data(),
                 static_cast<unsigned long long>(step.number), common::step_label(step).c_str(),
                 what.c_str());
    // abort() need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

std::string one_line(std::string_view bytes) {
    std::string text;
    // Unsigned, because a signed char of 0x80 or more would reach %02X as a negative int and print
    // more than two digits.
    for (const unsigned char c : bytes) {
        // The backslash is escaped too, as \x5C, so a \xNN in the message always stands for one
        // byte.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            text.push_back(static_cast<char>(c));
        } else {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            text.append(code);
        }
    }
    return text;
}

// Equal sizes come first, which keeps each position taken from `wild_` inside `shown`. any()
// appends at the end of the text, so the stretches are already in order and `at` only moves
// forward. For "ab", any(3), "c": bytes 0-1 are compared, 2-4 searched for a newline, and the rest
// compared from 5.
bool Printed::matches(std::string_view shown) const {
    if (shown.size() != text_.size()) return false;
    std::size_t at = 0;
    for (const Wild& wild : wild_) {
        if (shown.substr(at, wild.at - at) != std::string_view(text_).substr(at, wild.at - at))
            return false;
        if (shown.substr(wild.at, wild.width).find('\n') != std::string_view::npos) return false;
        at = wild.at + wild.width;
    }
    return shown.substr(at) == std::string_view(text_).substr(at);
}

namespace {

// Up to 60 bytes of `bytes` around `at`, on one line.
std::string excerpt(std::string_view bytes, std::size_t at) {
    // `at` may equal the size but not pass it by more than 30, or substr() throws. For `at` 100
    // the excerpt covers bytes 70 to 129.
    const std::size_t from = at > 30 ? at - 30 : 0;
    return "\"" + one_line(bytes.substr(from, 60)) + "\"";
}

}  // namespace

std::string Printed::describe(std::size_t at) const {
    return excerpt(text_, at);
}

void expect_printed(std::string_view program, const StepSeen& seen, const Printed& expected) {
    const std::string_view output = seen.output;
    // Where the print must begin: right after the last token read and its newline.
    std::size_t start = std::string_view::npos;
    if (!seen.tokens.empty()) {
        const std::string last = std::string(seen.tokens.back()) + "\n";
        // Counts back from the end instead of searching for the token, since the print itself may
        // contain the same bytes. The min() stops the subtraction from wrapping when the output is
        // shorter than the print; `end` is then 0 and the test below fails.
        const std::size_t end = output.size() - std::min(output.size(), expected.size());
        if (output.substr(0, end).ends_with(last)) start = end;
    }
    if (start != std::string_view::npos && expected.matches(output.substr(start))) return;
    // What was printed after the last token, and the first byte where it parts from the model.
    std::string_view shown = output;
    if (!seen.tokens.empty()) {
        const std::string last = std::string(seen.tokens.back()) + "\n";
        // Used only to word the failure; the verdict has already been reached above.
        const std::size_t found = output.rfind(last);
        if (found != std::string_view::npos) shown = output.substr(found + last.size());
    }
    std::size_t at = 0;
    while (at < shown.size() && at < expected.size() && expected.matches_byte(at, shown[at])) ++at;
    model_fail(program, seen.step,
               "the print reads " + excerpt(shown, at) + " where the model has " +
                   expected.describe(at) + " (byte " + std::to_string(at) + " of " +
                   std::to_string(expected.size()) + ")");
}

namespace {

// The picture's records of `group`, in its order: a tree's in search order.
void rows_of(const common::Picture& picture, const common::PictureGroup& group,
             std::vector<const common::PictureNode*>& out) {
    out.clear();
    const common::PictureNode* nodes = picture.nodes(group);
    if (group.shape != common::Shape::TREE) {
        for (std::uint32_t i = 0; i < group.node_count; ++i) out.push_back(nodes + i);
        return;
    }
    // The structure check has walked it already: every link leads inside.
    std::vector<std::int32_t> path;
    std::int32_t at = group.node_count > 0 ? 0 : common::NO_NODE;
    // In-order walk with `path` as the stack, so depth costs no recursion: go left while pushing,
    // pop and emit, then turn right. A root 0 with left child 1 and right child 2 comes out as 1,
    // 0, 2.
    while (at != common::NO_NODE || !path.empty()) {
        for (; at != common::NO_NODE; at = nodes[at].left) path.push_back(at);
        at = path.back();
        path.pop_back();
        out.push_back(nodes + at);
        at = nodes[at].right;
    }
}

std::string shown(const common::Picture& picture, const common::PictureNode* node) {
    std::string text = "(";
    for (std::uint32_t f = 0; f < node->field_count; ++f) {
        if (f > 0) text += ", ";
        text.append(picture.value(picture.fields(*node)[f]));
    }
    return text + ")";
}

std::string shown(const Row& row) {
    std::string text = "(";
    for (std::size_t f = 0; f < row.size(); ++f) {
        if (f > 0) text += ", ";
        text += row[f] == ANY_VALUE ? std::string("*") : row[f];
    }
    return text + ")";
}

const std::deque<Row>& no_rows() {
    // Static because compare() keeps a reference to it after the call returns.
    static const std::deque<Row> none;
    return none;
}

}  // namespace

std::vector<ExpectedGroup> named(std::string_view name, int first, int count, int key) {
    std::vector<ExpectedGroup> groups;
    for (int i = first; i < first + count; ++i)
        groups.push_back({std::string(name) + "[" + decimal(i) + "]", {}, key, 0});
    return groups;
}

std::uint32_t Model::every_field_from(std::string_view name) const {
    for (const ExpectedGroup& group : groups_) {
        if (group.name == name) {
            // Capped rather than just cast, since a cast would drop the upper bits of a 64-bit
            // place: 2^32 would become 0. UNCHANGED comes out as UINT32_MAX.
            return static_cast<std::uint32_t>(
                std::min<std::size_t>(group.changed_from, UINT32_MAX));
        }
    }
    return common::EveryField::NONE;  // none of the model's: it must be empty
}

// Must come after compare(), which reads `changed_from`; any earlier and the step's changes would
// be compared as unchanged records.
void Model::settle() {
    for (ExpectedGroup& group : groups_) group.changed_from = UNCHANGED;
}

void compare(const Model& model, const common::Picture& picture, const common::Step& step,
             bool every_field) {
    const std::string_view program = model.program();
    const std::vector<ExpectedGroup>& expected = model.groups();
    // Static to keep their capacity from step to step; both are refilled before use. This makes
    // compare() unfit for concurrent calls.
    static std::vector<const common::PictureNode*> nodes;
    static std::vector<bool> matched;
    matched.assign(expected.size(), false);
    for (const common::PictureGroup& group : picture.groups()) {
        const std::string_view name = picture.name(group);
        const ExpectedGroup* model_group = nullptr;
        for (std::size_t e = 0; e < expected.size(); ++e) {
            // The `matched` test gives each expected group to at most one picture group, so a
            // second group of the same name cannot pair with the same rows.
            if (!matched[e] && expected[e].name == name) {
                model_group = &expected[e];
                matched[e] = true;
                break;
            }
        }
        const std::deque<Row>& rows = model_group != nullptr ? model_group->rows : no_rows();
        // Records from `whole_from` on are drawn with every field.
        const std::size_t whole_from =
            every_field ? 0 : (model_group != nullptr ? model_group->changed_from : UNCHANGED);
        // With unequal counts this shortcut is not taken, and the loop below names the first
        // record too many or missing.
        if (whole_from >= group.node_count && group.shape != common::Shape::TREE &&
            rows.size() == group.node_count && (model_group == nullptr || model_group->key < 0)) {
            continue;  // a group without keys: its count is all it shows
        }
        rows_of(picture, group, nodes);
        // Runs to the longer of the two lists. model_fail() does not return, so past the two
        // checks `i` is valid in both.
        for (std::size_t i = 0; i < nodes.size() || i < rows.size(); ++i) {
            if (i >= rows.size()) {
                model_fail(program, step,
                           std::string(name) + ": record " + std::to_string(i) + " " +
                               shown(picture, nodes[i]) + " is not in the model, which has " +
                               std::to_string(rows.size()));
            }
            if (i >= nodes.size()) {
                model_fail(program, step,
                           std::string(name) + ": the model has record " + std::to_string(i) + " " +
                               shown(rows[i]) + ", the structure holds " +
                               std::to_string(nodes.size()));
            }
            const Row& row = rows[i];
            const common::PictureField* fields = picture.fields(*nodes[i]);
            bool same;
            if (i >= whole_from) {
                // A differing field count leaves `same` false and the loop unentered, which keeps
                // row[f] in range.
                same = row.size() == nodes[i]->field_count;
                for (std::uint32_t f = 0; same && f < nodes[i]->field_count; ++f)
                    same = row[f] == ANY_VALUE || row[f] == picture.value(fields[f]);
            } else if (nodes[i]->field_count == 0) {
                same = true;  // drawn without fields: a record of a queue
            } else {
                // Drawn with its key alone.
                const int key = model_group != nullptr ? model_group->key : -1;
                // The key is the only field drawn, so it sits at fields[0] whatever its place in
                // the row: for key 2, row[2] is compared with fields[0]. A group without a key
                // fails here.
                same = key >= 0 && static_cast<std::size_t>(key) < row.size() &&
                       (row[key] == ANY_VALUE || row[key] == picture.value(fields[0]));
            }
            if (!same) {
                model_fail(program, step,
                           std::string(name) + ": record " + std::to_string(i) + " is " +
                               shown(picture, nodes[i]) + ", the model has " + shown(row));
            }
        }
    }
    // Waits until every picture group has been seen, as only then is `matched` final.
    for (std::size_t e = 0; e < expected.size(); ++e) {
        if (!matched[e] && !expected[e].rows.empty()) {
            model_fail(program, step,
                       expected[e].name + ": not in the picture, and the model holds " +
                           std::to_string(expected[e].rows.size()) + " records there");
        }
    }
}

}  // namespace fuzz
