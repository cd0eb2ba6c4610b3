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
    out_.append(HEAD).append(VERSION).append("\nprogram ").append(program).append("\ninput");
    if (input.utf8) out_.append(" utf8");
    if (input.refuse_controls) out_.append(" controls");
    if (input.terminal) out_.append(" terminal");
    out_.push_back('\n');
    send();
}

void TapeWriter::typed(std::string_view bytes) {
    if (ended_) return;
    if (bytes.empty()) {  // the end of input
        ended_ = true;
        if (!pending_.empty()) line('+', pending_);
        pending_.clear();
        out_.append(".\n");
    }
    for (std::size_t newline; (newline = bytes.find('\n')) != std::string_view::npos;) {
        pending_.append(bytes.substr(0, newline));
        line('>', pending_);
        pending_.clear();
        bytes.remove_prefix(newline + 1);
    }
    pending_.append(bytes);
    send();
}

void TapeWriter::reading(std::time_t reading) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, reading);
    out_.append("@ ").append(digits, end).push_back('\n');
}

void TapeWriter::finish() {
    if (!pending_.empty()) line('+', pending_);
    pending_.clear();
    send();
}

void TapeWriter::line(char kind, std::string_view bytes) {
    out_.push_back(kind);
    out_.push_back(' ');
    append_escaped(bytes, out_);
    out_.push_back('\n');
}

void TapeWriter::send() {
    if (lost_ || fd_ < 0 || out_.empty()) {
        out_.clear();
        return;
    }
    if (const int error = system_write_all_unsignalled(fd_, out_); error != 0) {
        lost_ = true;
        const std::string message = program_ + ": cannot write '" + path_ +
                                    "': " + std::strerror(error) + "; no more tape\n";
        system_write_all_unsignalled(STDERR_FILENO, message);
    }
    out_.clear();
}

namespace {

// Takes the next line of `text`, without its newline, into `line`; false when
// no newline ends what is left.
bool next_line(std::string_view& text, std::string_view& line) {
    const std::size_t newline = text.find('\n');
    if (newline == std::string_view::npos) return false;
    line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    return true;
}

// Reads the head's three lines into `tape`: empty, or what is wrong.
std::string read_head(std::string_view& text, std::string_view program, Tape& tape) {
    std::string_view version, named, input;
    if (!next_line(text, version)) return "cut short in its head";
    version.remove_prefix(HEAD.size());
    if (version != VERSION) {
        return "of version '" + std::string(version) + "', which this " + std::string(program) +
               " cannot play (it plays version " + std::string(VERSION) + ")";
    }
    if (!next_line(text, named) || !next_line(text, input)) return "cut short in its head";
    if (!named.starts_with("program ")) return "line 2: no program named";
    named.remove_prefix(8);
    if (named != program)
        return "a tape of " + std::string(named) + ", not of " + std::string(program);
    if (!input.starts_with("input")) return "line 3: no input mode";
    input.remove_prefix(5);
    while (!input.empty()) {
        if (input[0] != ' ') return "line 3: a bad input mode";
        input.remove_prefix(1);
        const std::string_view flag = input.substr(0, input.find(' '));
        input.remove_prefix(flag.size());
        if (flag == "utf8") {
            tape.input.utf8 = true;
        } else if (flag == "controls") {
            tape.input.refuse_controls = true;
        } else if (flag == "terminal") {
            tape.input.terminal = true;
        } else {
            return "line 3: an unknown input mode '" + std::string(flag) + "'";
        }
    }
    return {};
}

// What is wrong with one line of a tape's body, or null; `ended` and
// `unfinished` carry what the lines before it said.
const char* read_body_line(std::string_view line, Tape& tape, bool& ended, bool& unfinished) {
    const char kind = line.empty() ? '\0' : line[0];
    if (kind == '.' && line.size() == 1) {
        if (ended) return "typing after the end of input";
        ended = true;
    } else if ((kind == '>' || kind == '+') && line.size() >= 2 && line[1] == ' ') {
        if (ended) return "typing after the end of input";
        if (unfinished) return "typing after an unfinished last line";
        unfinished = kind == '+';
        if (!append_unescaped(line.substr(2), tape.typed)) return "a damaged typed line";
        if (kind == '>') tape.typed.push_back('\n');
    } else if (kind == '@' && line.size() >= 3 && line[1] == ' ') {
        std::time_t reading = 0;
        const std::string_view digits = line.substr(2);
        const char* const end = digits.data() + digits.size();
        const auto [stop, error] = std::from_chars(digits.data(), end, reading);
        if (error != std::errc{} || stop != end) return "a damaged clock reading";
        tape.readings.push_back(reading);
    } else {
        return "not a line of a tape";
    }
    return nullptr;
}

}  // namespace

std::string read_tape(std::string_view text, std::string_view program, Tape& tape) {
    tape = Tape{};
    if (!text.starts_with(HEAD)) return "not a switchsim tape";
    if (std::string why = read_head(text, program, tape); !why.empty()) return why;
    bool ended = false;       // the end of input came
    bool unfinished = false;  // a typed line with no newline came: only the end may follow
    for (std::size_t number = 4; !text.empty(); ++number) {
        std::string_view line;
        const char* const why = next_line(text, line)
                                    ? read_body_line(line, tape, ended, unfinished)
                                    : "cut short (no newline ends it)";
        if (why != nullptr) return "line " + std::to_string(number) + ": " + why;
    }
    return {};
}

}  // namespace common
