// Console: token reading and buffered output over a file descriptor or a driver.
#include "console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <stdexcept>

namespace common {
namespace {

// The blanks that separate tokens, as scanf's %s sees them. A plain array
// indexed by an unsigned char: no bound to check, no call, for every byte read.
struct ByteSet {
    bool holds[256];
};
constexpr ByteSet BLANKS = [] {
    ByteSet blanks{};
    for (unsigned char c : {' ', '\t', '\n', '\r', '\v', '\f'}) blanks.holds[c] = true;
    return blanks;
}();

bool is_blank(char c) {
    return BLANKS.holds[static_cast<unsigned char>(c)];
}

// The first byte from `p` on that is no blank, or `end`. These loops see every
// byte of input, so they step pointers, whose compares cost nothing extra in a
// fuzz build, where each compare of two numbers is traced.
const char* skip_blanks(const char* p, const char* end) {
    while (p != end && is_blank(*p)) ++p;
    return p;
}

// The first blank from `p` on, or `end`.
const char* find_blank(const char* p, const char* end) {
    while (p != end && !is_blank(*p)) ++p;
    return p;
}

// Reads a token byte by byte and tells whether it is, as a whole, an
// optional sign and one or more digits with a value in the 32-bit range.
class NumberScan {
  public:
    void feed(unsigned char c) {
        if (const unsigned digit = c - unsigned{'0'}; digit <= 9) {
            ++digits_;
            magnitude_ = std::min(magnitude_ * 10 + digit, MAGNITUDE_CAP);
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

// What a byte sequence at the start of a UTF-8 text is.
struct Utf8Character {
    enum Kind { INVALID, INCOMPLETE, VALID } kind;
    std::size_t length;        // bytes, when VALID
    std::uint32_t code_point;  // when VALID
};

// Reads one UTF-8 character from `bytes` (at least one byte, 0x80 or above).
// INCOMPLETE: the bytes there are the start of a valid character cut short.
Utf8Character scan_utf8(const unsigned char* bytes, std::size_t available) {
    const unsigned char lead = bytes[0];
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return {Utf8Character::INVALID, 0, 0};
    }
    std::uint32_t code_point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == available) return {Utf8Character::INCOMPLETE, 0, 0};
        const unsigned char next = bytes[i];
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return {Utf8Character::INVALID, 0, 0};
        }
        code_point = code_point << 6 | (next & 0x3F);
    }
    return {Utf8Character::VALID, length, code_point};
}

}  // namespace

Console::Console(int input_fd, int output_fd, ConsoleOptions options)
    : input_fd_(input_fd), output_fd_(output_fd), options_(options), storage_(BUFFER_SIZE, '\0') {
    long_token_.reserve(TOKEN_KEEP);
}

Console::Console(std::string_view input, ConsoleOptions options)
    : options_(options), storage_(input), input_(storage_) {
    long_token_.reserve(TOKEN_KEEP);
    if (options_.utf8_input) decode_utf8_input(false);
}

Console::Console(Driver driver) : driver_(std::move(driver)) {
    long_token_.reserve(TOKEN_KEEP);
}

Console::Console(std::string_view input, Sink sink, ConsoleOptions options)
    : Console(input, options) {
    output_sink_ = std::move(sink);
}

Console::~Console() {
    flush();
    if (options_.newline_at_end && last_out_ != '\n') write_out("\n", 1);
}

void Console::write_through(std::string_view bytes) {
    flush();
    if (bytes.size() > BUFFER_SIZE) {
        if (dialogue_ != nullptr) dialogue_->add(bytes);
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
    copy_dialogue();
    write_out(out_, out_used_);
    out_used_ = 0;
    dialogue_from_ = 0;
}

void Console::write_out(const char* bytes, std::size_t count) {
    if (count == 0) return;
    last_out_ = bytes[count - 1];
    if (!options_.utf8_output) return write_fd(bytes, count);
    char encoded[2 * 4096];  // a byte 0x80-0xFF becomes two
    for (std::size_t done = 0; done < count;) {
        std::size_t used = 0;
        for (const std::size_t end = std::min(count, done + 4096); done < end; ++done) {
            const auto c = static_cast<unsigned char>(bytes[done]);
            if (c < 0x80) {
                encoded[used++] = static_cast<char>(c);
            } else {
                encoded[used++] = static_cast<char>(0xC0 | c >> 6);
                encoded[used++] = static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        write_fd(encoded, used);
    }
}

void Console::write_fd(const char* bytes, std::size_t count) {
    if (output_lost_) return;
    if (output_fd_ < 0) {
        if (output_sink_) {
            output_sink_(std::string_view(bytes, count));
        } else {
            sink_.append(bytes, count);
        }
        return;
    }
    while (count > 0) {
        ssize_t done = ::write(output_fd_, bytes, count);
        if (done < 0) {
            if (errno == EINTR) continue;
            // A reader that went away ends the program with SIGPIPE before
            // write returns; any other failure leaves the output nowhere to go.
            output_lost_ = true;
            output_error_ = errno;
            return;
        }
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
}

bool Console::refill() {
    if (input_ended_) return false;
    flush();  // the user must see every prompt before the program waits
    if (output_lost_) {
        input_ended_ = true;  // no one would see the answers: the program ends here
        return false;
    }
    input_pos_ = 0;
    if (driver_) {
        storage_ = driver_(sink_);
        input_ = storage_;
    } else if (input_fd_ >= 0) {
        do {  // a read may bring only the first bytes of a character
            const std::size_t carried = pending_.size();
            std::memcpy(storage_.data(), pending_.data(), carried);
            pending_.clear();
            const std::size_t got =
                read_input(storage_.data() + carried, storage_.size() - carried);
            input_ = std::string_view(storage_.data(), carried + got);
            if (got == 0) input_fd_ = -1;  // nothing is read after the end
            if (options_.utf8_input) decode_utf8_input(got > 0);
        } while (input_.empty() && input_fd_ >= 0);
    } else {
        input_ = {};  // an in-memory console has given all it had
    }
    if (input_.empty()) input_ended_ = true;
    return !input_ended_;
}

std::size_t Console::read_input(char* into, std::size_t room) {
    ssize_t got;
    do {
        got = ::read(input_fd_, into, room);
    } while (got < 0 && errno == EINTR);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void Console::decode_utf8_input(bool more_may_follow) {
    beyond_latin1_.clear();
    auto* const bytes = reinterpret_cast<unsigned char*>(storage_.data());
    const std::size_t size = input_.size();
    std::size_t out = 0;
    for (std::size_t in = 0; in < size;) {
        if (bytes[in] < 0x80) {
            bytes[out++] = bytes[in++];
            continue;
        }
        const Utf8Character c = scan_utf8(bytes + in, size - in);
        if (c.kind == Utf8Character::VALID && c.code_point <= 0xFF) {
            bytes[out++] = static_cast<unsigned char>(c.code_point);  // its Latin-1 byte
            in += c.length;
        } else if (c.kind == Utf8Character::VALID) {
            beyond_latin1_.push_back(out);  // kept as it came; no word may hold it
            for (std::size_t i = 0; i < c.length; ++i) bytes[out++] = bytes[in++];
        } else if (c.kind == Utf8Character::INCOMPLETE && more_may_follow) {
            pending_.assign(reinterpret_cast<const char*>(bytes + in), size - in);
            break;
        } else {
            bytes[out++] = bytes[in++];  // not UTF-8: the byte as it is
        }
    }
    input_ = std::string_view(storage_.data(), out);
}

bool Console::beyond_latin1(std::size_t start, std::size_t end) const {
    auto first = std::lower_bound(beyond_latin1_.begin(), beyond_latin1_.end(), start);
    return first != beyond_latin1_.end() && *first < end;
}

void Console::echo(std::string_view bytes) {
    if (options_.echo) {
        write(bytes);
    } else if (dialogue_ != nullptr) [[unlikely]] {
        echo_into_dialogue(bytes);
    }
}

// Out of line: a token read with no one watching costs one test more, no call.
void Console::echo_into_dialogue(std::string_view bytes) {
    copy_dialogue();  // the dialogue of a picture reads as a typed one
    dialogue_->add(bytes);
}

void Console::next_token() {
    for (;;) {  // skip the blanks before the token
        input_pos_ = static_cast<std::size_t>(skip_blanks(input_from(input_pos_), input_end()) -
                                              input_.data());
        if (input_pos_ < input_.size()) break;
        if (!refill()) throw EndOfInput{};
    }
    const std::size_t start = input_pos_;
    const char* const token_end = find_blank(input_from(start), input_end());
    if (token_end == input_end()) {
        next_token_across_reads();  // the token may go on in the next read
        return;
    }
    const auto end = static_cast<std::size_t>(token_end - input_.data());
    input_pos_ = end;
    token_ = std::string_view(input_.data() + start, end - start);
    token_length_ = token_.size();
    token_beyond_latin1_ = !beyond_latin1_.empty() && beyond_latin1(start, end);
    number_scanned_ = false;  // read_number scans it if it wants a number
    echo(token_);
    echo("\n");
}

void Console::next_token_across_reads() {
    long_token_.clear();
    token_length_ = 0;
    token_beyond_latin1_ = false;
    NumberScan scan;
    for (;;) {
        const std::size_t start = input_pos_;
        while (input_pos_ < input_.size()) {
            const char c = input_[input_pos_];
            if (is_blank(c)) break;
            ++input_pos_;
            if (token_length_ < TOKEN_KEEP) long_token_.push_back(c);
            scan.feed(static_cast<unsigned char>(c));
            ++token_length_;
        }
        if (!beyond_latin1_.empty() && beyond_latin1(start, input_pos_)) {
            token_beyond_latin1_ = true;
        }
        echo(input_.substr(start, input_pos_ - start));
        if (input_pos_ < input_.size() || !refill()) break;  // a blank, or the end, closes it
    }
    echo("\n");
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
