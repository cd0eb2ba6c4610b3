// IndexedList: an ordered singly or doubly linked list that owns its records,
// with an index beside it so that linking and unlinking by key cost O(log k),
// k the number of distinct keys, whatever the order the keys come in.
//
// The list is what the programs print and draw: from `head` along `next`
// (and `prev`, when the record has one), ascending by key, records of equal
// key in the order they were linked. The index is how a place in it is found,
// and is never shown: it maps every key in the list to the last record with
// that key. A new record goes right after the last record of the greatest key
// not above its own, or at the head. The first record of a key is the one
// after the last record of the key before it (or the head), so finding and
// unlinking it needs no walk, even in a singly linked list.
//
// `Order` names the key: `Order::Key` (an integer or a Text), `Order::key(record)`
// and `Order::less(a, b)`, the strict order the list is kept in, which must be
// the order `key_order` gives (the index's, key_index.h).
//
// Invariants: along `next` the keys never decrease; the index holds exactly
// the keys in the list, each mapped to its last record; where the record has
// `prev`, every record's `prev` is the one before it, the head's null.
// `audit()` checks them all, and the index's own B-tree, for the fuzz targets
// (AuditedIndex below).
#pragma once

#include <cstddef>
#include <utility>

#include "key_index.h"
#include "list.h"

namespace common {

template <class Record>
concept DoublyLinked = requires(Record record) {
    record.prev = &record;
};

template <class Record, class Order>
class IndexedList final : public AuditedIndex {
  public:
    using Key = typename Order::Key;

    // The first record, null when the list is empty: read it and walk from
    // it, but link and unlink only through the functions below, which keep
    // the index in step.
    Record* head = nullptr;

    IndexedList() = default;
    ~IndexedList() { delete_chain(head); }

    bool empty() const { return head == nullptr; }

    // Links `record` after every record whose key is not above its own.
    // The list owns it from then on. O(log k).
    void link(Record* record) {
        const auto place = last_.update_or_insert(
            Order::key(*record), [&](Record*& last) { last = record; }, [&] { return record; });
        link_after(place.found != nullptr ? place.found : place.below, record);
    }

    // Links every record of the chain from `first` (ending in null), one at a
    // time in chain order.
    void link_chain(Record* first) {
        while (first != nullptr) {
            Record* following = first->next;
            link(first);
            first = following;
        }
    }

    // The first record with `key` in list order, or null. O(log k).
    Record* find_first(const Key& key) const {
        const auto place = last_.place(key);
        if (place.found == nullptr) return nullptr;
        return place.below != nullptr ? place.below->next : head;
    }

    // Unlinks and returns the first record with `key`, which the caller owns
    // from then on, leaving its own links as they were; or returns null and
    // leaves the list as it was. O(log k).
    Record* unlink_first(const Key& key) {
        const auto place = last_.place(key);
        if (place.found == nullptr) return nullptr;
        Record* found = place.below != nullptr ? place.below->next : head;
        if (place.found == found) last_.erase(key);  // it was the key's only record
        unlink_after(place.below, found);
        return found;
    }

    // Unlinks `record`, which is in this list, wherever it stands; the caller
    // owns it from then on. A doubly linked list's only. O(log k).
    void unlink(Record* record) requires DoublyLinked<Record> {
        const Key key = Order::key(*record);
        if (last_.find(key) == record) {
            Record* before = record->prev;
            if (before != nullptr && !Order::less(Order::key(*before), key)) {
                last_.replace(key, before);
            } else {
                last_.erase(key);
            }
        }
        unlink_after(record->prev, record);
    }

    const char* audit() const override {
        if (const char* fault = last_.check()) return fault;
        const Record* before = nullptr;
        std::size_t keys = 0;
        for (const Record* r = head; r != nullptr; before = r, r = r->next) {
            if constexpr (DoublyLinked<Record>) {
                if (r->prev != before) return "a record's prev link is not the record before it";
            }
            if (before != nullptr && Order::less(Order::key(*r), Order::key(*before))) {
                return "the list is out of key order";
            }
            if (r->next != nullptr && !Order::less(Order::key(*r), Order::key(*r->next))) {
                continue;  // not the last of its key
            }
            ++keys;
            if (last_.find(Order::key(*r)) != r) {
                return "the index does not name a key's last record as its last";
            }
        }
        if (keys != last_.size()) return "the index holds a key the list lacks";
        return nullptr;
    }

  private:
    void link_after(Record* before, Record* record) {
        Record*& link = before != nullptr ? before->next : head;
        record->next = link;
        if constexpr (DoublyLinked<Record>) {
            record->prev = before;
            if (link != nullptr) link->prev = record;
        }
        link = record;
    }

    void unlink_after(Record* before, Record* record) {
        (before != nullptr ? before->next : head) = record->next;
        if constexpr (DoublyLinked<Record>) {
            if (record->next != nullptr) record->next->prev = before;
        }
    }

    KeyIndex<Record, KeyOf<Record, &Order::key>> last_;  // every key in the list -> its last record
};

}  // namespace common
