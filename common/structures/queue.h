// Queues of records that carry their own `next` link: the non-owning Queue,
// for whoever only links records it does not own, and the OwningQueue, which
// owns what it holds and frees it when it goes.
//
// A Queue holds two links, `head` and `tail`, both null when it is empty, and
// counts the records it holds, so that a picture of it costs the same whatever
// its length. `append` links a record after `tail` (or makes it `head` when the
// queue is empty) in O(1); `take` hands back `head` and advances it in O(1);
// `append_all` moves a whole queue behind another in O(1). A Queue never
// allocates, copies or deletes a record.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>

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

    // Unlinks and returns the head record, or null when the queue is empty;
    // taking the last one leaves both links null. The returned record's `next`
    // is left as it was.
    Record* take() {
        Record* first = head;
        if (first == nullptr) return nullptr;
        head = first->next;
        if (head == nullptr) tail = nullptr;
        --length;
        return first;
    }

    // Links every record of `other`, in its order, behind this queue's tail and
    // leaves `other` empty.
    void append_all(Queue& other) {
        if (other.head == nullptr) return;
        if (head == nullptr) {
            head = other.head;
        } else {
            tail->next = other.head;
        }
        tail = other.tail;
        length += other.length;
        other = Queue();
    }
};

// A queue that owns its records: they come in adopted or copied, leave taken
// as owned pointers, and whatever is still queued is deleted with the queue.
// Move-only; a queue moved from is empty.
template <class Record>
class OwningQueue {
  public:
    OwningQueue() = default;
    OwningQueue(OwningQueue&& other) noexcept : links_(std::exchange(other.links_, {})) {}
    OwningQueue& operator=(OwningQueue&& other) noexcept {
        if (this != &other) {
            clear();
            links_ = std::exchange(other.links_, {});
        }
        return *this;
    }
    ~OwningQueue() { clear(); }

    // The links, to walk or draw the records without taking them.
    const Queue<Record>& links() const { return links_; }
    bool empty() const { return links_.empty(); }
    std::size_t length() const { return links_.length; }

    // Takes `record` over and links it at the tail.
    void adopt(std::unique_ptr<Record> record) { links_.append(record.release()); }
    // Links a copy of `record`, made with new, at the tail and returns it.
    Record& append_copy(const Record& record) {
        Record* copy = new Record(record);
        links_.append(copy);
        return *copy;
    }
    // Hands the head record over to the caller; null when the queue is empty.
    std::unique_ptr<Record> take() { return std::unique_ptr<Record>(links_.take()); }
    // Takes every record of `other` over, in its order, behind the tail.
    void adopt_all(OwningQueue& other) { links_.append_all(other.links_); }
    // Hands the whole queue over as a chain from its head, ending in null, and
    // leaves the queue empty: the caller owns every record of the chain.
    Record* release_chain() { return std::exchange(links_, {}).head; }
    // Deletes every record and leaves the queue empty.
    void clear() { delete_chain(release_chain()); }

  private:
    Queue<Record> links_;
};

// Empties `count` numbered queues in passes: each pass takes at most the head
// of each queue, queue 0 first, and hands it to `take(number, record)` (an
// owned pointer from an OwningQueue); the walk ends after the first pass that takes nothing.
// `queue_at(number)` names queue `number`.
template <class QueueAt, class Take>
void drain_in_passes(std::size_t count, const QueueAt& queue_at, const Take& take) {
    for (bool took_any = true; took_any;) {
        took_any = false;
        for (std::size_t number = 0; number < count; ++number) {
            if (auto record = queue_at(number).take()) {
                took_any = true;
                take(number, std::move(record));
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

}  // namespace common
