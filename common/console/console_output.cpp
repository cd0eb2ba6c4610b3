// ConsoleOutput: the buffer, the printf subset, UTF-8 encoding and the sink.
#include "console_output.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace common {
namespace {

// `value` in decimal at the end of `digits`, zero-padded to `zero_width` characters.
std::string_view decimal(long long value, std::size_t zero_width, char (&digits)[24]) {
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

}  // namespace

ConsoleOutput::ConsoleOutput(int fd, const ConsoleOptions& options)
    : fd_(fd), utf8_(options.utf8_output), newline_at_end_(options.newline_at_end) {}

ConsoleOutput::ConsoleOutput(Sink sink, const ConsoleOptions& options)
    : ConsoleOutput(-1, options) {
    sink_ = std::move(sink);
}

ConsoleOutput::~ConsoleOutput() {
    flush();
    if (newline_at_end_ && last_out_ != '\n') write_out("\n", 1);
}

void ConsoleOutput::write_through(std::string_view bytes) {
    flush();
    if (bytes.size() > BUFFER_SIZE) {
        if (dialogue_ != nullptr) dialogue_->add(bytes);
        write_out(bytes.data(), bytes.size());
        return;
    }
    std::memcpy(buffer_, bytes.data(), bytes.size());
    used_ = bytes.size();
}

void ConsoleOutput::write_apart(int fd, std::string_view bytes) {
    if (fd_ < 0) return write(bytes);  // kept or sunk: one stream
    flush();
    if (dialogue_ != nullptr) dialogue_->add(bytes);
    const int dialogue_fd = fd_;
    fd_ = fd;
    write_out(bytes.data(), bytes.size());
    fd_ = dialogue_fd;
}

void ConsoleOutput::print(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    vprint(format, args);
    va_end(args);
}

// Formats straight into the buffer, one conversion at a time.
void ConsoleOutput::vprint(const char* format, std::va_list args) {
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

void ConsoleOutput::flush() {
    if (used_ == 0) return;
    copy_dialogue();
    write_out(buffer_, used_);
    used_ = 0;
    dialogue_from_ = 0;
}

// Out of line: a token read with no one watching costs the input side one
// test more, no call.
void ConsoleOutput::add_to_dialogue(std::string_view bytes) {
    copy_dialogue();  // the dialogue of a picture reads as a typed one
    dialogue_->add(bytes);
}

// Out of line too, for the same reason.
void ConsoleOutput::add_token_to_dialogue(std::string_view token, bool copied) {
    if (!copied) {
        add_to_dialogue(token);
        dialogue_->add("\n");
    }
    dialogue_->add_typed(token);
}

void ConsoleOutput::write_out(const char* bytes, std::size_t count) {
    if (count == 0) return;
    last_out_ = bytes[count - 1];
    if (!utf8_) return write_fd(bytes, count);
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

void ConsoleOutput::write_fd(const char* bytes, std::size_t count) {
    if (lost_) return;
    if (fd_ < 0) {
        if (sink_) {
            sink_(std::string_view(bytes, count));
        } else {
            kept_.append(bytes, count);
        }
        return;
    }
    while (count > 0) {
        ssize_t done = system_write(fd_, bytes, count);
        if (done < 0) {
            if (errno == EINTR) continue;
            // A reader that went away ends the program with SIGPIPE before
            // write returns; any other failure leaves the output nowhere to go.
            lost_ = true;
            error_ = errno;
            return;
        }
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
}

}  // namespace common
