// The dispatchers' request dialogue and menu loop, shared by both programs.
#include "dispatcher.h"

#include "dispatch_texts.h"
#include "menu.h"

namespace procdispatch {
namespace {

// Runs the menu loop of both dispatchers from one template: Selection supplies the menu and the
// structure shown by choice 1, while the other choices share the same code. The state lives
// outside the loop, so requests entered by choice 3 wait there until choice 4 dispatches them.
template <class Selection>
void run_dispatcher(common::Console& console) {
    DispatcherState<Selection> state;
    common::until_end_of_input([&] {
        common::run_menu(console, Selection::MENU, [&](std::int32_t choice) {
            switch (choice) {
                case 1:
                    state.selection.show(console);
                    break;
                case 2:
                    show_list(console, state.list_head);
                    break;
                case 3:
                    enter_request(console, state.in_queues);
                    break;
                case 4:
                    // Prints nothing itself. A request from input queue 3 with destination 7 moves
                    // to output queue 7 and gets an entry in the ordered list; one from queue 4
                    // gets its entry in the selection instead.
                    dispatch_all(state);
                    break;
                case 5:
                    show_in_queues(console, state.in_queues);
                    break;
                case 6:
                    show_out_queues(console, state.out_queues);
                    break;
            }
        });
    });
}

}  // namespace

void enter_request(common::Console& console, InQueues& in_queues) {
    const std::int32_t number =
        console.ask_number([&] { console.print(QUEUE_NUMBER_PROMPT, QUEUE_COUNT - 1); });
    // Checked before the other questions because the number indexes in_queues; a bad one ends the
    // command with nothing queued.
    if (!is_queue_number(number)) {
        console.write(BAD_QUEUE_NUMBER_TEXT);
        return;
    }
    // A destination must name an output queue, or the dispatch would have nowhere to put it.
    const std::int32_t destinazione =
        console.ask_number(DESTINATION_PROMPT, [](std::int32_t value) {
            return is_queue_number(value) ? std::string_view() : common::NOT_A_NUMBER_TEXT;
        });
    // Not held to the queue range, because this is the key that entries are ordered by in the
    // list, not a queue number.
    const std::int32_t selezione = console.ask_number(SELECTION_PROMPT);
    DataText working;
    console.ask_word(DATA_PROMPT, working);
    // The request refers to its text by pointer, and `working` ends with this call, so the text is
    // copied to the heap.
    enqueue_request(in_queues[number], new DataText(working), destinazione, selezione);
}

void run_proctree(common::Console& console) {
    run_dispatcher<SelectionTree>(console);
}

void run_procstack(common::Console& console) {
    run_dispatcher<SelectionStack>(console);
}

}  // namespace procdispatch
