// Feeds arbitrary bytes to a whole learnbridge dialogue in memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "learnbridge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Nothing reads the output: it is dropped as it leaves the console's buffer.
    common::Console console(std::string_view(reinterpret_cast<const char*>(data), size),
                            [](std::string_view) {});
    common::TestClock clock(0);  // never read
    learnbridge::run_learnbridge(console, clock);
    return 0;
}
