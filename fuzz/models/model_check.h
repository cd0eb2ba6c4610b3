// Model: a plain description of what each command must do to a program's
// records, written from what the program is meant to do and not from its
// code, fed the tokens each step read and checked against the step's whole
// picture (structure_check.h). A fault of meaning (a message routed by the
// wrong row, a frame forwarded to the wrong port, units charged to the wrong
// service) keeps every structure in order and loses nothing, so only a model
// that knows where each record should be can see it.
//
// A target hands its model to the structure check:
//
//     const std::unique_ptr<fuzz::Model> model = fuzz::msgsend_model();
//     fuzz::StructureCheck check(console, "msgsend", fuzz::model_for(size, *model));
//
// After every step, before its picture is drawn, the model gets the tokens
// read in it (the menu's choice among them) and, when it asks, what the step
// wrote, and applies the command to its own structures, noting each group it
// touched. The picture then draws those groups with every field and the
// others with their keys alone; the check compares the first field by field
// and the others by their counts and keys. The start-up's and the end's
// pictures are drawn and compared whole, so a field changed where the model
// changed nothing is still seen, at the end at the latest. A difference
// prints one line and aborts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_output.h"
#include "picture/picture.h"
#include "picture/picture_views.h"

namespace fuzz {

struct StepSeen {
    const common::Step& step;
    std::span<const std::string_view> tokens;  // read in the step, the menu's among them
    std::string_view output;  // written in the step, each token read and a newline among it
};

// A record as the picture shows it: its fields' values, in order.
using Row = std::vector<std::string>;
// A field value that matches any (a time stamp the model does not follow).
inline const std::string ANY_VALUE = "\x01(any)";

// What a structure must hold: its name as the picture gives it ("in[3]"), its
// records in the structure's order (a tree's in search order), and for an
// ordered one the field it is ordered by. A model keeps its structures in
// these, so that a step costs the model no copy of them.
struct ExpectedGroup {
    std::string name;
    std::deque<Row> rows;
    int key = -1;  // the field of `rows` the structure is ordered by
    // The step may have changed the records from this place on: those are
    // drawn and compared with every field.
    std::size_t changed_from = 0;
};

inline constexpr std::size_t UNCHANGED = SIZE_MAX;

class Model {
  public:
    Model(std::string_view program, std::vector<ExpectedGroup> groups)
        : program_(program), groups_(std::move(groups)) {}
    virtual ~Model() = default;
    // Whether the model reads what a step writes.
    virtual bool wants_output() const { return false; }
    // Applies the step's command, before its picture is drawn; false when the
    // picture is not to be compared (the start-up was cut short).
    virtual bool step(const StepSeen& seen) = 0;

    std::string_view program() const { return program_; }
    const std::vector<ExpectedGroup>& groups() const { return groups_; }
    // The first record of group `name` that the picture must draw with every
    // field: the first the step may have changed. The others are compared by
    // their count and keys.
    std::uint32_t every_field_from(std::string_view name) const;
    // After each compare: nothing changed yet in the next step.
    void settle();

  protected:
    // The records of group `g`, taken to be changed by the step.
    std::deque<Row>& rows(std::size_t g) {
        groups_[g].changed_from = 0;
        return groups_[g].rows;
    }
    // Appends to group `g`, the records before the new one unchanged.
    void append(std::size_t g, Row row) {
        ExpectedGroup& group = groups_[g];
        group.changed_from = std::min(group.changed_from, group.rows.size());
        group.rows.push_back(std::move(row));
    }
    // Puts `row` at place `at` of group `g`: the records before it unchanged.
    void insert(std::size_t g, std::size_t at, Row row) {
        ExpectedGroup& group = groups_[g];
        group.changed_from = std::min(group.changed_from, at);
        group.rows.insert(group.rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
    }
    // Takes the record at place `at` out of group `g`: those before it unchanged.
    void erase(std::size_t g, std::size_t at) {
        ExpectedGroup& group = groups_[g];
        group.changed_from = std::min(group.changed_from, at);
        group.rows.erase(group.rows.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Read only: the group stays as it was.
    const std::deque<Row>& rows_seen(std::size_t g) const { return groups_[g].rows; }
    std::size_t add_group(std::string name, int key = -1) {
        groups_.push_back({std::move(name), {}, key, 0});
        return groups_.size() - 1;
    }

  private:
    std::string_view program_;
    std::vector<ExpectedGroup> groups_;
};

// Group names: "name" alone, or "name[index]".
std::vector<ExpectedGroup> named(std::string_view name, int first, int count, int key = -1);

// The tokens of one step, read as the prompts read them.
class Tokens {
  public:
    Tokens(std::span<const std::string_view> tokens) : tokens_(tokens) {}

    bool done() const { return at_ >= tokens_.size(); }
    // The menu's tokens: everything up to and including the first number
    // that names a command (1 to `highest`). False when none does.
    bool skip_menu(std::int32_t highest);
    // A number prompt: tokens that are no number are answered and skipped.
    std::optional<std::int32_t> number();
    // A number prompt that asks again for numbers `refused` names.
    template <class Refused>
    std::optional<std::int32_t> number_except(const Refused& refused) {
        for (;;) {
            const std::optional<std::int32_t> n = number();
            if (!n || !refused(*n)) return n;
        }
    }
    // A word prompt for a field of at most `max_length` bytes: longer words
    // are refused whole and asked again. The field holds the word up to a
    // zero byte, as a C string does.
    std::optional<std::string> word(std::size_t max_length);

  private:
    std::span<const std::string_view> tokens_;
    std::size_t at_ = 0;
};

// A whole token that is an optional sign and decimal digits, within 32 bits.
std::optional<std::int32_t> parse_number(std::string_view token);

// The number as %lld prints it.
std::string decimal(std::int64_t value);

// Words in strcmp's order, three-way: byte by byte, each byte unsigned, the
// first that differs deciding, a word before every longer word it begins.
// The checks' own, so that an order reversed in the programs' structures is
// not reversed here too.
inline int byte_order(std::string_view a, std::string_view b) {
    const std::size_t common_size = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common_size; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
inline bool bytes_before(std::string_view a, std::string_view b) {
    return byte_order(a, b) < 0;
}

// Compares every structure of the picture with what the model expects: a
// group the model does not name must be empty, and so must one the picture
// lacks. A group drawn with its keys alone (`every_field` false and the group
// not changed) is compared by its count and keys. Aborts on the first
// difference.
void compare(const Model& model, const common::Picture& picture, const common::Step& step,
             bool every_field);

// Aborts with one line naming the program, the step and what is wrong.
[[noreturn]] void model_fail(std::string_view program, const common::Step& step,
                             const std::string& what);

// `bytes` for a message on one line: a typed word may hold any byte but a
// blank, so every byte but printable ASCII is written as \xNN.
std::string one_line(std::string_view bytes);

// What a print must show, written from the model's records: literal bytes,
// and stretches of a fixed width that match any bytes but a newline (a time
// stamp the model does not follow).
class Printed {
  public:
    Printed& text(std::string_view bytes) {
        text_.append(bytes);
        return *this;
    }
    Printed& number(std::int64_t value) { return text(decimal(value)); }
    Printed& any(std::size_t width) {
        wild_.push_back({text_.size(), width});
        text_.append(width, '?');
        return *this;
    }
    std::size_t size() const { return text_.size(); }
    void clear() {
        text_.clear();
        wild_.clear();
    }
    // Whether `shown` is exactly this print.
    bool matches(std::string_view shown) const;
    // Whether byte `at` of this print may be `c`.
    bool matches_byte(std::size_t at, char c) const {
        for (const Wild& wild : wild_) {
            if (at >= wild.at && at < wild.at + wild.width) return c != '\n';
        }
        return text_[at] == c;
    }
    // Up to 60 bytes of this print around byte `at`, on one line (every byte
    // but printable ASCII as \xNN), for a message.
    std::string describe(std::size_t at) const;

  private:
    struct Wild {
        std::size_t at, width;
    };
    std::string text_;
    std::vector<Wild> wild_;
};

// The step must end by printing exactly `expected` after the last token it
// read (a print command's choice, or the list number it asks for): nothing
// more, nothing less, nothing else.
void expect_printed(std::string_view program, const StepSeen& seen, const Printed& expected);

}  // namespace fuzz

namespace fuzz {

// The programs' models, each in models/<program>_model.cpp.
std::unique_ptr<Model> msgsend_model();
std::unique_ptr<Model> callswitch_model();
std::unique_ptr<Model> learnbridge_model();
std::unique_ptr<Model> unitcharge_model();
std::unique_ptr<Model> tollgate_model();
std::unique_ptr<Model> portpoll_model();
std::unique_ptr<Model> codepoll_model();
std::unique_ptr<Model> addrbook_model();

// The model for an input of `size` bytes, or none for one so long that the
// tokens of one step could outgrow what the console notes of them.
inline Model* model_for(std::size_t size, Model& model) {
    return size < common::Transcript::TYPED_LIMIT ? &model : nullptr;
}

}  // namespace fuzz
