// The dispatcher program that proctree and procstack share: its state, the
// dispatch in passes and the two run functions. The two programs differ only
// in their side (TreeSide or StackSide), which brings its own menu, keeps an
// entry for each request of an even-numbered input queue in its second
// structure, and prints them for choice 1.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>

#include "console/clock.h"
#include "console/console.h"
#include "records.h"
#include "stack_side.h"
#include "structures/queue.h"
#include "texts.h"
#include "tree_side.h"
#include "twin.h"

namespace procdispatch {

// A dispatcher's side, as twin.h states it: it notes the requests the dispatch
// delivers, which stay in their output queues, in entries of its own that
// refer to the requests' pooled texts.
template <class S>
concept DispatchSide = common::NotingSide<S, Request>;

template <DispatchSide Side>
struct DispatchState {
    // Every request's text. Declared first, so released last: every request
    // and entry of the members below refers to its text here.
    TextPool texts;
    InQueues in_queues;
    OutQueues out_queues;
    OrderedList list;    // entries for the requests of odd-numbered input queues
    Side side;           // entries for the requests of even-numbered input queues
    TypedRequest input;  // filled by choice 3, then queued
};

// Choice 4: empties the input queues in passes, one request per queue per
// pass in queue order, until a pass finds them all empty. Each request moves
// to the output queue of its destination, and an entry with its key and text
// goes into the list (odd input queue) or the side's structure (even input queue).
template <DispatchSide Side>
void dispatch_all(DispatchState<Side>& state) {
    auto deliver = [&](std::size_t number, std::unique_ptr<Request> taken) {
        const Request& request = *taken;
        // The dialogue admits no other destination.
        assert(QUEUE_NUMBERS.contains(request.destinazione));
        state.out_queues[request.destinazione].adopt(std::move(taken));
        if (number % 2 != 0) {
            insert_in_list(state.list, request);
        } else {
            state.side.note(request);
        }
    };
    common::drain_in_passes(state.in_queues, deliver);
}

// Run the whole dialogue of either program until choice 0 or the end of input.
void run_proctree(common::Console& console, common::Clock& clock);
void run_procstack(common::Console& console, common::Clock& clock);

}  // namespace procdispatch
