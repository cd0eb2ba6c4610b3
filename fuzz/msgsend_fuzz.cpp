// Feeds arbitrary bytes to a whole msgsend dialogue in memory, checking its
// structures after every command (structure_check.h) and what they hold
// against a model of the program (models/msgsend_model.cpp).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "models/model_check.h"
#include "msgsend.h"
#include "structure_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Nothing reads the output: it is dropped as it leaves the console's buffer.
    common::Console console(std::string_view(reinterpret_cast<const char*>(data), size),
                            [](std::string_view) {});
    const std::unique_ptr<fuzz::Model> model = fuzz::msgsend_model();
    fuzz::StructureCheck check(console, "msgsend", fuzz::model_for(size, *model));
    common::TestClock clock(0);  // never read
    msgsend::run_msgsend(console, clock);
    return 0;
}
