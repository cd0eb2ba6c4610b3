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
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "text.h"
#include "texts.h"

namespace common {

class Watch;

// A copy of the dialogue, output and echoed tokens as --echo shows them, for
// the pictures: kept up to `limit` bytes a step, the rest only counted, so a
// command that prints megabytes costs no more memory than that.
struct Transcript {
    std::string text;
    std::uint64_t left_out = 0;  // bytes past the limit since the last clear()
    std::size_t limit = SIZE_MAX;

    void add(std::string_view bytes) {
        const std::size_t room = limit - std::min(limit, text.size());
        text.append(bytes.substr(0, room));
        left_out += bytes.size() - std::min(room, bytes.size());
    }
    void clear() {
        text.clear();
        left_out = 0;
    }
};

// Thrown by every read when the input has ended; the program ends at once.
struct EndOfInput {};

// How a console adapts to what it talks to; all off, bytes go in and out as
// they are. The entry point sets them from the command line and the terminal.
struct ConsoleOptions {
    bool echo = false;            // each token consumed is written back, with a newline
    bool utf8_output = false;     // bytes 0x80-0xFF go out as their UTF-8 characters
    bool utf8_input = false;      // UTF-8 for U+0080-U+00FF comes in as its Latin-1 byte
    bool newline_at_end = false;  // output that ends without a newline gets one at the end
};

// The inclusive bounds of the numbers a prompt accepts. They are 64-bit, so a
// bound computed from a typed number (a booth count minus one) keeps its value.
struct Range {
    std::int64_t low;
    std::int64_t high;
    bool contains(std::int64_t number) const { return number >= low && number <= high; }
};

class Console {
  public:
    // Returns the next piece of input given all output written so far;
    // an empty piece means the input has ended.
    using Driver = std::function<std::string(std::string_view written)>;
    // Is handed each piece of output as it leaves the buffer: when the buffer
    // fills, at flush(), and at the end. The pieces in order are the output.
    using Sink = std::function<void(std::string_view bytes)>;

    // Reads from and writes to file descriptors (standard input and output).
    Console(int input_fd, int output_fd, ConsoleOptions options = {});
    // Reads the whole of `input`, then meets the end of input; output is kept.
    explicit Console(std::string_view input, ConsoleOptions options = {});
    // Asks `driver` for input whenever the program is about to wait; output is kept.
    explicit Console(Driver driver);
    // Reads the whole of `input`, then meets the end of input; output goes to
    // `sink`, up to the flush in the destructor, and nothing of it is kept here.
    Console(std::string_view input, Sink sink, ConsoleOptions options = {});
    ~Console();

    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The watch that takes pictures of the program's structures (--show,
    // --pictures, the fuzz targets' checks), or null. When it wants the
    // dialogue, every byte written and every token read is copied to it too:
    // output as it leaves the buffer, so writing stays a copy into the buffer.
    void watch(Watch* watch, Transcript* dialogue) {
        watch_ = watch;
        dialogue_ = dialogue;
        dialogue_from_ = out_used_;
    }
    Watch* watcher() const { return watch_; }
    // Whether what has left the buffer so far ends a line (or nothing has).
    bool output_ends_line() const { return last_out_ == '\n'; }
    // Brings the watch's copy of the dialogue up to everything written so far.
    void copy_dialogue() {
        if (dialogue_ == nullptr) return;
        dialogue_->add(std::string_view(out_ + dialogue_from_, out_used_ - dialogue_from_));
        dialogue_from_ = out_used_;
    }

    // ---- output ----
    void write(std::string_view bytes) {
        if (bytes.size() > BUFFER_SIZE - out_used_) return write_through(bytes);
        std::memcpy(out_ + out_used_, bytes.data(), bytes.size());
        out_used_ += bytes.size();
    }
    // Formats as printf would, for the conversions the programs' texts use:
    // %d, %s, %c, %lld and %%, with an optional 0 flag and a width. Any other
    // conversion is a mistake in the program's text: it throws
    // std::invalid_argument rather than print something else.
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void flush();
    // The error number of a write to the output descriptor that failed, or 0.
    // From then on the output is dropped, and the input ends at the next read.
    int output_error() const { return output_error_; }
    // Everything that has left the buffer so far (in-memory consoles that
    // keep their output; empty with a sink).
    const std::string& written() const { return sink_; }
    // Flushes, then returns everything written (as written()).
    const std::string& output() {
        flush();
        return sink_;
    }

    // ---- input ----
    // Consumes one token; its value when it is a number, nothing otherwise.
    std::optional<std::int32_t> read_number();

    // Prints `prompt` and reads a number, answering " numero errato\n" and
    // prompting again for every token that is not one. `refuse` (optional)
    // names a value the program does not accept: it returns the answer text
    // for a refused value, or an empty view for an accepted one.
    template <class Prompt>
    std::int32_t ask_number(const Prompt& prompt) {
        return ask_number(prompt, [](std::int32_t) { return std::string_view(); });
    }
    template <class Prompt, class Refuse>
    std::int32_t ask_number(const Prompt& prompt, const Refuse& refuse) {
        for (;;) {
            show(prompt);
            std::optional<std::int32_t> number = read_number();
            if (!number) {
                write(NOT_A_NUMBER_TEXT);
                continue;
            }
            std::string_view answer = refuse(*number);
            if (answer.empty()) return *number;
            write(answer);
        }
    }

    // Prints `prompt` and reads a number within `range`, answering `refused`
    // and prompting again for a number outside it (and " numero errato\n" for
    // a token that is no number).
    template <class Prompt>
    std::int32_t ask_number_in(const Prompt& prompt, Range range,
                               std::string_view refused = NOT_A_NUMBER_TEXT) {
        return ask_number(prompt, [&](std::int32_t number) {
            return range.contains(number) ? std::string_view() : refused;
        });
    }

    // Prints `prompt` and reads a number, prompting again only for tokens
    // that are no number. A number outside `range` is answered with `refused`
    // and gives nothing: the command ends there and the menu comes back.
    template <class Prompt>
    std::optional<std::int32_t> try_ask_number_in(const Prompt& prompt, Range range,
                                                  std::string_view refused = OUT_OF_RANGE_TEXT) {
        const std::int32_t number = ask_number(prompt);
        if (range.contains(number)) return number;
        write(refused);
        return std::nullopt;
    }

    // Prints `prompt` and reads a word into `field`, answering
    // " parola troppo lunga ...\n" and prompting again for every word that
    // does not fit, and " parola con caratteri non ammessi ...\n" for a word
    // typed at a UTF-8 terminal with a character Latin-1 cannot hold.
    // Nothing is ever cut to fit.
    template <class Prompt, std::size_t N>
    void ask_word(const Prompt& prompt, Text<N>& field) {
        for (;;) {
            show(prompt);
            next_token();
            if (token_beyond_latin1_) {
                write(NOT_LATIN1_TEXT);
            } else if (token_length_ > Text<N>::max_length) {
                print(WORD_TOO_LONG_FORMAT, static_cast<int>(Text<N>::max_length));
            } else {
                field.assign(token_);
                return;
            }
        }
    }

  private:
    // A prompt is either fixed text or a function that prints it.
    template <class Prompt>
    void show(const Prompt& prompt) {
        if constexpr (std::is_convertible_v<const Prompt&, std::string_view>) {
            write(prompt);
        } else {
            prompt();
        }
    }

    const char* input_from(std::size_t pos) const { return input_.data() + pos; }
    const char* input_end() const { return input_.data() + input_.size(); }
    void next_token();  // fills token_ and token_length_; throws EndOfInput
    void next_token_across_reads();
    bool refill();  // flushes, then waits for more input; false at its end
    std::size_t read_input(char* into, std::size_t room);  // 0 at the end of input
    // input_ with UTF-8 for U+0080-U+00FF made Latin-1 bytes, in place; a
    // character cut short at the end waits in pending_ when more may follow.
    void decode_utf8_input(bool more_may_follow);
    bool beyond_latin1(std::size_t start, std::size_t end) const;
    void echo(std::string_view bytes);
    [[gnu::noinline]] void echo_into_dialogue(std::string_view bytes);
    void write_out(const char* bytes, std::size_t count);
    void write_fd(const char* bytes, std::size_t count);
    void write_through(
        std::string_view bytes);  // flushes first: `bytes` does not fit behind what waits
    void format_into_buffer(const char* format, std::va_list args);
    static std::string_view decimal(long long value, std::size_t zero_width, char (&digits)[24]);

    static constexpr std::size_t BUFFER_SIZE = 1 << 16;
    // Longest token kept in full; longer ones are only measured, since no
    // field holds them and no number needs more than its digits' value.
    static constexpr std::size_t TOKEN_KEEP = 4096;

    int input_fd_ = -1;
    int output_fd_ = -1;
    bool output_lost_ = false;  // a write failed: the rest of the output is dropped
    int output_error_ = 0;      // the errno of that write
    Watch* watch_ = nullptr;
    Transcript* dialogue_ = nullptr;  // the watch's copy of the dialogue, echo included
    std::size_t dialogue_from_ = 0;   // the buffered output not yet copied to it
    Driver driver_;
    Sink output_sink_;  // takes the output of an in-memory console instead of sink_
    ConsoleOptions options_;
    bool input_ended_ = false;

    std::string storage_;     // the bytes of the last read, or all of an in-memory input
    std::string_view input_;  // the part of storage_ that holds input; unread from input_pos_
    std::size_t input_pos_ = 0;

    // With utf8_input: where input_ holds characters beyond Latin-1 (their first
    // byte, ascending), and the first bytes of a character a read cut in two.
    std::vector<std::size_t> beyond_latin1_;
    std::string pending_;

    std::string_view token_;  // the current token: in input_, or in long_token_
    std::string long_token_;  // at most TOKEN_KEEP bytes of a token split between reads
    std::size_t token_length_ = 0;
    bool token_beyond_latin1_ = false;
    std::optional<std::int32_t> number_;  // the token's value, once scanned
    bool number_scanned_ = false;

    char out_[BUFFER_SIZE];
    std::size_t out_used_ = 0;
    std::string sink_;      // in-memory consoles: what has been flushed
    char last_out_ = '\n';  // the last byte that left the buffer; as if after a newline at first
};

}  // namespace common
