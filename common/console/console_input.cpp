// ConsoleInput: refilling, UTF-8 input decoding, and tokens read as numbers or words.
#include "console_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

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

ConsoleInput::ConsoleInput(ConsoleOutput& output, int fd, const ConsoleOptions& options)
    : output_(output),
      fd_(fd),
      echo_(options.echo),
      utf8_(options.utf8_input),
      refuse_controls_(options.refuse_controls),
      storage_(READ_SIZE, '\0') {
    long_token_.reserve(TOKEN_KEEP);
}

ConsoleInput::ConsoleInput(ConsoleOutput& output, std::string_view input,
                           const ConsoleOptions& options)
    : output_(output),
      echo_(options.echo),
      utf8_(options.utf8_input),
      refuse_controls_(options.refuse_controls),
      storage_(input),
      bytes_(storage_) {
    long_token_.reserve(TOKEN_KEEP);
    if (utf8_) decode_utf8(false);
}

ConsoleInput::ConsoleInput(ConsoleOutput& output, Driver driver)
    : output_(output), driver_(std::move(driver)) {
    long_token_.reserve(TOKEN_KEEP);
}

bool ConsoleInput::refill() {
    if (ended_) return false;
    output_.flush();  // the user must see every prompt before the program waits
    if (output_.lost()) {
        ended_ = true;  // no one would see the answers: the program ends here
        return false;
    }
    pos_ = 0;
    if (driver_) {
        storage_ = driver_(output_.written());
        bytes_ = storage_;
    } else if (fd_ >= 0) {
        do {  // a read may bring only the first bytes of a character
            const std::size_t carried = pending_.size();
            std::memcpy(storage_.data(), pending_.data(), carried);
            pending_.clear();
            const std::size_t got =
                read_input(storage_.data() + carried, storage_.size() - carried);
            bytes_ = std::string_view(storage_.data(), carried + got);
            if (got == 0) fd_ = -1;  // nothing is read after the end
            if (utf8_) decode_utf8(got > 0);
        } while (bytes_.empty() && fd_ >= 0);
    } else {
        bytes_ = {};  // an in-memory console has given all it had
    }
    if (bytes_.empty()) ended_ = true;
    return !ended_;
}

std::size_t ConsoleInput::read_input(char* into, std::size_t room) {
    if (tap_ != nullptr) [[unlikely]]
        tap_->waiting();
    ssize_t got;
    do {
        got = system_read(fd_, into, room);
    } while (got < 0 && errno == EINTR);
    if (got < 0) error_ = errno;  // the input ends here, and the runner says why
    const std::size_t bytes = got > 0 ? static_cast<std::size_t>(got) : 0;
    if (tap_ != nullptr && got >= 0) [[unlikely]]
        tap_->typed(std::string_view(into, bytes));
    return bytes;
}

void ConsoleInput::decode_utf8(bool more_may_follow) {
    beyond_latin1_.clear();
    auto* const bytes = reinterpret_cast<unsigned char*>(storage_.data());
    const std::size_t size = bytes_.size();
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
    bytes_ = std::string_view(storage_.data(), out);
}

bool ConsoleInput::beyond_latin1(std::size_t start, std::size_t end) const {
    auto first = std::lower_bound(beyond_latin1_.begin(), beyond_latin1_.end(), start);
    return first != beyond_latin1_.end() && *first < end;
}

std::string_view ConsoleInput::with_stand_ins(std::size_t start, std::size_t end,
                                              std::string& stand_in) const {
    if (!beyond_latin1(start, end)) return bytes_.substr(start, end - start);
    auto beyond = std::lower_bound(beyond_latin1_.begin(), beyond_latin1_.end(), start);
    for (; beyond != beyond_latin1_.end() && *beyond < end; ++beyond) {
        stand_in.append(bytes_.substr(start, *beyond - start)).push_back('?');
        const auto* const first = reinterpret_cast<const unsigned char*>(bytes_at(*beyond));
        start = *beyond + scan_utf8(first, end - *beyond).length;
    }
    return stand_in.append(bytes_.substr(start, end - start));
}

bool ConsoleInput::not_allowed(std::size_t start, std::size_t end) const {
    if (!beyond_latin1_.empty() && beyond_latin1(start, end)) return true;
    if (!refuse_controls_) return false;
    return std::any_of(bytes_at(start), bytes_at(end), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;  // the blanks among them never reach a token
    });
}

void ConsoleInput::next_token() {
    for (;;) {  // skip the blanks before the token
        pos_ = static_cast<std::size_t>(skip_blanks(bytes_at(pos_), bytes_end()) - bytes_.data());
        if (pos_ < bytes_.size()) break;
        if (!refill()) throw EndOfInput{};
    }
    const std::size_t start = pos_;
    const char* const token_end = find_blank(bytes_at(start), bytes_end());
    if (token_end == bytes_end()) {
        next_token_across_reads();  // the token may go on in the next read
        return;
    }
    const auto end = static_cast<std::size_t>(token_end - bytes_.data());
    pos_ = end;
    token_ = std::string_view(bytes_.data() + start, end - start);
    token_length_ = token_.size();
    token_not_allowed_ = not_allowed(start, end);
    number_scanned_ = false;  // read_number scans it if it wants a number
    echo_token(start, end);
}

void ConsoleInput::next_token_across_reads() {
    long_token_.clear();
    token_length_ = 0;
    token_not_allowed_ = false;
    NumberScan scan;
    std::string shown;  // the token as the dialogue shows it, for the watch's copy
    for (;;) {
        const std::size_t start = pos_;
        while (pos_ < bytes_.size()) {
            const char c = bytes_[pos_];
            if (is_blank(c)) break;
            ++pos_;
            if (token_length_ < TOKEN_KEEP) long_token_.push_back(c);
            scan.feed(static_cast<unsigned char>(c));
            ++token_length_;
        }
        if (not_allowed(start, pos_)) token_not_allowed_ = true;
        echo_part(start, pos_, shown);
        if (pos_ < bytes_.size() || !refill()) break;  // a blank, or the end, closes it
    }
    echo_newline();
    token_ = long_token_;
    if (output_.copies_dialogue()) output_.add_token_to_dialogue(shown, true);
    number_ = scan.value();  // scanned as it went by: only its first bytes are kept
    number_scanned_ = true;
}

std::optional<std::int32_t> ConsoleInput::read_number() {
    next_token();
    if (!number_scanned_) {
        NumberScan scan;
        for (char c : token_) scan.feed(static_cast<unsigned char>(c));
        number_ = scan.value();
    }
    return number_;
}

}  // namespace common
