// The dispatchers' commands and their one table, shared by both programs.
#include "procdispatch.h"

#include <cstdint>
#include <optional>

#include "program.h"

namespace procdispatch {
namespace {

template <class Side>
using State = DispatchState<Side>;

template <class Side>
void show_side(common::Console& console, State<Side>& state) {
    state.side.show(console);
}

template <class Side>
void show_ordered_list(common::Console& console, State<Side>& state) {
    show_list(console, state.list);
}

// Choice 3: asks for the input queue, then destination, key and text, and
// queues a new request; a queue number outside 0 to 9 ends the command at once.
template <class Side>
void enter_request(common::Console& console, State<Side>& state) {
    const std::optional<std::int32_t> number = console.try_ask_number_in(
        [&] { console.print(QUEUE_NUMBER_PROMPT_FORMAT, static_cast<int>(QUEUE_NUMBERS.high)); },
        QUEUE_NUMBERS);
    if (!number) return;
    // A destination must name an output queue, or the dispatch would have nowhere to put it.
    state.input.destinazione = console.ask_number_in(DESTINATION_PROMPT, QUEUE_NUMBERS);
    state.input.selezione = console.ask_number(SELECTION_PROMPT);
    console.ask_word(DATA_PROMPT, state.input.dati);
    enqueue_request(state.in_queues[*number], state.texts, state.input);
}

template <class Side>
void dispatch(common::Console&, State<Side>& state) {
    dispatch_all(state);
}

template <class Side>
void show_waiting(common::Console& console, State<Side>& state) {
    show_in_queues(console, state.in_queues);
}

template <class Side>
void show_delivered(common::Console& console, State<Side>& state) {
    show_out_queues(console, state.out_queues);
}

void waiting_fields(common::RecordFields& fields, const Request& request) {
    fields.number("Selezione", request.selezione)
        .text("Dati", *request.dati)
        .number("Destinazione", request.destinazione);
}

// The input and output queues, the ordered list, and the side's structure,
// drawn by the side.
template <class Side>
void draw(common::Picture& picture, const State<Side>& state) {
    for (int q = 0; q < QUEUE_COUNT; ++q) {
        picture.queue("in_queues", q, state.in_queues[q].links(), waiting_fields);
    }
    for (int q = 0; q < QUEUE_COUNT; ++q) {
        picture.queue("out_queues", q, state.out_queues[q].links(), key_text_fields<Request>);
    }
    picture.double_list("list_head", -1, state.list.head(), ordered_key_text_fields<ListEntry>);
    state.side.draw(picture);
}

template <class Side>
constexpr common::Command<State<Side>> COMMANDS[] = {
    {1, "show the selection", show_side<Side>},  // the tree or the stack
    {2, "show the ordered list", show_ordered_list<Side>},
    {3, "queue a request", enter_request<Side>},
    {4, "dispatch every waiting request", dispatch<Side>},
    {5, "show the input queues", show_waiting<Side>},
    {6, "show the output queues", show_delivered<Side>},
};

template <class Side>
constexpr common::Program<State<Side>> PROGRAM{Side::PROGRAM_TEXTS, nullptr, COMMANDS<Side>,
                                               draw<Side>};

}  // namespace

void run_proctree(common::Console& console, common::Clock& clock) {
    common::run_program(console, clock, PROGRAM<TreeSide>);
}

void run_procstack(common::Console& console, common::Clock& clock) {
    common::run_program(console, clock, PROGRAM<StackSide>);
}

}  // namespace procdispatch
