// The time-stamp text written digit by digit, against printf's own layout, and
// a listing's texts across a change of the clocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <random>
#include <string>

#include "console/time_stamp.h"
#include "time_zone.h"

namespace {

// The text as printf lays it out, from the C library's calendar.
std::string printf_text(std::time_t stamp) {
    static constexpr const char* WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&stamp, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %4lld\n", WEEKDAYS[local.tm_wday],
                  MONTHS[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<long long>(local.tm_year) + 1900);
    return text;
}

TEST(TimeStampDigits, AgreeWithPrintfInEveryZoneAndYear) {
    std::mt19937_64 random(7);
    // Years 1 to 9999 and a little beyond: three digits, four, five.
    std::uniform_int_distribution<std::time_t> any(-62135596800LL, 253402300800LL + 86400 * 400);
    for (const char* zone : {"UTC0", "Europe/Rome", "America/St_Johns", "Asia/Kathmandu"}) {
        test_support::TimeZone set(zone);
        for (int i = 0; i < 2000; ++i) {
            const std::time_t stamp = any(random);
            ASSERT_EQ(common::time_stamp_text(stamp).c_str(), printf_text(stamp))
                << zone << " " << stamp;
        }
    }
}

TEST(TimeStampDigits, ListingAcrossSummerTime) {
    test_support::TimeZone set("Europe/Rome");
    struct Case {
        std::time_t stamp;
        const char* text;
    };
    // 2026: the clocks go forward at 01:00 UTC on 29 March, back at 01:00 UTC
    // on 25 October. Equal stamps in a row, then a stamp across the change.
    const Case listing[] = {
        {1774745999, "Sun Mar 29 01:59:59 2026\n"}, {1774745999, "Sun Mar 29 01:59:59 2026\n"},
        {1774746000, "Sun Mar 29 03:00:00 2026\n"}, {1774745999, "Sun Mar 29 01:59:59 2026\n"},
        {1792889999, "Sun Oct 25 02:59:59 2026\n"}, {1792890000, "Sun Oct 25 02:00:00 2026\n"},
        {1792890000, "Sun Oct 25 02:00:00 2026\n"}, {1792889999, "Sun Oct 25 02:59:59 2026\n"},
    };
    common::TimeStamps stamps;
    for (const Case& c : listing) {
        EXPECT_STREQ(stamps.text(c.stamp), c.text) << c.stamp;
        EXPECT_STREQ(common::time_stamp_text(c.stamp).c_str(), c.text) << c.stamp;
    }
}

}  // namespace
