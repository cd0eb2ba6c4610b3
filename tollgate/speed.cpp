// The x87 extended-precision speed with integers only.
//
// An extended value is held as mantissa * 2^exponent with the mantissa's top bit
// (bit 63) set, as the 80-bit format keeps it. Every double, subnormals included,
// and every int32 fit such a value exactly, and the exponents met here (down to
// about 2^-1100, up to about 2^1100) stay far inside the format's range, so there
// are no subnormal or overflowing intermediates: each operation is the exact
// result rounded once to 64 significant bits.
#include "speed.h"

#include <bit>
#include <cstring>

namespace tollgate {
namespace {

// 128-bit integers are a GCC and Clang extension (on x86-64 and wasm32 alike).
__extension__ using u128 = unsigned __int128;

struct Extended {
    std::uint64_t mantissa;  // bit 63 set
    int exponent;            // the value is mantissa * 2^exponent
};

// 1/3600 rounded to 64 bits: 2^75 / 3600 = 2^71 / 225 lies in [2^63, 2^64), and
// its remainder (23 of 225) is below one half, so the quotient stands as it is.
constexpr Extended HOUR_FACTOR{static_cast<std::uint64_t>((u128{1} << 71) / 225), -75};
static_assert(HOUR_FACTOR.mantissa == 0x91a2b3c4d5e6f809);

// (value >> dropped) * 2^(exponent + dropped), rounded to nearest-even: value
// has 64 + dropped significant bits, dropped being 1 to 64, and sticky says
// whether nonzero bits lie beyond value's last one (the exact value is then a
// little above value, which decides a tie upward).
Extended round_to_extended(u128 value, int dropped, int exponent, bool sticky) {
    u128 kept = value >> dropped;
    const u128 rest = value & ((u128{1} << dropped) - 1);
    const u128 half = u128{1} << (dropped - 1);
    if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;
    exponent += dropped;
    if (kept >> 64 != 0) {  // all ones rounded up: the next power of two
        kept >>= 1;
        ++exponent;
    }
    return {static_cast<std::uint64_t>(kept), exponent};
}

// A finite positive double, exactly.
Extended from_double(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;  // a subnormal's
    if (biased != 0) {
        significand |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    const int shift = std::countl_zero(significand);
    return {significand << shift, exponent - shift};
}

// The exact product of two mantissas has 127 or 128 bits; rounding drops 63 or 64.
Extended multiply(Extended a, Extended b) {
    const u128 product = u128{a.mantissa} * b.mantissa;
    const int dropped = product >> 127 != 0 ? 64 : 63;
    return round_to_extended(product, dropped, a.exponent + b.exponent, false);
}

// magnitude / divisor for a positive integer magnitude (at most 2^31). The
// dividend is moved to the top of 128 bits, so the integer quotient has 64 or 65
// bits; with 64, one more step of long division gives the 65th. That last bit is
// the one past the mantissa, and the remainder says whether anything lies beyond.
// (A quotient of an int32 never ties: an exact one has at most 31 significant
// bits. The rounding is the general one all the same.)
Extended divide(std::uint64_t magnitude, Extended divisor) {
    const int shift = std::countl_zero(magnitude) + 64;
    const u128 dividend = u128{magnitude} << shift;
    u128 quotient = dividend / divisor.mantissa;
    u128 remainder = dividend % divisor.mantissa;
    int exponent = -shift - divisor.exponent;
    if (quotient >> 64 == 0) {
        remainder <<= 1;
        quotient <<= 1;
        if (remainder >= divisor.mantissa) {
            remainder -= divisor.mantissa;
            quotient |= 1;
        }
        --exponent;
    }
    return round_to_extended(quotient, 1, exponent, remainder != 0);
}

}  // namespace

std::int64_t x87_average_speed(std::int32_t distance, double seconds) {
    const std::uint64_t magnitude = distance < 0
                                        ? std::uint64_t{0} - static_cast<std::uint64_t>(distance)
                                        : static_cast<std::uint64_t>(distance);
    if (magnitude == 0) return 0;  // nothing covered: 0 whatever the time
    const Extended hours = multiply(from_double(seconds), HOUR_FACTOR);
    const Extended speed = divide(magnitude, hours);
    // Truncation toward zero keeps the bits above the binary point. A magnitude of
    // 2^63 or more does not fit: the x87 store gives the integer indefinite, which
    // for -2^63 happens to be the right figure too.
    if (speed.exponent >= 0) return INT64_MIN;
    if (speed.exponent <= -64) return 0;
    const auto truncated = static_cast<std::int64_t>(speed.mantissa >> -speed.exponent);
    return distance < 0 ? -truncated : truncated;
}

}  // namespace tollgate
