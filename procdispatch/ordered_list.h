// The ordered doubly linked list of both dispatchers: the requests taken from
// odd-numbered input queues, ascending by `selezione`, equal keys in the order
// they came. Entries are only added and printed; the list ends with the run.
//
// Invariants: along `next` from the head the keys never decrease, and equal
// keys lie in insertion order; every entry's `next` has it as its `prev`; the
// first entry's `prev` is null. There is no link to the last entry, so an
// insertion walks from the head: O(n).
#pragma once

#include <cstdint>

#include "console.h"
#include "list.h"
#include "requests.h"

namespace procdispatch {

struct ListEntry {
    std::int32_t selezione = 0;
    const DataText* dati = nullptr;  // the request's text, in the text pool
    ListEntry* next = nullptr;
    ListEntry* prev = nullptr;
};

// The list owns its entries; its head is the entry of the smallest key.
using OrderedList = common::OwningChain<ListEntry>;

// Links a new entry with `request`'s key and text before the first entry with
// a greater key (after all equal ones); may make it the new head.
void insert_in_list(OrderedList& list, const Request& request);

// One line per entry, from `first` along `next` to the end.
void print_list(common::Console& console, const ListEntry* first);

// Choice 2: the whole list under its header, or the text of an empty list.
void show_list(common::Console& console, const OrderedList& list);

}  // namespace procdispatch
