// The pollers' numbered input queues: putting a copy of a typed request into
// one, taking requests back out, and the round-robin that empties them all.
#pragma once

#include <cstddef>

#include "queue.h"

namespace queuepoll {

// N input queues; the user's queue number n is element n-1.
template <class Request, std::size_t N>
using InputQueues = common::Queue<Request>[N];

// Copies every field of `entry` into a new heap record and appends it to
// `queue`, which owns it from then on. The copy's `next` is set by the append.
template <class Request>
void enqueue_request(common::Queue<Request>& queue, const Request& entry) {
    queue.append(new Request(entry));
}

// The head request of `queue`, now owned by the caller, or null when empty.
template <class Request>
Request* take_request(common::Queue<Request>& queue) {
    return queue.take();
}

// Empties every queue in passes: each pass takes at most the head of each
// queue, in element order, and hands it to `file`, which owns it from then
// on. Ends with the first pass that takes nothing.
template <class Request, std::size_t N, class File>
void poll_input_queues(InputQueues<Request, N>& queues, File&& file) {
    bool taken;
    do {
        taken = false;
        for (common::Queue<Request>& queue : queues) {
            if (Request* request = take_request(queue)) {
                taken = true;
                file(request);
            }
        }
    } while (taken);
}

// Releases every request still waiting in any queue.
template <class Request, std::size_t N>
void delete_queued_requests(InputQueues<Request, N>& queues) {
    for (common::Queue<Request>& queue : queues) common::delete_queued(queue);
}

}  // namespace queuepoll
