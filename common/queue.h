// Queue: the head/tail FIFO of records that carry their own `next` link.
//
// A Queue holds two links, `head` and `tail`, both null when it is made empty.
// `append` links a record after `tail` (or makes it `head` when the queue is
// empty) in O(1); `take` hands back `head` and advances it in O(1). Emptiness
// is always judged on `head`: after the last record is taken, `tail` may still
// point at it, and it is never followed then. The queue never allocates, never
// copies and never deletes a record: whoever takes a record owns it.
#pragma once

namespace common {

template <class Record>
struct Queue {
    Record* head = nullptr;
    Record* tail = nullptr;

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
        return first;
    }
};

// Deletes every record of a chain linked through `next`, iteratively.
template <class Record>
void delete_chain(Record* first) {
    while (first != nullptr) {
        Record* following = first->next;
        delete first;
        first = following;
    }
}

// Deletes every record still waiting in `queue` and leaves it empty.
template <class Record>
void delete_queued(Queue<Record>& queue) {
    delete_chain(queue.head);
    // `tail` may still name the last record taken, which its taker owns.
    queue.head = queue.tail = nullptr;  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
}

}  // namespace common
