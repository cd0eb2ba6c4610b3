// The prompts: a question written to the output side, an answer read from
// the input side, and the question again, with one of the shared answers
// (texts.h), for as long as the answer will not do.
//
// A prompt is either fixed text or a function that prints it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "console_input.h"
#include "console_output.h"
#include "structures/text.h"
#include "texts.h"

namespace common {

// The inclusive bounds of the numbers a prompt accepts. They are 64-bit, so a
// bound computed from a typed number (a booth count minus one) keeps its value.
struct Range {
    std::int64_t low;
    std::int64_t high;
    bool contains(std::int64_t number) const { return number >= low && number <= high; }
};

namespace prompts {

// Declared inline, as a member defined in its class is: the compiler weighs
// them for inlining as the small functions they are, and a prompt's fixed
// text is then written with a copy of known length, not a call to memcpy.

template <class Prompt>
inline void show(ConsoleOutput& output, const Prompt& prompt) {
    if constexpr (std::is_convertible_v<const Prompt&, std::string_view>) {
        output.write(prompt);
    } else {
        prompt();
    }
}

// Prints `prompt` and reads a number, answering NOT_A_NUMBER_TEXT
// (" numero errato\n") and prompting again for every token that is not one.
// `refuse` names a value the program does not accept: it returns the answer
// text for a refused value, or an empty view for an accepted one.
template <class Prompt, class Refuse>
inline std::int32_t ask_number(ConsoleInput& input, ConsoleOutput& output, const Prompt& prompt,
                               const Refuse& refuse) {
    for (;;) {
        show(output, prompt);
        const std::optional<std::int32_t> number = input.read_number();
        if (!number) {
            output.write(NOT_A_NUMBER_TEXT);
            continue;
        }
        const std::string_view answer = refuse(*number);
        if (answer.empty()) return *number;
        output.write(answer);
    }
}

template <class Prompt>
inline std::int32_t ask_number(ConsoleInput& input, ConsoleOutput& output, const Prompt& prompt) {
    return ask_number(input, output, prompt, [](std::int32_t) { return std::string_view(); });
}

// Prints `prompt` and reads a number within `range`, answering `refused` and
// prompting again for a number outside it (and NOT_A_NUMBER_TEXT for a token
// that is no number).
template <class Prompt>
inline std::int32_t ask_number_in(ConsoleInput& input, ConsoleOutput& output, const Prompt& prompt,
                                  Range range, std::string_view refused) {
    return ask_number(input, output, prompt, [&](std::int32_t number) {
        return range.contains(number) ? std::string_view() : refused;
    });
}

// Prints `prompt` and reads a number, prompting again only for tokens that
// are no number. A number outside `range` is answered with `refused` and gives
// nothing: the command ends there and the menu comes back.
template <class Prompt>
inline std::optional<std::int32_t> try_ask_number_in(ConsoleInput& input, ConsoleOutput& output,
                                                     const Prompt& prompt, Range range,
                                                     std::string_view refused) {
    const std::int32_t number = ask_number(input, output, prompt);
    if (range.contains(number)) return number;
    output.write(refused);
    return std::nullopt;
}

// Prints `prompt` and reads a word into `field`, answering
// WORD_TOO_LONG_FORMAT (" parola troppo lunga ...") and prompting again for
// every word that does not fit, and NOT_LATIN1_TEXT (" parola con caratteri
// non ammessi ...") for a word typed at a UTF-8 terminal with a character
// Latin-1 cannot hold, or typed at any terminal with a control character.
// Nothing is ever cut to fit.
template <class Prompt, std::size_t N>
inline void ask_word(ConsoleInput& input, ConsoleOutput& output, const Prompt& prompt,
                     Text<N>& field) {
    for (;;) {
        show(output, prompt);
        input.next_token();
        if (input.token_not_allowed()) {
            output.write(NOT_LATIN1_TEXT);
        } else if (input.token_length() > Text<N>::max_length) {
            output.print(WORD_TOO_LONG_FORMAT, static_cast<int>(Text<N>::max_length));
        } else {
            field.assign(input.token());
            return;
        }
    }
}

}  // namespace prompts
}  // namespace common
