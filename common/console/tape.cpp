// The tape: written a finished line at a time, read back whole and checked.
#include "tape.h"

#include <charconv>
#include <cstring>
#include <utility>

#include "system_io.h"

namespace common {
namespace {

constexpr std::string_view HEAD = "switchsim tape ";
constexpr std::string_view VERSION = "1";
constexpr char HEX[] = "0123456789ABCDEF";

// A typed byte as the tape keeps it: a printable ASCII character or a blank
// as it is, any other byte (and the backslash) as \xHH, so that a tape is
// plain ASCII text whatever was typed.
void append_escaped(std::string_view bytes, std::string& out) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7E && byte != '\\') {
            out.push_back(c);
        } else {
            out.append("\\x");
            out.push_back(HEX[byte >> 4]);
            out.push_back(HEX[byte & 0xF]);
        }
    }
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes a typed line's escaped text stands for, onto `out`; false when
// the text is not as append_escaped writes it.
bool append_unescaped(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte != '\\') {
            if (byte < 0x20 || byte > 0x7E) return false;
            out.push_back(text[i]);
            continue;
        }
        if (i + 4 > text.size() || text[i + 1] != 'x') return false;
        const int high = hex_digit(text[i + 2]);
        const int low = hex_digit(text[i + 3]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<char>(high << 4 | low));
        i += 3;
    }
    return true;
}

}  // namespace

TapeWriter::TapeWriter(int fd, std::string path, std::string_view program, TapeInput input)
    : fd_(fd), path_(std::move(path)), program_(program) {
    std::string head(HEAD);
    head.append(VERSION).append("\nprogram ").append(program).append("\ninput");
    if (input.utf8) head.append(" utf8");
    if (input.refuse_controls) head.append(" controls");
    if (input.terminal) head.append(" terminal");
    head.push_back('\n');
    write(head);
}

void TapeWriter::typed(std::string_view bytes) {
    if (ended_) return;
    if (bytes.empty()) {  // the end of input
        finish();
        ended_ = true;
        write(".\n");
        return;
    }
    for (std::size_t newline; (newline = bytes.find('\n')) != std::string_view::npos;) {
        pending_.append(bytes.substr(0, newline));
        line('>', pending_);
        pending_.clear();
        bytes.remove_prefix(newline + 1);
    }
    pending_.append(bytes);
}

void TapeWriter::reading(std::time_t reading) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, reading);
    write("@ " + std::string(digits, end) + "\n");
}

void TapeWriter::finish() {
    if (pending_.empty()) return;
    line('+', pending_);
    pending_.clear();
}

void TapeWriter::line(char kind, std::string_view bytes) {
    std::string text{kind, ' '};
    append_escaped(bytes, text);
    text.push_back('\n');
    write(text);
}

void TapeWriter::write(const std::string& text) {
    if (lost_ || fd_ < 0) return;
    if (const int error = system_write_all_unsignalled(fd_, text); error != 0) {
        lost_ = true;
        const std::string message = program_ + ": cannot write '" + path_ +
                                    "': " + std::strerror(error) + "; no more tape\n";
        system_write_all_unsignalled(STDERR_FILENO, message);
    }
}

std::string read_tape(std::string_view text, std::string_view program, Tape& tape) {
    tape = Tape{};
    if (!text.starts_with(HEAD)) return "not a switchsim tape";
    std::size_t line_number = 0;
    bool ended = false;       // the end of input came
    bool unfinished = false;  // a typed line with no newline came: only the end may follow
    std::string where;
    while (!text.empty()) {
        ++line_number;
        where = "line " + std::to_string(line_number) + ": ";
        const std::size_t newline = text.find('\n');
        if (newline == std::string_view::npos) return where + "cut short (no newline ends it)";
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        if (line_number == 1) {
            const std::string_view version = line.substr(HEAD.size());
            if (version != VERSION) {
                return "of version '" + std::string(version) + "', which this " +
                       std::string(program) + " cannot play (it plays version " +
                       std::string(VERSION) + ")";
            }
            continue;
        }
        if (line_number == 2) {
            if (!line.starts_with("program ")) return where + "no program named";
            const std::string_view named = line.substr(8);
            if (named != program)
                return "a tape of " + std::string(named) + ", not of " + std::string(program);
            continue;
        }
        if (line_number == 3) {
            if (!line.starts_with("input")) return where + "no input mode";
            std::string_view flags = line.substr(5);
            while (!flags.empty()) {
                if (flags[0] != ' ') return where + "a bad input mode";
                flags.remove_prefix(1);
                const std::string_view flag = flags.substr(0, flags.find(' '));
                flags.remove_prefix(flag.size());
                if (flag == "utf8") {
                    tape.input.utf8 = true;
                } else if (flag == "controls") {
                    tape.input.refuse_controls = true;
                } else if (flag == "terminal") {
                    tape.input.terminal = true;
                } else {
                    return where + "an unknown input mode '" + std::string(flag) + "'";
                }
            }
            continue;
        }
        const char kind = line.empty() ? '\0' : line[0];
        if (kind == '.' && line.size() == 1) {
            if (ended) return where + "typing after the end of input";
            ended = true;
        } else if ((kind == '>' || kind == '+') && line.size() >= 2 && line[1] == ' ') {
            if (ended) return where + "typing after the end of input";
            if (unfinished) return where + "typing after an unfinished last line";
            unfinished = kind == '+';
            if (!append_unescaped(line.substr(2), tape.typed))
                return where + "a damaged typed line";
            if (kind == '>') tape.typed.push_back('\n');
        } else if (kind == '@' && line.size() >= 3 && line[1] == ' ') {
            std::time_t reading = 0;
            const std::string_view digits = line.substr(2);
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), reading);
            if (error != std::errc{} || end != digits.data() + digits.size()) {
                return where + "a damaged clock reading";
            }
            tape.readings.push_back(reading);
        } else {
            return where + "not a line of a tape";
        }
    }
    if (line_number < 3) return "cut short in its head";
    return {};
}

}  // namespace common
