// Console: token reading and buffered output over a file descriptor or a driver.
#include "console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace common {
namespace {

// The blanks that separate tokens, as scanf's %s sees them.
bool is_blank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Magnitudes beyond this are out of range for either sign; parsing saturates here.
constexpr std::int64_t MAGNITUDE_CAP = std::int64_t{1} << 32;

}  // namespace

Console::Console(int input_fd, int output_fd) : input_fd_(input_fd), output_fd_(output_fd) {
    input_.reserve(BUFFER_SIZE);
    token_.reserve(TOKEN_KEEP);
}

Console::Console(std::string_view input) : input_(input) {
    token_.reserve(TOKEN_KEEP);
}

Console::Console(Driver driver) : driver_(std::move(driver)) {
    token_.reserve(TOKEN_KEEP);
}

Console::~Console() {
    flush();
}

void Console::write(std::string_view bytes) {
    if (bytes.size() > BUFFER_SIZE - out_used_) {
        flush();
        if (bytes.size() > BUFFER_SIZE) {
            write_out(bytes.data(), bytes.size());
            return;
        }
    }
    std::memcpy(out_ + out_used_, bytes.data(), bytes.size());
    out_used_ += bytes.size();
}

void Console::print(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    std::size_t room = BUFFER_SIZE - out_used_;
    int length = std::vsnprintf(out_ + out_used_, room, format, args);
    va_end(args);
    if (length >= 0 && static_cast<std::size_t>(length) < room) {
        out_used_ += static_cast<std::size_t>(length);
    } else if (length >= 0) {
        // Did not fit behind what is buffered: format it on its own.
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
        write(text);
    }
    va_end(again);
}

void Console::flush() {
    if (out_used_ == 0) return;
    write_out(out_, out_used_);
    out_used_ = 0;
}

void Console::write_out(const char* bytes, std::size_t count) {
    if (output_fd_ < 0) {
        sink_.append(bytes, count);
        return;
    }
    while (count > 0) {
        ssize_t done = ::write(output_fd_, bytes, count);
        if (done < 0) {
            if (errno == EINTR) continue;
            return;  // nobody is reading any more: the output has nowhere to go
        }
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
}

bool Console::refill() {
    if (input_ended_) return false;
    flush();  // the user must see every prompt before the program waits
    input_pos_ = 0;
    if (driver_) {
        input_ = driver_(sink_);
    } else if (input_fd_ >= 0) {
        input_.resize(BUFFER_SIZE);
        ssize_t got;
        do {
            got = ::read(input_fd_, input_.data(), BUFFER_SIZE);
        } while (got < 0 && errno == EINTR);
        input_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    } else {
        input_.clear();  // an in-memory console has given all it had
    }
    if (input_.empty()) input_ended_ = true;
    return !input_ended_;
}

void Console::next_token() {
    // Skip the blanks before the token.
    for (;;) {
        while (input_pos_ < input_.size() && is_blank(input_[input_pos_])) ++input_pos_;
        if (input_pos_ < input_.size()) break;
        if (!refill()) throw EndOfInput{};
    }
    token_.clear();
    token_length_ = 0;
    bool negative = false;
    bool only_digits = true;
    std::size_t digits = 0;
    std::int64_t magnitude = 0;
    for (;;) {
        while (input_pos_ < input_.size()) {
            unsigned char c = static_cast<unsigned char>(input_[input_pos_]);
            if (is_blank(c)) break;
            ++input_pos_;
            if (token_length_ < TOKEN_KEEP) token_.push_back(static_cast<char>(c));
            if (c >= '0' && c <= '9') {
                ++digits;
                magnitude = std::min(magnitude * 10 + (c - '0'), MAGNITUDE_CAP);
            } else if (token_length_ == 0 && (c == '+' || c == '-')) {
                negative = c == '-';
            } else {
                only_digits = false;
            }
            ++token_length_;
        }
        if (input_pos_ < input_.size() || !refill()) break;  // a blank, or the end, closes it
    }
    number_.reset();
    std::int64_t value = negative ? -magnitude : magnitude;
    if (only_digits && digits > 0 && value >= INT32_MIN && value <= INT32_MAX) {
        number_ = static_cast<std::int32_t>(value);
    }
}

std::optional<std::int32_t> Console::read_number() {
    next_token();
    return number_;
}

}  // namespace common
