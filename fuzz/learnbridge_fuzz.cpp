// Feeds arbitrary bytes to a whole learnbridge dialogue in memory, checking its
// structures after every command (structure_check.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "learnbridge.h"
#include "models/model_check.h"
#include "structure_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Nothing reads the output: it is dropped as it leaves the console's buffer.
    common::Console console(std::string_view(reinterpret_cast<const char*>(data), size),
                            [](std::string_view) {});
    const std::unique_ptr<fuzz::Model> model = fuzz::learnbridge_model();
    fuzz::StructureCheck check(console, "learnbridge", fuzz::model_for(size, *model));
    common::TestClock clock(0);  // never read
    learnbridge::run_learnbridge(console, clock);
    return 0;
}
