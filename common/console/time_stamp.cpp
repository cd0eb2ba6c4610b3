// The time-stamp text in the "%s %s %02d %02d:%02d:%02d %4d\n" layout, written
// digit by digit: a listing formats one per record.
#include "time_stamp.h"

#include <cstddef>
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

// Writes `value` in decimal at `at`, blanks before it up to `width`
// characters, as printf's "%*lld" does.
char* decimal(char* at, long long value, std::ptrdiff_t width) {
    char digits[24];
    char* const end = digits + sizeof digits;
    char* start = end;
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    do {
        *--start = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--start = '-';
    for (std::ptrdiff_t blanks = width - (end - start); blanks > 0; --blanks) *at++ = ' ';
    std::memcpy(at, start, static_cast<std::size_t>(end - start));
    return at + (end - start);
}

}  // namespace

TimeStampText time_stamp_text(std::time_t stamp) {
    TimeStampText result{};
    std::tm local{};
    char* at = result.text;
    if (localtime_r(&stamp, &local) == nullptr) {
        // Only a time beyond any calendar year gets here: its number of seconds.
        at = decimal(at, static_cast<long long>(stamp), 0);
        *at = '\n';
        return result;
    }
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
    at = decimal(at, static_cast<long long>(local.tm_year) + 1900, 4);
    *at = '\n';
    return result;
}

}  // namespace common
