// The dispatcher program that proctree and procstack share: its state, the
// dispatch in passes and the two run functions. The two programs differ only
// in their second structure, the `Selection` (SelectionTree or
// SelectionStack), which brings its own menu, files the requests of
// even-numbered input queues and prints them for choice 1.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>

#include "clock.h"
#include "console.h"
#include "list.h"
#include "ordered_list.h"
#include "queue.h"
#include "requests.h"
#include "selection_stack.h"
#include "selection_tree.h"
#include "texts.h"

namespace procdispatch {

template <class Selection>
struct DispatcherState {
    // Every request's text. Declared first, so released last: every request
    // and entry of the members below refers to its text here.
    TextPool texts;
    InQueues in_queues;
    OutQueues out_queues;
    OrderedList list;     // entries for the requests of odd-numbered input queues
    Selection selection;  // entries for the requests of even-numbered input queues
    TypedRequest input;   // filled by choice 3, then queued
};

// Choice 4: empties the input queues in passes, one request per queue per
// pass in queue order, until a pass finds them all empty. Each request moves
// to the output queue of its destination, and an entry with its key and text
// goes into the list (odd input queue) or the selection (even input queue).
template <class Selection>
void dispatch_all(DispatcherState<Selection>& state) {
    auto deliver = [&](std::size_t number, std::unique_ptr<Request> taken) {
        const Request& request = *taken;
        // The dialogue admits no other destination.
        assert(QUEUE_NUMBERS.contains(request.destinazione));
        state.out_queues[request.destinazione].adopt(std::move(taken));
        if (number % 2 != 0) {
            insert_in_list(state.list, request);
        } else {
            state.selection.file(request);
        }
    };
    common::drain_in_passes(state.in_queues, deliver);
}

// Run the whole dialogue of either program until choice 0 or the end of input.
void run_proctree(common::Console& console, common::Clock& clock);
void run_procstack(common::Console& console, common::Clock& clock);

}  // namespace procdispatch
