// Feeds arbitrary bytes to a whole tollgate dialogue in memory, checking its
// structures after every command (structure_check.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "models/model_check.h"
#include "structure_check.h"
#include "tollgate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Nothing reads the output: it is dropped as it leaves the console's buffer.
    common::Console console(std::string_view(reinterpret_cast<const char*>(data), size),
                            [](std::string_view) {});
    const std::unique_ptr<fuzz::Model> model = fuzz::tollgate_model();
    fuzz::StructureCheck check(console, "tollgate", fuzz::model_for(size, *model));
    // Readings that move forward and back, so charges see every kind of elapsed time.
    common::TestClock clock{1000, 1000, 1180, 900, 5000000000LL, 1000};
    tollgate::run_tollgate(console, clock);
    return 0;
}
