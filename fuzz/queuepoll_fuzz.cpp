// Feeds arbitrary bytes to a whole portpoll or codepoll dialogue in memory;
// the first byte chooses the program. Its structures are checked after every
// command (structure_check.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "queuepoll.h"
#include "structure_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Nothing reads the output: it is dropped as it leaves the console's buffer.
    common::Console console(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                            [](std::string_view) {});
    fuzz::StructureCheck check(console, data[0] & 1 ? "codepoll" : "portpoll");
    common::TestClock clock(0);
    if (data[0] & 1) {
        queuepoll::run_codepoll(console, clock);
    } else {
        queuepoll::run_portpoll(console, clock);
    }
    return 0;
}
