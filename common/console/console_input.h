// ConsoleInput: the console's input side. Reads whitespace-separated tokens,
// as numbers or as words, from a file descriptor, from a string, or from a
// driver function (tests, fuzzers) that is asked for more input each time the
// program has consumed all it had.
//
// It reads through the console's output side: before it waits for more input
// it flushes the output, so that the user (or the driver, which is handed all
// the output so far) sees every prompt; a token it echoes is written there,
// or copied into the watch's dialogue; and output that could not be written
// ends the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console_options.h"
#include "console_output.h"

namespace common {

// Thrown by every read when the input has ended; the program ends at once.
struct EndOfInput {};

class ConsoleInput {
  public:
    // Returns the next piece of input given all output written so far;
    // an empty piece means the input has ended.
    using Driver = std::function<std::string(std::string_view written)>;

    // Each reads through `output`, which it does not use before the first
    // read: the output side may be made after the input side.
    //
    // Reads from the descriptor `fd`.
    ConsoleInput(ConsoleOutput& output, int fd, const ConsoleOptions& options);
    // Reads the whole of `input`, then meets the end of input.
    ConsoleInput(ConsoleOutput& output, std::string_view input, const ConsoleOptions& options);
    // Asks `driver` for input whenever the program is about to wait.
    ConsoleInput(ConsoleOutput& output, Driver driver);

    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;

    // Consumes one token; its value when it is a number, nothing otherwise.
    // Throws EndOfInput, as next_token() does.
    std::optional<std::int32_t> read_number();

    // Consumes one token, to be read as a word; throws EndOfInput.
    void next_token();
    // The token: all of it, or its first TOKEN_KEEP bytes when it is longer.
    std::string_view token() const { return token_; }
    // The whole token's length.
    std::size_t token_length() const { return token_length_; }
    // Whether no word may hold the token: with utf8_input, it holds a character
    // Latin-1 cannot hold; with refuse_controls, a control byte (0x00-0x1F,
    // 0x7F), such as an arrow key's escape sequence typed at a prompt.
    bool token_not_allowed() const { return token_not_allowed_; }

    // The error number of a read that failed, or 0. The input ends there.
    int error() const { return error_; }

    // Told when the program is about to wait for input from the descriptor, and
    // of every piece read from it, as it came, before any decoding, with an
    // empty piece at the end of input (the session's tape).
    class Tap {
      public:
        virtual void waiting() = 0;
        virtual void typed(std::string_view bytes) = 0;

      protected:
        ~Tap() = default;
    };
    void tap(Tap* tap) { tap_ = tap; }

    // Longest token kept in full; longer ones are only measured, since no
    // field holds them and no number needs more than its digits' value.
    static constexpr std::size_t TOKEN_KEEP = 4096;

  private:
    const char* bytes_at(std::size_t pos) const { return bytes_.data() + pos; }
    const char* bytes_end() const { return bytes_.data() + bytes_.size(); }
    void next_token_across_reads();
    bool refill();  // flushes, then waits for more input; false at its end
    std::size_t read_input(char* into, std::size_t room);  // 0 at the end of input
    // bytes_ with UTF-8 for U+0080-U+00FF made Latin-1 bytes, in place; a
    // character cut short at the end waits in pending_ when more may follow.
    void decode_utf8(bool more_may_follow);
    bool beyond_latin1(std::size_t start, std::size_t end) const;
    // Whether bytes_[start, end) holds a byte no word may hold.
    bool not_allowed(std::size_t start, std::size_t end) const;
    // Echoes bytes_[start, end), the part of a token that a read holds, and,
    // when the watch copies the dialogue, adds its first bytes, as shown, to
    // `shown_token`.
    void echo_part(std::size_t start, std::size_t end, std::string& shown_token) {
        if (echo_ || output_.copies_dialogue()) [[unlikely]] {
            std::string stand_in;
            const std::string_view shown = as_latin1(start, end, stand_in);
            if (echo_) {
                output_.write_echo(shown);
            } else {
                output_.add_to_dialogue(shown);
            }
            if (output_.copies_dialogue() && shown_token.size() < TOKEN_KEEP)
                shown_token.append(shown.substr(0, TOKEN_KEEP - shown_token.size()));
        }
    }
    // Echoes the newline after a token read in parts.
    void echo_newline() {
        if (echo_) {
            output_.write_echo("\n");
        } else if (output_.copies_dialogue()) [[unlikely]] {
            output_.add_to_dialogue("\n");
        }
    }
    // A whole token read, bytes_[start, end): echoed with its newline, and,
    // when the watch copies the dialogue, copied there and noted among the
    // step's typed tokens.
    void echo_token(std::size_t start, std::size_t end) {
        if (!echo_ && !output_.copies_dialogue()) [[likely]]
            return;
        std::string stand_in;
        const std::string_view shown = as_latin1(start, end, stand_in);
        if (echo_) {
            output_.write_echo(shown);
            output_.write_echo("\n");
        }
        if (output_.copies_dialogue()) [[unlikely]]
            output_.add_token_to_dialogue(shown, echo_);
    }
    // bytes_[start, end) as the Latin-1 dialogue shows it: a character beyond
    // Latin-1 (in a word refused for it) as '?', Latin-1's stand-in for a
    // character it cannot hold, written into `stand_in`.
    std::string_view as_latin1(std::size_t start, std::size_t end, std::string& stand_in) const {
        if (beyond_latin1_.empty()) [[likely]]
            return bytes_.substr(start, end - start);
        return with_stand_ins(start, end, stand_in);
    }
    std::string_view with_stand_ins(std::size_t start, std::size_t end,
                                    std::string& stand_in) const;

    static constexpr std::size_t READ_SIZE = 1 << 16;

    ConsoleOutput& output_;
    int fd_ = -1;
    Driver driver_;
    bool echo_ = false;
    bool utf8_ = false;
    bool refuse_controls_ = false;
    bool ended_ = false;
    int error_ = 0;  // why a read of fd_ failed, or 0
    Tap* tap_ = nullptr;

    std::string storage_;     // the bytes of the last read, or all of an in-memory input
    std::string_view bytes_;  // the part of storage_ that holds input; unread from pos_
    std::size_t pos_ = 0;

    // With utf8_input: where bytes_ holds characters beyond Latin-1 (their first
    // byte, ascending), and the first bytes of a character a read cut in two.
    std::vector<std::size_t> beyond_latin1_;
    std::string pending_;

    std::string_view token_;  // the current token: in bytes_, or in long_token_
    std::string long_token_;  // at most TOKEN_KEEP bytes of a token split between reads
    std::size_t token_length_ = 0;
    bool token_not_allowed_ = false;
    std::optional<std::int32_t> number_;  // the token's value, once scanned
    bool number_scanned_ = false;
};

}  // namespace common
