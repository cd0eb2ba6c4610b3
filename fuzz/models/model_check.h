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
// After every step the model gets the tokens read in it (the menu's choice
// among them) and, when it asks, what the step wrote; it applies the command
// to its own structures and compares them, group by group and field by
// field, with the picture. A difference prints one line and aborts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console_output.h"
#include "picture.h"
#include "picture_views.h"

namespace fuzz {

struct StepSeen {
    const common::Picture& picture;  // whole, with every field
    const common::Step& step;
    std::span<const std::string_view> tokens;  // read in the step, the menu's among them
    std::string_view output;  // written in the step, each token read and a newline among it
};

class Model {
  public:
    virtual ~Model() = default;
    // Whether the model reads what a step writes.
    virtual bool wants_output() const { return false; }
    virtual void step(const StepSeen& seen) = 0;
};

// A record as the picture shows it: its fields' values, in order.
using Row = std::vector<std::string>;
// A field value that matches any (a time stamp the model does not follow).
inline const std::string ANY_VALUE = "\x01(any)";

// What a structure must hold: its name as the picture gives it ("in[3]"), its
// records in the structure's order (a tree's in search order). A model keeps
// its structures in these, so that a step costs the model no copy of them.
struct ExpectedGroup {
    std::string name;
    std::deque<Row> rows;
};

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

// Compares every structure of the picture with what the model expects: a
// group the model does not name must be empty, and so must one the picture
// lacks. Aborts on the first difference.
void compare(std::string_view program, const StepSeen& seen,
             const std::vector<ExpectedGroup>& expected);

// Aborts with one line naming the program, the step and what is wrong.
[[noreturn]] void model_fail(std::string_view program, const common::Step& step,
                             const std::string& what);

}  // namespace fuzz

namespace fuzz {

// The programs' models, each in models/<program>_model.cpp.
std::unique_ptr<Model> msgsend_model();
std::unique_ptr<Model> callswitch_model();
std::unique_ptr<Model> learnbridge_model();
std::unique_ptr<Model> unitcharge_model();
std::unique_ptr<Model> tollgate_model();

// The model for an input of `size` bytes, or none for one so long that the
// tokens of one step could outgrow what the console notes of them.
inline Model* model_for(std::size_t size, Model& model) {
    return size < common::Transcript::TYPED_LIMIT ? &model : nullptr;
}

}  // namespace fuzz
