// ConsoleOutput: the console's output side. What the program writes waits in
// a buffer and leaves it when the buffer fills, at flush() and at the end: to
// a file descriptor, into a string kept in memory, or to a sink function that
// keeps only what its caller reads (fuzzers, whose dialogues may print
// megabytes that no check looks at). With utf8_output, bytes 0x80-0xFF leave
// as their UTF-8 characters. A write to the descriptor that fails drops the
// rest of the output; the input side then ends the input.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "console_options.h"
#include "system_io.h"

namespace common {

// A copy of the dialogue, output and echoed tokens as --echo shows them, for
// the pictures: kept up to `limit` bytes a step, the rest only counted, so a
// command that prints megabytes costs no more memory than that.
struct Transcript {
    std::string text;
    std::uint64_t left_out = 0;  // bytes past the limit since the last clear()
    std::size_t limit = SIZE_MAX;
    // The tokens read since the last clear(), a blank before each, up to
    // TYPED_LIMIT bytes: what the user typed in the step, for its name.
    std::string typed;
    static constexpr std::size_t TYPED_LIMIT = 1 << 12;

    void add(std::string_view bytes) {
        const std::size_t room = limit - std::min(limit, text.size());
        text.append(bytes.substr(0, room));
        left_out += bytes.size() - std::min(room, bytes.size());
    }
    void add_typed(std::string_view token) {
        if (typed.size() + 1 + token.size() > TYPED_LIMIT) return;
        typed.push_back(' ');
        typed.append(token);
    }
    void clear() {
        text.clear();
        left_out = 0;
        typed.clear();
    }
};

class ConsoleOutput {
  public:
    // Is handed each piece of output as it leaves the buffer: when the buffer
    // fills, at flush(), and at the end. The pieces in order are the output.
    using Sink = std::function<void(std::string_view bytes)>;

    // Writes to the descriptor `fd`; with none (-1), keeps the output in written().
    ConsoleOutput(int fd, const ConsoleOptions& options);
    // Hands the output to `sink`, and keeps nothing.
    ConsoleOutput(Sink sink, const ConsoleOptions& options);
    // Flushes, and with newline_at_end ends the last line.
    ~ConsoleOutput();

    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    void write(std::string_view bytes) {
        if (bytes.size() > BUFFER_SIZE - used_) return write_through(bytes);
        std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    // Writes the echo of a typed token: in the dialogue's bytes, or, where the
    // echo is marked apart (the browser build), on a descriptor of its own.
    void write_echo(std::string_view bytes) {
        if constexpr (ECHO_APART_FD < 0) {
            write(bytes);
        } else {
            write_apart(ECHO_APART_FD, bytes);
        }
    }
    // Formats as printf would, for the conversions the programs' texts use:
    // %d, %s, %c, %lld and %%, with an optional 0 flag and a width. Any other
    // conversion is a mistake in the program's text: it throws
    // std::invalid_argument rather than print something else.
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void vprint(const char* format, std::va_list args);
    void flush();

    // The error number of a write to the descriptor that failed, or 0.
    int error() const { return error_; }
    // Whether a write failed, and the output is dropped from then on.
    bool lost() const { return lost_; }
    // Everything that has left the buffer so far, when the output is kept.
    const std::string& written() const { return kept_; }
    // Whether what has left the buffer so far ends a line (or nothing has).
    bool ends_line() const { return last_out_ == '\n'; }

    // The watch's copy of the dialogue (or null for none): every byte written
    // is copied to it as it leaves the buffer, so writing stays a copy into
    // the buffer.
    void copy_dialogue_to(Transcript* dialogue) {
        dialogue_ = dialogue;
        dialogue_from_ = used_;
    }
    bool copies_dialogue() const { return dialogue_ != nullptr; }
    // Brings the copy of the dialogue up to everything written so far.
    void copy_dialogue() {
        if (dialogue_ == nullptr) return;
        dialogue_->add(std::string_view(buffer_ + dialogue_from_, used_ - dialogue_from_));
        dialogue_from_ = used_;
    }
    // Adds bytes that were not written (a token read) to the copy of the
    // dialogue, after everything written so far; there must be a copy.
    void add_to_dialogue(std::string_view bytes);
    // Notes a token read among the step's typed ones, after adding it and its
    // newline to the copy unless it is there already (`copied`: echoed, or
    // copied piece by piece); there must be a copy.
    void add_token_to_dialogue(std::string_view token, bool copied);

  private:
    void write_through(std::string_view bytes);  // flushes first: `bytes` does not fit behind
    void write_out(const char* bytes, std::size_t count);  // encodes, then hands on
    void write_apart(int fd, std::string_view bytes);      // flushes, then `bytes` alone to `fd`
    void write_fd(const char* bytes, std::size_t count);

    static constexpr std::size_t BUFFER_SIZE = 1 << 16;

    int fd_ = -1;
    Sink sink_;  // takes the output instead of kept_ when there is no descriptor
    bool utf8_ = false;
    bool newline_at_end_ = false;
    bool lost_ = false;               // a write failed: the rest of the output is dropped
    int error_ = 0;                   // the errno of that write
    Transcript* dialogue_ = nullptr;  // the watch's copy of the dialogue, echo included
    std::size_t dialogue_from_ = 0;   // the buffered output not yet copied to it
    std::string kept_;                // with neither descriptor nor sink: what has been flushed
    char last_out_ = '\n';  // the last byte that left the buffer; as if after a newline at first
    std::size_t used_ = 0;
    char buffer_[BUFFER_SIZE];
};

}  // namespace common
