// Singly linked lists of records that carry their own `next` link.
//
// The list is a link to its first record, null when empty. Linking and
// unlinking walk from the head, O(length), and never allocate, copy or delete a
// record: linking hands the record to the list, unlinking hands it back.
// `delete_chain` and the OwningChain, a list that owns its records, are the
// ones here that free.
//
// A whole chain of arrivals goes into an ordered list in one pass: sorted by
// `sort_chain`, then merged by `merge_in_order`, it ends where linking its
// records one by one in chain order would have put them, in O(length + n log n)
// steps instead of O(n * length).
#pragma once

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

// Merges two chains that are each in order into one; where a record of
// `first` and one of `second` compare equal, `first`'s goes first.
template <class Record, class Less>
Record* merge_chains(Record* first, Record* second, const Less& less) {
    Record* merged = nullptr;
    Record** end = &merged;  // the link the next record taken goes into
    while (first != nullptr && second != nullptr) {
        Record*& taken = less(*second, *first) ? second : first;
        *end = taken;
        end = &taken->next;
        taken = taken->next;
    }
    *end = first != nullptr ? first : second;
    return merged;
}

// Puts the chain from `first` (ending in null) in `less` order, keeping equal
// records in the order they came, and returns its new first record.
// A merge sort: no record is copied or allocated; recursion log2(length) deep.
template <class Record, class Less>
Record* sort_chain(Record* first, const Less& less) {
    if (first == nullptr || first->next == nullptr) return first;
    Record* last_of_half = first;
    for (Record* ahead = first->next; ahead != nullptr && ahead->next != nullptr;
         ahead = ahead->next->next) {
        last_of_half = last_of_half->next;
    }
    Record* second = last_of_half->next;
    last_of_half->next = nullptr;
    return merge_chains(sort_chain(first, less), sort_chain(second, less), less);
}

// Links every record of `arrivals` (a chain ending in null) into the list at
// `head`, which is in `less` order, exactly as link_in_order would one record
// at a time in chain order: after every record equal to it, those of the list
// and those that came before it in the chain.
template <class Record, class Less>
void merge_in_order(Record*& head, Record* arrivals, const Less& less) {
    head = merge_chains(head, sort_chain(arrivals, less), less);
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

// An ordered or unordered list that owns its records: every record linked
// from `head` is deleted with it. The functions above link into and unlink
// from `head`; a record unlinked is the unlinker's to delete or link again.
// Move-only; a list moved from is empty.
template <class Record>
struct OwningChain {
    Record* head = nullptr;

    OwningChain() = default;
    OwningChain(OwningChain&& other) noexcept : head(std::exchange(other.head, nullptr)) {}
    OwningChain& operator=(OwningChain&& other) noexcept {
        if (this != &other) delete_chain(std::exchange(head, std::exchange(other.head, nullptr)));
        return *this;
    }
    ~OwningChain() { delete_chain(head); }

    bool empty() const { return head == nullptr; }
};

}  // namespace common
