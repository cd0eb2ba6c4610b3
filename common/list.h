// Singly linked lists of records that carry their own `next` link.
//
// The list is a link to its first record, null when empty. Linking and
// unlinking walk from the head, O(length), and never allocate, copy or delete a
// record: linking hands the record to the list, unlinking hands it back.
// `delete_chain` is the one operation here that frees.
#pragma once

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

}  // namespace common
