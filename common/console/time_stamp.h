// The time-stamp text: local time as "Thu Jan 01 00:00:00 1970\n".
#pragma once

#include <ctime>

namespace common {

struct TimeStampText {
    char text[64];
    const char* c_str() const { return text; }
};

// English weekday and month, the day of the month with a leading zero,
// whatever the locale; 64-bit time_t, so dates after 2038 print right.
TimeStampText time_stamp_text(std::time_t stamp);

// Time stamps for one listing: a stamp equal to the one before it is given the
// same text without asking the calendar again. Only equal stamps share a text,
// so a listing across a change of the clocks (summer time, a zone's new
// offset) reads exactly as stamp by stamp. Keep one for a listing, not for
// longer: the time zone is read again by the next one.
class TimeStamps {
  public:
    const char* text(std::time_t stamp) {
        if (!known_ || stamp != stamp_) {
            text_ = time_stamp_text(stamp);
            stamp_ = stamp;
            known_ = true;
        }
        return text_.c_str();
    }

  private:
    bool known_ = false;
    std::time_t stamp_ = 0;
    TimeStampText text_{};
};

}  // namespace common
