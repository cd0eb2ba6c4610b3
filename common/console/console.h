// Console: the programs' only way to the user. Reads whitespace-separated
// tokens, numbers and words; buffers output and flushes it just before the
// program waits for input, and at the end.
//
// Input comes from a file descriptor or from a driver function (tests, fuzzers)
// that is asked for more input each time the program has consumed all it had,
// and sees everything written so far, as a user at a terminal would. Output
// goes to a file descriptor, into a string kept in memory, or to a sink
// function that keeps only what its caller reads (fuzzers, whose dialogues may
// print megabytes that no check looks at).
//
// The console is the front of three parts: the output side (console_output.h),
// the input side (console_input.h), which reads through the output side, and
// the prompts (prompts.h), which ask on one and answer from the other.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console_input.h"
#include "console_options.h"
#include "console_output.h"
#include "prompts.h"
#include "structures/text.h"
#include "texts.h"

namespace common {

class Watch;

class Console {
  public:
    // Returns the next piece of input given all output written so far;
    // an empty piece means the input has ended.
    using Driver = ConsoleInput::Driver;
    // Is handed each piece of output as it leaves the buffer: when the buffer
    // fills, at flush(), and at the end. The pieces in order are the output.
    using Sink = ConsoleOutput::Sink;

    // Reads from and writes to file descriptors (standard input and output).
    Console(int input_fd, int output_fd, ConsoleOptions options = {})
        : input_(output_, input_fd, options), output_(output_fd, options) {}
    // Reads the whole of `input`, then meets the end of input; output is kept.
    explicit Console(std::string_view input, ConsoleOptions options = {})
        : input_(output_, input, options), output_(-1, options) {}
    // Reads the whole of `input` (a replayed tape's), then meets the end of
    // input; writes to the descriptor `output_fd`.
    Console(std::string_view input, int output_fd, ConsoleOptions options)
        : input_(output_, input, options), output_(output_fd, options) {}
    // Asks `driver` for input whenever the program is about to wait; output is kept.
    explicit Console(Driver driver) : input_(output_, std::move(driver)), output_(-1, {}) {}
    // Reads the whole of `input`, then meets the end of input; output goes to
    // `sink`, up to the flush at the end, and nothing of it is kept here.
    Console(std::string_view input, Sink sink, ConsoleOptions options = {})
        : input_(output_, input, options), output_(std::move(sink), options) {}

    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The watch that takes pictures of the program's structures (--show,
    // --pictures, the fuzz targets' checks), or null. When it wants the
    // dialogue, every byte written and every token read is copied to it too:
    // output as it leaves the buffer, so writing stays a copy into the buffer.
    void watch(Watch* watch, Transcript* dialogue) {
        watch_ = watch;
        output_.copy_dialogue_to(dialogue);
    }
    Watch* watcher() const { return watch_; }
    // Whether what has left the buffer so far ends a line (or nothing has).
    bool output_ends_line() const { return output_.ends_line(); }
    // Brings the watch's copy of the dialogue up to everything written so far.
    void copy_dialogue() { output_.copy_dialogue(); }

    // ---- output ----
    void write(std::string_view bytes) { output_.write(bytes); }
    // Formats as printf would, for the conversions the programs' texts use:
    // %d, %s, %c, %lld and %%, with an optional 0 flag and a width. Any other
    // conversion is a mistake in the program's text: it throws
    // std::invalid_argument rather than print something else.
    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...) {
        std::va_list args;
        va_start(args, format);
        output_.vprint(format, args);
        va_end(args);
    }
    void flush() { output_.flush(); }
    // The error number of a write to the output descriptor that failed, or 0.
    // From then on the output is dropped, and the input ends at the next read.
    int output_error() const { return output_.error(); }
    // Everything that has left the buffer so far (in-memory consoles that
    // keep their output; empty with a sink).
    const std::string& written() const { return output_.written(); }
    // Flushes, then returns everything written (as written()).
    const std::string& output() {
        output_.flush();
        return output_.written();
    }

    // Tells `tap` when the program waits for input from the descriptor, and
    // hands it every piece read, with an empty piece at the end of input.
    void tap_input(ConsoleInput::Tap* tap) { input_.tap(tap); }

    // ---- input ----
    // The error number of a read that failed, or 0: the input ended there.
    int input_error() const { return input_.error(); }
    // Consumes one token; its value when it is a number, nothing otherwise.
    std::optional<std::int32_t> read_number() { return input_.read_number(); }

    // ---- prompts ----
    // Each prints `prompt` (text, or a function that prints it) and reads an
    // answer, asking again while the answer will not do; prompts.h tells what
    // each answers to what.
    //
    // A number; `refuse` (optional) returns the answer to a value the program
    // does not accept, or an empty view.
    template <class Prompt>
    std::int32_t ask_number(const Prompt& prompt) {
        return prompts::ask_number(input_, output_, prompt);
    }
    template <class Prompt, class Refuse>
    std::int32_t ask_number(const Prompt& prompt, const Refuse& refuse) {
        return prompts::ask_number(input_, output_, prompt, refuse);
    }
    // A number within `range`; one outside it is answered with `refused`.
    template <class Prompt>
    std::int32_t ask_number_in(const Prompt& prompt, Range range,
                               std::string_view refused = NOT_A_NUMBER_TEXT) {
        return prompts::ask_number_in(input_, output_, prompt, range, refused);
    }
    // A number; one outside `range` is answered with `refused` and gives
    // nothing: the command ends there and the menu comes back.
    template <class Prompt>
    std::optional<std::int32_t> try_ask_number_in(const Prompt& prompt, Range range,
                                                  std::string_view refused = OUT_OF_RANGE_TEXT) {
        return prompts::try_ask_number_in(input_, output_, prompt, range, refused);
    }
    // A word into `field`: one that does not fit, or that holds a character
    // Latin-1 cannot hold or a typed control character, is refused whole;
    // nothing is ever cut to fit.
    template <class Prompt, std::size_t N>
    void ask_word(const Prompt& prompt, Text<N>& field) {
        prompts::ask_word(input_, output_, prompt, field);
    }

  private:
    // The input side first, at the console's own address: a program's reads
    // are calls on the console itself, with no second pointer to keep at hand
    // beside it. It is handed the output side before that is made, and uses
    // it from its first read on; at the end the output side goes first, with
    // its last flush, when nothing reads any more.
    ConsoleInput input_;
    ConsoleOutput output_;
    Watch* watch_ = nullptr;
};

}  // namespace common
