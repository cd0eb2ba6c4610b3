// The time-stamp text in the "%s %s %02d %02d:%02d:%02d %4d\n" layout, written
// digit by digit: a listing formats one per record.
#include "time_stamp.h"

#include <cstdio>
#include <cstring>

namespace common {
namespace {

constexpr char WEEKDAYS[][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr char MONTHS[][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Writes `value` (0 to 99) as two digits at `at`.
char* two_digits(char* at, int value) {
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
    return at + 2;
}

}  // namespace

TimeStampText time_stamp_text(std::time_t stamp) {
    TimeStampText result{};
    std::tm local{};
    if (localtime_r(&stamp, &local) == nullptr) {
        // Only a time beyond any calendar year gets here.
        std::snprintf(result.text, sizeof result.text, "%lld\n", static_cast<long long>(stamp));
        return result;
    }
    const long long year = static_cast<long long>(local.tm_year) + 1900;
    if (year < 1000 || year > 9999) {  // not four digits: printf pads or widens the year
        std::snprintf(result.text, sizeof result.text, "%s %s %02d %02d:%02d:%02d %4lld\n",
                      WEEKDAYS[local.tm_wday], MONTHS[local.tm_mon], local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec, year);
        return result;
    }
    char* at = result.text;
    std::memcpy(at, WEEKDAYS[local.tm_wday], 3);
    at[3] = ' ';
    std::memcpy(at + 4, MONTHS[local.tm_mon], 3);
    at[7] = ' ';
    at = two_digits(at + 8, local.tm_mday);
    *at++ = ' ';
    at = two_digits(at, local.tm_hour);
    *at++ = ':';
    at = two_digits(at, local.tm_min);
    *at++ = ':';
    at = two_digits(at, local.tm_sec);
    *at++ = ' ';
    at = two_digits(at, static_cast<int>(year / 100));
    at = two_digits(at, static_cast<int>(year % 100));
    *at = '\n';
    return result;
}

}  // namespace common
