// The dispatcher program that proctree and procstack share: its state, the
// request dialogue, the dispatch in passes and the menu. The two programs
// differ only in their second structure, the `Selection` (SelectionTree or
// SelectionStack), which brings its own menu text and choice 1.
#pragma once

#include <cassert>
#include <cstdint>

#include "console.h"
#include "ordered_list.h"
#include "requests.h"
#include "selection_stack.h"
#include "selection_tree.h"

namespace procdispatch {

template <class Selection>
struct DispatcherState {
    InQueues in_queues;
    OutQueues out_queues;
    ListEntry* list_head = nullptr;  // requests from odd-numbered input queues
    Selection selection;             // requests from even-numbered input queues

    DispatcherState() = default;
    DispatcherState(const DispatcherState&) = delete;
    DispatcherState& operator=(const DispatcherState&) = delete;
    ~DispatcherState() {  // releases every record and text still held
        for (RequestQueue& queue : in_queues) delete_requests(queue);
        for (DeliveryQueue& queue : out_queues) delete_deliveries(queue);
        delete_list(list_head);
    }
};

// Choice 3: asks for the input queue, then destination, key and text, and
// queues a new request; a queue number outside 0 to 9 ends the command at once.
void enter_request(common::Console& console, InQueues& in_queues);

// Choice 4: empties the input queues in passes, one request per queue per
// pass in queue order, until a pass finds them all empty. Each request is
// delivered to the output queue of its destination and entered into the list
// (odd input queue) or the selection (even input queue), then released.
template <class Selection>
void dispatch_all(DispatcherState<Selection>& state) {
    bool took_any;
    do {
        took_any = false;
        for (int i = 0; i < QUEUE_COUNT; ++i) {
            Request* request = take_request(state.in_queues[i]);
            if (request == nullptr) continue;
            took_any = true;
            // The dialogue admits no other destination.
            assert(is_queue_number(request->destinazione));
            append_delivery(state.out_queues[request->destinazione], *request);
            if (i % 2 != 0) {
                insert_in_list(state.list_head, *request);
            } else {
                state.selection.enter(*request);
            }
            delete request;  // its text lives on in the delivery
        }
    } while (took_any);
}

// Run the whole dialogue of either program until choice 0 or the end of input.
void run_proctree(common::Console& console);
void run_procstack(common::Console& console);

}  // namespace procdispatch
