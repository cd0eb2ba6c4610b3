// The tape of a session: what was typed and every reading of the clock, in the
// order the program took them, which is all a program needs to play the
// session again byte for byte, dialogue and pictures. --tape writes one as the
// session goes, each finished line whole, so that a session cut by a signal
// keeps what it had; --replay reads one whole, checks it, and plays it. The
// format, versioned, is in web/tape.md.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "clock.h"
#include "console_input.h"

namespace common {

// How the typed bytes were read, which a replay must read them as again.
struct TapeInput {
    bool utf8 = false;             // UTF-8 decoded to Latin-1 (a UTF-8 terminal, --utf8)
    bool refuse_controls = false;  // a word with a control byte refused (a terminal)
    bool terminal = false;         // typed at a terminal, whose echo ends each prompt's line
};

// Writes a tape to `fd` as the session goes: the lines of each read at once,
// the clock's readings when the program next waits for input, so that a
// scripted session costs a write per read, not one per line.
class TapeWriter final : public ConsoleInput::Tap {
  public:
    // Writes the head: the version, the program and how its input is read.
    TapeWriter(int fd, std::string path, std::string_view program, TapeInput input);
    TapeWriter(const TapeWriter&) = delete;
    TapeWriter& operator=(const TapeWriter&) = delete;
    ~TapeWriter() = default;

    // The program is about to wait for input: what the tape holds so far goes out.
    void waiting() override { send(); }
    // The bytes of one read, as they came; an empty piece is the end of input.
    void typed(std::string_view bytes) override;
    // A reading of the clock, as the program took it.
    void reading(std::time_t reading);
    // The last line typed, when no newline ended it, and all the rest, at the program's end.
    void finish();
    // Whether a write failed, and the tape stopped (said on standard error).
    bool lost() const { return lost_; }

  private:
    void line(char kind, std::string_view bytes);
    void send();

    int fd_;
    std::string path_;
    std::string program_;
    std::string pending_;  // typed bytes after the last newline
    std::string out_;      // whole lines not yet written
    bool ended_ = false;
    bool lost_ = false;
};

// The system's clock, each reading noted on a tape.
class RecordingClock final : public Clock {
  public:
    RecordingClock(Clock& clock, TapeWriter& tape) : clock_(clock), tape_(tape) {}
    std::time_t now() override {
        const std::time_t reading = clock_.now();
        tape_.reading(reading);
        return reading;
    }

  private:
    Clock& clock_;
    TapeWriter& tape_;
};

// A tape read back: what to play.
struct Tape {
    TapeInput input;
    std::string typed;  // every byte typed, in order
    std::vector<std::time_t> readings;
};

// Reads the tape `text` of `program`: empty when it is whole and of that
// program, or else what is wrong with it, in a few words.
std::string read_tape(std::string_view text, std::string_view program, Tape& tape);

// A replay ran past the tape's clock readings.
struct TapeRanOut {};

// The clock of a replay: the tape's readings, one per call, in order.
class TapeClock final : public Clock {
  public:
    explicit TapeClock(const std::vector<std::time_t>& readings) : readings_(readings) {}
    std::time_t now() override {
        if (next_ == readings_.size()) throw TapeRanOut{};
        return readings_[next_++];
    }

  private:
    const std::vector<std::time_t>& readings_;
    std::size_t next_ = 0;
};

}  // namespace common
