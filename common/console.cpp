// Console: token reading and buffered output over a file descriptor or a driver.
#include "console.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <stdexcept>

namespace common {
namespace {

// The blanks that separate tokens, as scanf's %s sees them.
constexpr auto BLANKS = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {' ', '\t', '\n', '\r', '\v', '\f'}) table[c] = true;
    return table;
}();

bool is_blank(char c) {
    return BLANKS[static_cast<unsigned char>(c)];
}

// Reads a token byte by byte and tells whether it is, as a whole, an
// optional sign and one or more digits with a value in the 32-bit range.
class NumberScan {
  public:
    void feed(unsigned char c) {
        if (c >= '0' && c <= '9') {
            ++digits_;
            magnitude_ = std::min(magnitude_ * 10 + (c - '0'), MAGNITUDE_CAP);
        } else if (position_ == 0 && (c == '+' || c == '-')) {
            negative_ = c == '-';
        } else {
            only_digits_ = false;
        }
        ++position_;
    }
    std::optional<std::int32_t> value() const {
        const std::int64_t value = negative_ ? -magnitude_ : magnitude_;
        if (!only_digits_ || digits_ == 0 || value < INT32_MIN || value > INT32_MAX) return {};
        return static_cast<std::int32_t>(value);
    }

  private:
    // Magnitudes beyond this are out of range for either sign; counting stops here.
    static constexpr std::int64_t MAGNITUDE_CAP = std::int64_t{1} << 32;
    std::size_t position_ = 0;
    std::size_t digits_ = 0;
    std::int64_t magnitude_ = 0;
    bool negative_ = false;
    bool only_digits_ = true;
};

}  // namespace

Console::Console(int input_fd, int output_fd)
    : input_fd_(input_fd), output_fd_(output_fd), storage_(BUFFER_SIZE, '\0') {
    long_token_.reserve(TOKEN_KEEP);
}

Console::Console(std::string_view input) : storage_(input), input_(storage_) {
    long_token_.reserve(TOKEN_KEEP);
}

Console::Console(Driver driver) : driver_(std::move(driver)) {
    long_token_.reserve(TOKEN_KEEP);
}

Console::~Console() {
    flush();
}

void Console::write_through(std::string_view bytes) {
    flush();
    if (bytes.size() > BUFFER_SIZE) {
        write_out(bytes.data(), bytes.size());
        return;
    }
    std::memcpy(out_, bytes.data(), bytes.size());
    out_used_ = bytes.size();
}

void Console::print(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    format_into_buffer(format, args);
    va_end(args);
}

// Formats straight into the buffer, one conversion at a time.
void Console::format_into_buffer(const char* format, std::va_list args) {
    const char* literal = format;
    for (const char* p = std::strchr(format, '%'); p != nullptr; p = std::strchr(literal, '%')) {
        write(std::string_view(literal, static_cast<std::size_t>(p - literal)));
        ++p;
        const bool zero_pad = *p == '0';
        if (zero_pad) ++p;
        std::size_t width = 0;
        for (; *p >= '0' && *p <= '9'; ++p) width = width * 10 + static_cast<std::size_t>(*p - '0');
        const bool wide = p[0] == 'l' && p[1] == 'l';
        if (wide) p += 2;
        char digits[24];
        std::string_view field;
        if (*p == '%') {
            field = "%";
        } else if (*p == 'c') {
            digits[0] = static_cast<char>(va_arg(args, int));
            field = std::string_view(digits, 1);
        } else if (*p == 's') {
            field = va_arg(args, const char*);
        } else if (*p == 'd') {
            const long long value = wide ? va_arg(args, long long) : va_arg(args, int);
            field = decimal(value, zero_pad ? width : 0, digits);
        } else {
            throw std::invalid_argument(std::string("Console::print cannot format: ") + format);
        }
        for (std::size_t pad = field.size(); pad < width; ++pad) write(" ");
        write(field);
        literal = p + 1;
    }
    write(std::string_view(literal));
}

// `value` in decimal at the end of `digits`, zero-padded to `zero_width` characters.
std::string_view Console::decimal(long long value, std::size_t zero_width, char (&digits)[24]) {
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    char* const end = digits + sizeof digits;
    char* start = end;
    do {
        *--start = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const std::size_t sign = value < 0 ? 1 : 0;
    while (static_cast<std::size_t>(end - start) + sign < zero_width && start > digits + 1) {
        *--start = '0';
    }
    if (value < 0) *--start = '-';
    return std::string_view(start, static_cast<std::size_t>(end - start));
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
        storage_ = driver_(sink_);
        input_ = storage_;
    } else if (input_fd_ >= 0) {
        ssize_t got;
        do {
            got = ::read(input_fd_, storage_.data(), storage_.size());
        } while (got < 0 && errno == EINTR);
        input_ = std::string_view(storage_.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    } else {
        input_ = {};  // an in-memory console has given all it had
    }
    if (input_.empty()) input_ended_ = true;
    return !input_ended_;
}

void Console::next_token() {
    for (;;) {  // skip the blanks before the token
        while (input_pos_ < input_.size() && is_blank(input_[input_pos_])) ++input_pos_;
        if (input_pos_ < input_.size()) break;
        if (!refill()) throw EndOfInput{};
    }
    const std::size_t start = input_pos_;
    std::size_t end = start;
    while (end < input_.size() && !is_blank(input_[end])) ++end;
    if (end == input_.size()) {
        next_token_across_reads();  // the token may go on in the next read
        return;
    }
    input_pos_ = end;
    token_ = std::string_view(input_.data() + start, end - start);
    token_length_ = token_.size();
    number_scanned_ = false;  // read_number scans it if it wants a number
}

void Console::next_token_across_reads() {
    long_token_.clear();
    token_length_ = 0;
    NumberScan scan;
    for (;;) {
        while (input_pos_ < input_.size()) {
            const char c = input_[input_pos_];
            if (is_blank(c)) break;
            ++input_pos_;
            if (token_length_ < TOKEN_KEEP) long_token_.push_back(c);
            scan.feed(static_cast<unsigned char>(c));
            ++token_length_;
        }
        if (input_pos_ < input_.size() || !refill()) break;  // a blank, or the end, closes it
    }
    token_ = long_token_;
    number_ = scan.value();  // scanned as it went by: only its first bytes are kept
    number_scanned_ = true;
}

std::optional<std::int32_t> Console::read_number() {
    next_token();
    if (!number_scanned_) {
        NumberScan scan;
        for (char c : token_) scan.feed(static_cast<unsigned char>(c));
        number_ = scan.value();
    }
    return number_;
}

}  // namespace common
