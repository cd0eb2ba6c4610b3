// The call switch's commands, the routing and the program's table.
#include "callswitch.h"

#include <memory>
#include <string_view>

#include "program.h"
#include "structures/queue.h"

namespace callswitch {
namespace {

// The prefixes of the calling number, tried in this order; the index is the OUT queue.
constexpr std::string_view PREFIXES[OUT_QUEUE_COUNT] = {"72", "31", "42", "00"};

char queue_letter(int queue_number) {
    return static_cast<char>('A' + queue_number);
}

// The OUT queue chosen by the first two characters of `number`, or -1.
int queue_for_number(const common::Text<7>& number) {
    const std::string_view prefix = number.view().substr(0, 2);
    for (int q = 0; q < OUT_QUEUE_COUNT; ++q) {
        if (PREFIXES[q] == prefix) return q;
    }
    return -1;
}

// One request applied to its subscriber; the request itself stays the caller's.
void route_request(common::Console& console, CallswitchState& state, const CallRequest& request) {
    const int index = find_subscriber(state.subscribers, request.sorgente);
    if (index < 0) return;  // nobody sent it: refused like any other
    Subscriber& s = state.subscribers[index];
    if (s.type == LineState::FREE && request.type == RequestType::SET_UP) {
        const int q = queue_for_number(request.sorgente);
        if (q < 0) return;  // no known prefix: the subscriber stays free
        state.out_queues[q].append_copy(request);
        start_call(s, q, state.clock.now());
        console.print(ROUTED_FORMAT, queue_letter(q));
    } else if (s.type == LineState::BUSY && request.type == RequestType::RELEASE) {
        end_call(s);
    }
}

void start_up(common::Console& console, CallswitchState& state) {
    enter_subscribers(console, state.subscribers);
}

void show_table(common::Console& console, CallswitchState& state) {
    show_subscribers(console, state.subscribers);
}

// Choice 2: one request onto the IN queue.
void queue_request(common::Console& console, CallswitchState& state) {
    state.input.type = static_cast<RequestType>(console.ask_number(TYPE_PROMPT));
    console.ask_word(SOURCE_PROMPT, state.input.sorgente);
    console.ask_word(DESTINATION_PROMPT, state.input.destinazione);
    state.in_queue.append_copy(state.input);
}

void show_in_queue(common::Console& console, CallswitchState& state) {
    if (state.in_queue.empty()) return;
    console.write(IN_QUEUE_HEADER);
    show_requests(console, state.in_queue.links().head);
}

void show_out_queues(common::Console& console, CallswitchState& state) {
    for (int q = 0; q < OUT_QUEUE_COUNT; ++q) {
        if (state.out_queues[q].empty()) continue;
        console.print(OUT_QUEUE_HEADER_FORMAT, queue_letter(q));
        show_requests(console, state.out_queues[q].links().head);
    }
}

// One choice to a line.
void request_fields(common::RecordFields& fields, const CallRequest& request) {
    fields.text("Sorgente", request.sorgente)
        .text("Destinazione", request.destinazione)
        .number("Type", static_cast<std::int32_t>(request.type));
}

// The subscriber table, the IN queue and the OUT queues A to D.
void draw(common::Picture& picture, const CallswitchState& state) {
    static constexpr std::string_view OUT_QUEUE_NAMES[OUT_QUEUE_COUNT] = {
        "out_queues[A]", "out_queues[B]", "out_queues[C]", "out_queues[D]"};
    picture.table("subscribers");
    for (const Subscriber& subscriber : state.subscribers) {
        picture.record(&subscriber)
            .text("sorgente", subscriber.sorgente)
            .number("conteggio", subscriber.conteggio)
            .number("type", static_cast<std::int32_t>(subscriber.type))
            .time("data", subscriber.data);
    }
    picture.queue("in_queue", -1, state.in_queue.links(), request_fields);
    for (int q = 0; q < OUT_QUEUE_COUNT; ++q) {
        picture.queue(OUT_QUEUE_NAMES[q], -1, state.out_queues[q].links(), request_fields);
    }
}

// clang-format off
constexpr common::Command<CallswitchState> COMMANDS[] = {
    {1, "show the subscriber table", show_table},
    {2, "queue a call request", queue_request},
    {3, "route the IN queue", route_and_delete_queued},
    {4, "show the IN queue", show_in_queue},
    {5, "show the OUT queues", show_out_queues},
};
// clang-format on

constexpr common::Program<CallswitchState> PROGRAM{MENU_TEXTS, start_up, COMMANDS, draw};

}  // namespace

void route_and_delete_queued(common::Console& console, CallswitchState& state) {
    // Each request goes whatever the outcome: an OUT queue holds a copy of its own.
    while (const std::unique_ptr<CallRequest> request = state.in_queue.take()) {
        route_request(console, state, *request);
    }
}

void run_callswitch(common::Console& console, common::Clock& clock) {
    common::run_program(console, clock, PROGRAM);
}

}  // namespace callswitch
