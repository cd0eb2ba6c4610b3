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
// `Order` names the key: `Order::Key` (a value type), `Order::key(record)` and
// `Order::less(a, b)`, the strict order the list is kept in.
//
// Invariants: along `next` the keys never decrease; the index holds exactly
// the keys in the list, each mapped to its last record; where the record has
// `prev`, every record's `prev` is the one before it, the head's null.
// `audit()` checks them all, for the fuzz targets (audited_indexes below).
#pragma once

#include <cstddef>
#include <iterator>
#include <map>
#include <utility>

#include "list.h"

namespace common {

// ---- the audit of every live index, for the checks ----

// A structure whose index can be checked against what it indexes. Every one
// alive on this thread is on one chain, so a check can audit them all after
// each command without knowing where a program keeps them.
class AuditedIndex {
  public:
    AuditedIndex(const AuditedIndex&) = delete;
    AuditedIndex& operator=(const AuditedIndex&) = delete;

    // Null when the index and its structure agree; else what is wrong.
    virtual const char* audit() const = 0;

    // The first fault of any live index on this thread, or null.
    static const char* audit_all() {
        for (const AuditedIndex* i = first(); i != nullptr; i = i->next_) {
            if (const char* fault = i->audit()) return fault;
        }
        return nullptr;
    }

  protected:
    AuditedIndex() {
        next_ = first();
        if (next_ != nullptr) next_->prev_ = this;
        first() = this;
    }
    ~AuditedIndex() {
        (prev_ != nullptr ? prev_->next_ : first()) = next_;
        if (next_ != nullptr) next_->prev_ = prev_;
    }

  private:
    static AuditedIndex*& first() {
        static thread_local AuditedIndex* chain = nullptr;
        return chain;
    }
    AuditedIndex* prev_ = nullptr;
    AuditedIndex* next_ = nullptr;
};

// ---- the indexed list ----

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
        const Key key = Order::key(*record);
        const auto above = last_.upper_bound(key);
        Record* after = nullptr;
        if (above != last_.begin()) {
            const auto at = std::prev(above);
            after = at->second;
            if (!Order::less(at->first, key)) {  // the key is there: the record is its new last
                at->second = record;
                link_after(after, record);
                return;
            }
        }
        last_.emplace_hint(above, key, record);
        link_after(after, record);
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
        const auto at = last_.find(key);
        if (at == last_.end()) return nullptr;
        Record* before = before_key(at);
        return before != nullptr ? before->next : head;
    }

    // Unlinks and returns the first record with `key`, which the caller owns
    // from then on, leaving its own links as they were; or returns null and
    // leaves the list as it was. O(log k).
    Record* unlink_first(const Key& key) {
        const auto at = last_.find(key);
        if (at == last_.end()) return nullptr;
        Record* before = before_key(at);
        Record* found = before != nullptr ? before->next : head;
        if (at->second == found) last_.erase(at);  // it was the key's only record
        unlink_after(before, found);
        return found;
    }

    // Unlinks `record`, which is in this list, wherever it stands; the caller
    // owns it from then on. A doubly linked list's only. O(log k).
    void unlink(Record* record) requires DoublyLinked<Record> {
        const auto at = last_.find(Order::key(*record));
        if (at->second == record) {
            Record* before = record->prev;
            if (before != nullptr && !Order::less(Order::key(*before), at->first)) {
                at->second = before;
            } else {
                last_.erase(at);
            }
        }
        unlink_after(record->prev, record);
    }

    const char* audit() const override {
        auto at = last_.begin();
        const Record* before = nullptr;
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
            if (at == last_.end()) return "a key of the list is missing from its index";
            if (Order::less(at->first, Order::key(*r)) || Order::less(Order::key(*r), at->first)) {
                return "the index holds a key the list lacks, or lacks one it holds";
            }
            if (at->second != r) return "the index names another record as the last of a key";
            ++at;
        }
        if (at != last_.end()) return "the index holds a key past the end of the list";
        return nullptr;
    }

  private:
    struct KeyLess {
        bool operator()(const Key& a, const Key& b) const { return Order::less(a, b); }
    };
    using Index = std::map<Key, Record*, KeyLess>;

    // The last record of the key before `at`'s, or null when `at`'s is the first.
    Record* before_key(typename Index::const_iterator at) const {
        return at == last_.begin() ? nullptr : std::prev(at)->second;
    }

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

    Index last_;  // every key in the list -> its last record
};

}  // namespace common
