// Tests of tollgate's speed in software: the figures x87 extended precision gives,
// and, where long double is that format, the hardware's figure for every pair of a
// large sweep.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "speed.h"
#include "tollgate.h"

namespace {

using tollgate::average_speed;
using tollgate::x87_average_speed;

constexpr bool HARDWARE_IS_X87 = LDBL_MANT_DIG == 64;

struct SpeedCase {
    std::int32_t distance;
    double seconds;
    std::int64_t speed;
};

// Figures the x87 hardware gives, each case checked in both ways.
TEST(Speed, NotableCases) {
    const double two_to_53 = std::ldexp(1.0, 53);
    const SpeedCase cases[] = {
        {7, 63, 400},    // binary128 gives 399
        {27, 243, 399},  // binary128 gives 400
        {0, 1, 0},
        {0, DBL_MAX, 0},
        {1, 1, 3600},
        {-1, 1, -3600},
        {INT32_MAX, 1, 7730941129200},
        {INT32_MIN, 1, -7730941132800},
        {INT32_MAX, 3600, INT32_MAX},
        {INT32_MIN, 3600, INT32_MIN},
        {1, 3600, 1},
        {-1, 3600, -1},
        {1, 3601, 0},
        {INT32_MAX, two_to_53, 0},
        {INT32_MAX, 1e300, 0},
        {-5, DBL_MAX, 0},
        // 3 * 2^k seconds: the product with the hour factor is exactly halfway
        // between two 64-bit mantissas.
        {5, 3, 6000},
        {10, 6, 6000},
        {7, 1.5, 16800},
        {10000000, 3 * std::ldexp(1.0, 20), 11444},
        // Under a second, and a quotient close to int64's limit.
        {1, 0.5, 7200},
        {1000, 7.2, 499999},
        {INT32_MAX, std::ldexp(1.0, -20), 8106479325492019200},
        {INT32_MIN, std::ldexp(1.0, -20), -8106479329266892800},
        {1, 3600 * std::ldexp(1.0, -62), std::int64_t{1} << 62},
        {-1, 3600 * std::ldexp(1.0, -62), -(std::int64_t{1} << 62)},
        {INT32_MIN, 3600 * std::ldexp(1.0, -32), INT64_MIN},  // exactly -2^63
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " in " << c.seconds << " s");
        EXPECT_EQ(x87_average_speed(c.distance, c.seconds), c.speed);
        EXPECT_EQ(average_speed(c.distance, c.seconds), c.speed);
    }
}

// A quotient of 2^63 or more stores as x87's integer indefinite.
TEST(Speed, OutOfRangeGivesTheIntegerIndefinite) {
    const SpeedCase cases[] = {
        {INT32_MAX, DBL_TRUE_MIN, INT64_MIN},
        {INT32_MIN, std::ldexp(1.0, -21), INT64_MIN},
        {1, 3600 * std::ldexp(1.0, -63), INT64_MIN},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " in " << c.seconds << " s");
        EXPECT_EQ(x87_average_speed(c.distance, c.seconds), c.speed);
    }
}

// The pairs the browser build is checked with: both ways give the file's figure.
TEST(Speed, CasesFile) {
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path() / "data" / "tollgate_speed_cases.txt";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    int cases = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::int32_t distance = 0;
        double seconds = 0;
        std::int64_t speed = 0;
        ASSERT_TRUE(fields >> distance >> seconds >> speed) << line;
        EXPECT_EQ(x87_average_speed(distance, seconds), speed) << line;
        EXPECT_EQ(average_speed(distance, seconds), speed) << line;
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

// The hardware's figure, where long double is the x87 format.
std::int64_t hardware_speed(std::int32_t distance, double seconds) {
    const long double hours = static_cast<long double>(seconds) * (1.0L / 3600);
    return static_cast<std::int64_t>(static_cast<long double>(distance) / hours);
}

TEST(Speed, AgreesWithTheHardwareOnSmallPairs) {
    if (!HARDWARE_IS_X87) GTEST_SKIP() << "long double is not x87 extended precision";
    for (std::int32_t distance = -2000; distance <= 2000; ++distance) {
        for (int seconds = 1; seconds <= 2000; ++seconds) {
            ASSERT_EQ(x87_average_speed(distance, seconds), hardware_speed(distance, seconds))
                << distance << " in " << seconds << " s";
        }
    }
}

// Pseudo-random pairs over the whole range of distances, with seconds drawn
// three ways: integers up to 2^32, integers up to 2^53, and any double from
// 2^-20 (where the largest quotient still fits int64) up to DBL_MAX.
TEST(Speed, AgreesWithTheHardwareOnRandomPairs) {
    if (!HARDWARE_IS_X87) GTEST_SKIP() << "long double is not x87 extended precision";
    std::mt19937_64 random(20240611);
    const double smallest = std::ldexp(1.0, -20);
    for (int i = 0; i < 3'000'000; ++i) {
        const auto distance = static_cast<std::int32_t>(random() >> 32);
        const std::uint64_t bits = random();
        double seconds = 0;
        switch (i % 3) {
            case 0:
                seconds = static_cast<double>((bits >> 32) + 1);
                break;
            case 1:
                seconds = static_cast<double>((bits >> 11) + 1);
                break;
            default: {
                const std::uint64_t finite = bits & 0x7fefffffffffffff;
                std::memcpy(&seconds, &finite, sizeof seconds);
                if (seconds < smallest) seconds = std::ldexp(seconds, 1000) + smallest;
                break;
            }
        }
        ASSERT_EQ(x87_average_speed(distance, seconds), hardware_speed(distance, seconds))
            << distance << " in " << std::hexfloat << seconds << " s";
    }
}

}  // namespace
