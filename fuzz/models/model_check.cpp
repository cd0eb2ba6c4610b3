// The models' shared parts: the tokens read as the prompts read them, and the
// comparison of a model's structures with a step's picture.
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
    if (at == token.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; at < token.size(); ++at) {
        if (token[at] < '0' || token[at] > '9') return std::nullopt;
        value = value * 10 + (token[at] - '0');
        if (value > std::int64_t{1} << 32) value = std::int64_t{1} << 32;  // out of range anyway
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string decimal(std::int64_t value) {
    char digits[24];
    const int size = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    return std::string(digits, static_cast<std::size_t>(size));
}

bool Tokens::skip_menu(std::int32_t highest) {
    while (!done()) {
        const std::optional<std::int32_t> choice = parse_number(tokens_[at_++]);
        if (choice && *choice >= 1 && *choice <= highest) return true;
    }
    return false;
}

std::optional<std::int32_t> Tokens::number() {
    while (!done()) {
        if (const std::optional<std::int32_t> n = parse_number(tokens_[at_++])) return n;
    }
    return std::nullopt;
}

std::optional<std::string> Tokens::word(std::size_t max_length) {
    while (!done()) {
        const std::string_view token = tokens_[at_++];
        if (token.size() <= max_length) return std::string(token.substr(0, token.find('\0')));
    }
    return std::nullopt;
}

void model_fail(std::string_view program, const common::Step& step, const std::string& what) {
    std::fprintf(stderr, "model check: %.*s, step %llu (%s): %s\n",
                 static_cast<int>(program.size()), program.data(),
                 static_cast<unsigned long long>(step.number), common::step_label(step).c_str(),
                 what.c_str());
    std::fflush(stderr);
    std::abort();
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
    static const std::deque<Row> none;
    return none;
}

}  // namespace

void compare(std::string_view program, const StepSeen& seen,
             const std::vector<ExpectedGroup>& expected) {
    const common::Picture& picture = seen.picture;
    static std::vector<const common::PictureNode*> nodes;
    std::vector<bool> matched(expected.size(), false);
    for (const common::PictureGroup& group : picture.groups()) {
        const std::string_view name = picture.name(group);
        const std::deque<Row>* rows = &no_rows();
        for (std::size_t e = 0; e < expected.size(); ++e) {
            if (!matched[e] && expected[e].name == name) {
                rows = &expected[e].rows;
                matched[e] = true;
                break;
            }
        }
        rows_of(picture, group, nodes);
        const std::string where(name);
        for (std::size_t i = 0; i < nodes.size() || i < rows->size(); ++i) {
            if (i >= rows->size()) {
                model_fail(program, seen.step,
                           where + ": record " + std::to_string(i) + " " +
                               shown(picture, nodes[i]) + " is not in the model, which has " +
                               std::to_string(rows->size()));
            }
            if (i >= nodes.size()) {
                model_fail(program, seen.step,
                           where + ": the model has record " + std::to_string(i) + " " +
                               shown((*rows)[i]) + ", the structure holds " +
                               std::to_string(nodes.size()));
            }
            const Row& row = (*rows)[i];
            bool same = row.size() == nodes[i]->field_count;
            for (std::uint32_t f = 0; same && f < nodes[i]->field_count; ++f) {
                same = row[f] == ANY_VALUE || row[f] == picture.value(picture.fields(*nodes[i])[f]);
            }
            if (!same) {
                model_fail(program, seen.step,
                           where + ": record " + std::to_string(i) + " is " +
                               shown(picture, nodes[i]) + ", the model has " + shown(row));
            }
        }
    }
    for (std::size_t e = 0; e < expected.size(); ++e) {
        if (!matched[e] && !expected[e].rows.empty()) {
            model_fail(program, seen.step,
                       expected[e].name + ": not in the picture, and the model holds " +
                           std::to_string(expected[e].rows.size()) + " records there");
        }
    }
}

}  // namespace fuzz
