// Feeds arbitrary bytes to a whole portpoll or codepoll dialogue in memory;
// the first byte chooses the program. Its structures are checked after every
// command (structure_check.h), and against a model of the program
// (models/queuepoll_model.cpp).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "models/model_check.h"
#include "queuepoll.h"
#include "structure_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Nothing reads the output: it is dropped as it leaves the console's buffer.
    common::Console console(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                            [](std::string_view) {});
    const bool codepoll = data[0] & 1;
    const std::unique_ptr<fuzz::Model> model =
        codepoll ? fuzz::codepoll_model() : fuzz::portpoll_model();
    fuzz::StructureCheck check(console, codepoll ? "codepoll" : "portpoll",
                               fuzz::model_for(size - 1, *model));
    common::TestClock clock(0);
    if (codepoll) {
        queuepoll::run_codepoll(console, clock);
    } else {
        queuepoll::run_portpoll(console, clock);
    }
    return 0;
}
