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

}  // namespace common
