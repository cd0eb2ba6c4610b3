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
#include <memory>
#include <utility>

#include "key_index.h"
#include "list.h"
#include "queue.h"

namespace common {

template <class Record>
concept DoublyLinked = requires(Record record) {
    record.prev = &record;
};

template <class Record, class Order>
class IndexedList final : public AuditedIndex {
  public:
    using Key = typename Order::Key;

    IndexedList() = default;
    ~IndexedList() { delete_chain(head_); }

    // The first record, null when the list is empty: to walk the list or draw
    // it. Records go in and out only through the functions below, which keep
    // the index in step.
    const Record* head() const { return head_; }
    bool empty() const { return head_ == nullptr; }

    // Takes `record` over and links it after every record whose key is not
    // above its own. O(log k).
    Record& adopt(std::unique_ptr<Record> record) {
        Record* linked = record.release();
        const auto place = last_.update_or_insert(
            Order::key(*linked), [&](Record*& last) { last = linked; }, [&] { return linked; });
        link_after(place.found != nullptr ? place.found : place.below, linked);
        return *linked;
    }

    // Takes every record of `arrivals` over, one at a time in queue order,
    // and leaves the queue empty.
    void adopt_all(OwningQueue<Record>& arrivals) {
        while (auto record = arrivals.take()) adopt(std::move(record));
    }

    // The first record with `key` in list order, or null. O(log k).
    const Record* find_first(const Key& key) const {
        const auto place = last_.place(key);
        if (place.found == nullptr) return nullptr;
        return place.below != nullptr ? place.below->next : head_;
    }

    // Unlinks the first record with `key` and hands it over, or returns null
    // and leaves the list as it was. O(log k).
    std::unique_ptr<Record> take_first(const Key& key) {
        const auto place = last_.place(key);
        if (place.found == nullptr) return nullptr;
        Record* found = place.below != nullptr ? place.below->next : head_;
        if (place.found == found) last_.erase(key);  // it was the key's only record
        unlink_after(place.below, found);
        return std::unique_ptr<Record>(found);
    }

    // Unlinks `record`, which is in this list, wherever it stands, and hands
    // it over. A doubly linked list's only. O(log k).
    std::unique_ptr<Record> take(const Record& record) requires DoublyLinked<Record> {
        Record* found = record.prev != nullptr ? record.prev->next : head_;
        const Key key = Order::key(*found);
        if (last_.find(key) == found) {
            Record* before = found->prev;
            if (before != nullptr && !Order::less(Order::key(*before), key)) {
                last_.replace(key, before);
            } else {
                last_.erase(key);
            }
        }
        unlink_after(found->prev, found);
        return std::unique_ptr<Record>(found);
    }

    const char* audit() const override {
        if (const char* fault = last_.check()) return fault;
        const Record* before = nullptr;
        std::size_t keys = 0;
        for (const Record* r = head_; r != nullptr; before = r, r = r->next) {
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
        Record*& link = before != nullptr ? before->next : head_;
        record->next = link;
        if constexpr (DoublyLinked<Record>) {
            record->prev = before;
            if (link != nullptr) link->prev = record;
        }
        link = record;
    }

    void unlink_after(Record* before, Record* record) {
        (before != nullptr ? before->next : head_) = record->next;
        if constexpr (DoublyLinked<Record>) {
            if (record->next != nullptr) record->next->prev = before;
        }
    }

    Record* head_ = nullptr;
    KeyIndex<Record, KeyOf<Record, &Order::key>> last_;  // every key in the list -> its last record
};

}  // namespace common
