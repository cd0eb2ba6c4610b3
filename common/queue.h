// Queue: the head/tail FIFO of records that carry their own `next` link.
//
// A Queue holds two links, `head` and `tail`, both null when it is made empty,
// and counts the records it holds, so that a picture of it costs the same
// whatever its length. `append` links a record after `tail` (or makes it `head` when the queue is
// empty) in O(1); `take` hands back `head` and advances it in O(1). Emptiness
// is always judged on `head`: after the last record is taken, `tail` may still
// point at it, and it is never followed then. The queue never allocates, never
// copies and never deletes a record: whoever takes a record owns it.
#pragma once

#include <cstddef>
#include <iterator>

#include "list.h"

namespace common {

template <class Record>
struct Queue {
    Record* head = nullptr;
    Record* tail = nullptr;
    std::size_t length = 0;  // records linked from head to tail

    bool empty() const { return head == nullptr; }

    // Links `record` at the tail; its `next` becomes null, so a record taken
    // from another chain never drags that chain along.
    void append(Record* record) {
        record->next = nullptr;
        if (head == nullptr) {
            head = record;
        } else {
            tail->next = record;
        }
        tail = record;
        ++length;
    }

    // Unlinks and returns the head record, or null when the queue is empty.
    // The returned record's `next` is left as it was.
    Record* take() {
        Record* first = head;
        if (first == nullptr) {
            tail = nullptr;
            return nullptr;
        }
        head = first->next;
        --length;
        return first;
    }
};

// Appends a copy of `record`, made with new, to `queue`, which owns the copy
// from then on; returns the copy. `record` itself is left as it was.
template <class Record>
Record* enqueue_copy(Queue<Record>& queue, const Record& record) {
    Record* copy = new Record(record);
    queue.append(copy);
    return copy;
}

// Empties `count` numbered queues in passes: each pass takes at most the head
// of each queue, queue 0 first, and hands it to `take(number, record)`, which
// owns it from then on; the walk ends after the first pass that takes nothing.
// `queue_at(number)` names queue `number`.
template <class QueueAt, class Take>
void drain_in_passes(std::size_t count, const QueueAt& queue_at, const Take& take) {
    for (bool took_any = true; took_any;) {
        took_any = false;
        for (std::size_t number = 0; number < count; ++number) {
            if (auto* record = queue_at(number).take()) {
                took_any = true;
                take(number, record);
            }
        }
    }
}

// The same walk over an array of queues (a built-in array or std::array).
template <class Queues, class Take>
void drain_in_passes(Queues& queues, const Take& take) {
    drain_in_passes(
        std::size(queues), [&](std::size_t number) -> auto& { return queues[number]; }, take);
}

// Deletes every record still waiting in `queue` and leaves it empty.
template <class Record>
void delete_queued(Queue<Record>& queue) {
    delete_chain(queue.head);
    // `tail` may still name the last record taken, which its taker owns.
    queue.head = queue.tail = nullptr;  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
    queue.length = 0;
}

}  // namespace common
