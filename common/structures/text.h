// Text<N>: a fixed text field of N bytes holding one word of at most N-1 bytes.
//
// The bytes after the word are always zero, so comparing the whole field with
// memcmp gives exactly the order of strcmp (unsigned bytes, a prefix before
// every longer text that begins with it) at the cost of one fixed-size compare.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace common {

template <std::size_t N>
struct Text {
    static_assert(N >= 1, "a text field needs room for its terminator");
    static constexpr std::size_t max_length = N - 1;

    char bytes[N] = {};

    // Stores `word` when it fits (at most N-1 bytes) and returns true;
    // leaves the field untouched and returns false when it does not.
    // A NUL inside the word ends the stored text, as it would for strcpy.
    bool assign(std::string_view word) {
        if (word.size() > max_length) return false;
        // Words are short: a fixed-size clear and a byte loop cost less than
        // three library calls (find the NUL, copy, clear the rest).
        std::memset(bytes, 0, N);
        for (std::size_t i = 0; i < word.size() && word[i] != '\0'; ++i) bytes[i] = word[i];
        return true;
    }

    const char* c_str() const { return bytes; }
    std::string_view view() const { return std::string_view(bytes); }
    bool empty() const { return bytes[0] == '\0'; }
};

// strcmp order between two fields; negative, zero or positive. Fields of one
// width compare eight bytes at a time as big-endian words (byte-swapped on a
// little-endian machine, taken as they are on a big-endian one), the zero
// padding standing in for strcmp's terminator.
template <std::size_t N, std::size_t M>
int compare(const Text<N>& a, const Text<M>& b) {
    static_assert(
        std::endian::native == std::endian::little || std::endian::native == std::endian::big,
        "eight bytes compare as one word only in little or big endian order");
    if constexpr (N == M) {
        std::size_t i = 0;
        for (; i + 8 <= N; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a.bytes + i, 8);
            std::memcpy(&y, b.bytes + i, 8);
            if (x != y) {
                if constexpr (std::endian::native == std::endian::little) {
                    x = __builtin_bswap64(x);
                    y = __builtin_bswap64(y);
                }
                return x < y ? -1 : 1;
            }
        }
        return i < N ? std::memcmp(a.bytes + i, b.bytes + i, N - i) : 0;
    } else {
        return std::strcmp(a.bytes, b.bytes);
    }
}

template <std::size_t N, std::size_t M>
bool operator==(const Text<N>& a, const Text<M>& b) {
    return compare(a, b) == 0;
}

}  // namespace common
