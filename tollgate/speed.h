// The average speed computed in software exactly as the x87 80-bit extended
// format gives it, for builds whose long double is another format.
#pragma once

#include <cstdint>

namespace tollgate {

// distance / (seconds * HOUR_FACTOR), truncated toward zero, with both operations
// rounded to a 64-bit mantissa, nearest-even, as x87 extended precision does; the
// hour factor is 1/3600 rounded once to that format. seconds must be finite and
// positive; any distance is fine (0 gives 0, a negative one a negative speed). A
// quotient out of int64's range gives INT64_MIN, the x87 integer indefinite.
std::int64_t x87_average_speed(std::int32_t distance, double seconds);

}  // namespace tollgate
