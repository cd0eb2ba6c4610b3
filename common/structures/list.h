// Singly linked lists of records that carry their own `next` link.
//
// The list is a link to its first record, null when empty. Linking and
// unlinking walk from the head, O(length), and never allocate, copy or delete a
// record: linking hands the record to the list, unlinking hands it back. They
// are the plain walks that the indexed list (indexed_list.h) answers as, and
// its tests' yardstick. `delete_chain` and the OwningChain, a stack that owns
// its records, are the ones here that free.
#pragma once

#include <memory>
#include <utility>

namespace common {

// Links `record` in before the first record `goes_before(existing)` names,
// or at the end: records that compare equal stay in the order they came.
template <class Record, class GoesBefore>
void link_in_order(Record*& head, Record* record, const GoesBefore& goes_before) {
    Record** link = &head;  // the link the record will take the place of
    while (*link != nullptr && !goes_before(**link)) link = &(*link)->next;
    record->next = *link;
    *link = record;
}

// Unlinks and returns the first record that `matches`, leaving its own `next`
// as it was; returns null, the list unchanged, when none does.
template <class Record, class Matches>
Record* unlink_first(Record*& head, const Matches& matches) {
    for (Record** link = &head; *link != nullptr; link = &(*link)->next) {
        Record* found = *link;
        if (matches(*found)) {
            *link = found->next;
            return found;
        }
    }
    return nullptr;
}

// Deletes every record of a chain linked through `next`, iteratively.
template <class Record>
void delete_chain(Record* first) {
    while (first != nullptr) {
        Record* following = first->next;
        delete first;
        first = following;
    }
}

// A chain that owns its records, linked and unlinked at its head: a stack.
// Its records are handed in and out as std::unique_ptr; every record still
// linked is deleted with it. Move-only; a chain moved from is empty.
template <class Record>
class OwningChain {
  public:
    OwningChain() = default;
    OwningChain(OwningChain&& other) noexcept : head_(std::exchange(other.head_, nullptr)) {}
    OwningChain& operator=(OwningChain&& other) noexcept {
        if (this != &other) delete_chain(std::exchange(head_, std::exchange(other.head_, nullptr)));
        return *this;
    }
    ~OwningChain() { delete_chain(head_); }

    // The first record, null when the chain is empty: to walk it or draw it.
    const Record* head() const { return head_; }
    bool empty() const { return head_ == nullptr; }

    // Takes `record` over and links it at the head.
    void push(std::unique_ptr<Record> record) {
        record->next = head_;
        head_ = record.release();
    }
    // Hands the head record over; null when the chain is empty.
    std::unique_ptr<Record> pop() {
        Record* first = head_;
        if (first != nullptr) head_ = first->next;
        return std::unique_ptr<Record>(first);
    }

  private:
    Record* head_ = nullptr;
};

}  // namespace common
