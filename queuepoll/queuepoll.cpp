// The pollers' commands and their one table, shared by both programs.
#include "queuepoll.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "program.h"

namespace queuepoll {
namespace {

template <class Side>
void show_side(common::Console& console, PollState<Side>& state) {
    state.side.show(console);
}

// Choice 2: a queue number, then the request's fields into that queue; a
// queue number that names no queue ends the command at once.
template <class Side>
void enter_request(common::Console& console, PollState<Side>& state) {
    constexpr common::Range queues{1, Side::QUEUE_COUNT};
    const std::optional<std::int32_t> number = console.try_ask_number_in(
        [&] { console.print(QUEUE_PROMPT_FORMAT, static_cast<int>(queues.high)); }, queues);
    if (!number) return;
    state.side.ask_fields(console, state.input);
    state.input_queues[*number - 1].append_copy(state.input);
}

// Choice 3: every waiting request, one per queue per pass, to the side.
template <class Side>
void poll(common::Console&, PollState<Side>& state) {
    auto hand_over = [&](std::size_t, std::unique_ptr<typename Side::Request> request) {
        state.side.adopt(std::move(request));
    };
    common::drain_in_passes(state.input_queues, hand_over);
}

// The input queues, numbered as the user numbers them, and the side's output.
template <class Side>
void draw(common::Picture& picture, const PollState<Side>& state) {
    for (int q = 0; q < Side::QUEUE_COUNT; ++q) {
        picture.queue("input_queues", q + 1, state.input_queues[q].links(), Side::request_fields);
    }
    state.side.draw(picture);
}

template <class Side>
constexpr common::Command<PollState<Side>> COMMANDS[] = {
    {1, "show the output", show_side<Side>},
    {2, "queue a request", enter_request<Side>},
    {3, "poll the input queues", poll<Side>},
};

template <class Side>
constexpr common::Program<PollState<Side>> PROGRAM{Side::PROGRAM_TEXTS, nullptr, COMMANDS<Side>,
                                                   draw<Side>};

}  // namespace

void run_portpoll(common::Console& console, common::Clock& clock) {
    common::run_program(console, clock, PROGRAM<PortSide>);
}

void run_codepoll(common::Console& console, common::Clock& clock) {
    common::run_program(console, clock, PROGRAM<CodeSide>);
}

}  // namespace queuepoll
