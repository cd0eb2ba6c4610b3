// Feeds arbitrary bytes to a whole callswitch dialogue in memory, checking its
// queues after every command (structure_check.h), then replays the same bytes
// as requests routed in batches beside a plain model of the switch, checking
// the printed texts, the subscribers and the OUT queues.
//
// The replay reads at most MAX_STEPS bytes after the subscribers' numbers, so
// a run costs the same for every input of that length or longer, and each
// routing's text is checked alone, as it is printed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "callswitch.h"
#include "models/model_check.h"
#include "structure_check.h"

namespace {

constexpr std::size_t MAX_STEPS = 128;

void check(bool holds) {
    if (!holds) std::abort();
}

// The subscribers' numbers and the requests' are drawn from these few, so
// shared numbers, unknown prefixes and strangers are all common.
constexpr const char* SOURCES[] = {"7201", "31", "4299", "55", "00", "7", "72", "\xE8"};

struct ModelSubscriber {
    std::int64_t conteggio = 0;
    bool busy = false;
    int queue = callswitch::NO_QUEUE;
    std::time_t data = 0;
};

void replay_on_model(const std::uint8_t* data, std::size_t size) {
    if (size < callswitch::SUBSCRIBER_COUNT) return;
    common::TestClock clock(0);
    callswitch::CallswitchState state(clock);
    std::string numbers[callswitch::SUBSCRIBER_COUNT];
    for (int i = 0; i < callswitch::SUBSCRIBER_COUNT; ++i) {
        numbers[i] = SOURCES[data[i] & 7];
        state.subscribers[i].sorgente.assign(numbers[i]);
    }
    ModelSubscriber model[callswitch::SUBSCRIBER_COUNT];
    std::vector<std::string> out_queues[callswitch::OUT_QUEUE_COUNT];
    const std::string prefixes[callswitch::OUT_QUEUE_COUNT] = {"72", "31", "42", "00"};
    std::string printed, expected;  // since the last routing
    common::Console console("", [&](std::string_view piece) { printed.append(piece); });
    std::time_t reading = 0;
    auto route_and_check = [&] {
        clock.set(++reading);
        callswitch::route_and_delete_queued(console, state);
        console.flush();
        check(printed == expected);
        printed.clear();
        expected.clear();
    };

    const std::size_t end = std::min(size, callswitch::SUBSCRIBER_COUNT + MAX_STEPS);
    for (std::size_t i = callswitch::SUBSCRIBER_COUNT; i < end; ++i) {
        const std::uint8_t byte = data[i];
        if (byte >= 0xF0) {  // route what is waiting
            route_and_check();
            check(state.in_queue.empty());
            continue;
        }
        callswitch::CallRequest request;
        request.type = static_cast<callswitch::RequestType>((byte & 3) - 1);  // -1 to 2
        const std::string source = SOURCES[(byte >> 2) & 7];
        request.sorgente.assign(source);
        request.destinazione.assign("1");
        state.in_queue.append_copy(request);

        // The same request applied to the model, as routing will apply it.
        int who = 0;
        while (who < callswitch::SUBSCRIBER_COUNT && numbers[who] != source) ++who;
        if (who == callswitch::SUBSCRIBER_COUNT) continue;
        ModelSubscriber& s = model[who];
        if (!s.busy && request.type == callswitch::RequestType::SET_UP) {
            for (int q = 0; q < callswitch::OUT_QUEUE_COUNT; ++q) {
                if (source.substr(0, 2) != prefixes[q]) continue;
                out_queues[q].push_back(source);
                s.busy = true;
                s.queue = q;
                s.data = reading + 1;  // the reading of the next routing
                expected += std::string("\n In coda: ") + static_cast<char>('A' + q) + " ";
            }
        } else if (s.busy && request.type == callswitch::RequestType::RELEASE) {
            s.busy = false;
            s.data = 0;
            s.conteggio += s.queue < 2 ? 1 : 2;
        }
    }
    route_and_check();
    for (int i = 0; i < callswitch::SUBSCRIBER_COUNT; ++i) {
        const callswitch::Subscriber& s = state.subscribers[i];
        check(s.conteggio == model[i].conteggio &&
              s.type ==
                  (model[i].busy ? callswitch::LineState::BUSY : callswitch::LineState::FREE) &&
              s.out_queue == model[i].queue && s.data == model[i].data);
    }
    for (int q = 0; q < callswitch::OUT_QUEUE_COUNT; ++q) {
        std::size_t at = 0;
        for (const callswitch::CallRequest* r = state.out_queues[q].links().head; r; r = r->next) {
            check(at < out_queues[q].size() && r->sorgente.view() == out_queues[q][at]);
            ++at;
        }
        check(at == out_queues[q].size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // Nothing reads the dialogue's output: it is dropped as it leaves the buffer.
        common::Console console(std::string_view(reinterpret_cast<const char*>(data), size),
                                [](std::string_view) {});
        const std::unique_ptr<fuzz::Model> model = fuzz::callswitch_model();
        fuzz::StructureCheck check(console, "callswitch", fuzz::model_for(size, *model));
        common::TestClock clock{1000, 0, 5000000000LL, -1};
        callswitch::run_callswitch(console, clock);
    }
    replay_on_model(data, size);
    return 0;
}
