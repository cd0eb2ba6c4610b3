// Clock: where the programs read the current time. The programs use the
// system clock; tests and fuzzers give them a clock whose readings they choose.
#pragma once

#include <ctime>
#include <initializer_list>
#include <utility>
#include <vector>

namespace common {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::time_t now() = 0;
};

class SystemClock final : public Clock {
  public:
    std::time_t now() override { return std::time(nullptr); }
};

// Gives its readings one per call, in order; the last one repeats for ever.
class TestClock final : public Clock {
  public:
    TestClock(std::initializer_list<std::time_t> readings) : readings_(readings) {}
    explicit TestClock(std::time_t reading) : readings_{reading} {}
    explicit TestClock(std::vector<std::time_t> readings) : readings_(std::move(readings)) {
        if (readings_.empty()) readings_.push_back(0);
    }

    std::time_t now() override {
        std::time_t reading = readings_[next_];
        if (next_ + 1 < readings_.size()) ++next_;
        return reading;
    }
    // Every later reading is `reading`.
    void set(std::time_t reading) {
        readings_.assign(1, reading);
        next_ = 0;
    }

  private:
    std::vector<std::time_t> readings_;
    std::size_t next_ = 0;
};

}  // namespace common
