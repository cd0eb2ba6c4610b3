// The time-stamp text in the "%s %s %02d %02d:%02d:%02d %4d\n" layout.
#include "time_stamp.h"

#include <cstdio>

namespace common {
namespace {

constexpr const char* WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

TimeStampText time_stamp_text(std::time_t stamp) {
    TimeStampText result{};
    std::tm local{};
    if (localtime_r(&stamp, &local) == nullptr) {
        // Only a time beyond any calendar year gets here.
        std::snprintf(result.text, sizeof result.text, "%lld\n", static_cast<long long>(stamp));
        return result;
    }
    std::snprintf(result.text, sizeof result.text, "%s %s %02d %02d:%02d:%02d %4lld\n",
                  WEEKDAYS[local.tm_wday], MONTHS[local.tm_mon], local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, static_cast<long long>(local.tm_year) + 1900);
    return result;
}

}  // namespace common
