// The dispatchers' records: process requests, the twenty queues they pass
// through, the ordered list both programs keep, and the entries of the list,
// the tree and the stack.
//
// A request waits in one of ten input queues until the dispatch moves it, the
// record itself, to the output queue of its destination, where it stays for
// the rest of the run. Each request the dispatch moves leaves an entry with
// its key and text in the list (odd-numbered input queues) or in the side's
// tree or stack (even-numbered ones).
//
// A request's `dati` text is kept once, in the dispatcher's text pool, when
// the request is entered; it is never copied again and never freed on its
// own. The request and every entry made from it only refer to the pooled
// text, which the pool releases with everything else at the end of the run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "console/console.h"
#include "picture/picture.h"
#include "structures/indexed_list.h"
#include "structures/queue.h"
#include "structures/text.h"
#include "texts.h"

namespace procdispatch {

constexpr int QUEUE_COUNT = 10;  // input queues, and output queues, numbered 0 to 9
constexpr common::Range QUEUE_NUMBERS{0, QUEUE_COUNT - 1};
constexpr std::size_t DATA_WIDTH = 20;

using DataText = common::Text<DATA_WIDTH>;

// The one owner of every request's text. A deque never moves what it holds,
// so a text stays where it was put until the pool goes; it grows in blocks,
// a few dozen texts at a time.
using TextPool = std::deque<DataText>;

// ---- requests and their queues ----

// What choice 3 asks for, before it becomes a request.
struct TypedRequest {
    std::int32_t destinazione = 0;
    std::int32_t selezione = 0;
    DataText dati;
};

// A request, waiting in an input queue or delivered to an output queue.
struct Request {
    const DataText* dati = nullptr;  // in the text pool
    std::int32_t destinazione = 0;   // the output queue it is delivered to
    std::int32_t selezione = 0;      // its key in the list, the tree or the stack
    Request* next = nullptr;
};

using RequestQueue = common::OwningQueue<Request>;
using InQueues = std::array<RequestQueue, QUEUE_COUNT>;   // waiting, by the queue typed
using OutQueues = std::array<RequestQueue, QUEUE_COUNT>;  // delivered, by destination

// Puts a copy of `typed.dati` in `texts` and appends to `queue`, which owns
// it, a new Request with `typed`'s fields that refers to it.
void enqueue_request(RequestQueue& queue, TextPool& texts, const TypedRequest& typed);

// One line per request, from `first` along `next` to the end of the chain:
// as it waits (with its destination), or as delivered (without).
void print_waiting(common::Console& console, const Request* first);
void print_delivered(common::Console& console, const Request* first);

// Every non-empty queue under its number's header, queue 0 first; nothing for
// an empty queue.
void show_in_queues(common::Console& console, const InQueues& in_queues);
void show_out_queues(common::Console& console, const OutQueues& out_queues);

// ---- the entries made from delivered requests ----

// An entry of the ordered doubly linked list.
struct ListEntry {
    std::int32_t selezione = 0;
    const DataText* dati = nullptr;  // the request's text, in the text pool
    ListEntry* next = nullptr;
    ListEntry* prev = nullptr;
};

// An entry of proctree's tree.
struct TreeEntry {
    std::int32_t selezione = 0;
    const DataText* dati = nullptr;  // the request's text, in the text pool
    TreeEntry* right = nullptr;      // greater keys
    TreeEntry* left = nullptr;       // smaller keys
};

// An entry of procstack's stack.
struct StackEntry {
    std::int32_t selezione = 0;
    const DataText* dati = nullptr;  // the request's text, in the text pool
    StackEntry* next = nullptr;      // the entry below; null on the bottom one
};

// A record's key and text, as the pictures show a delivered request and an
// entry of the stack; and as they show an entry of the list or of the tree,
// whose key orders it.
template <class Record>
void key_text_fields(common::RecordFields& fields, const Record& record) {
    fields.number("Selezione", record.selezione).text("Dati", *record.dati);
}
template <class Record>
void ordered_key_text_fields(common::RecordFields& fields, const Record& record) {
    fields.number("Selezione", record.selezione, common::SORT_KEY).text("Dati", *record.dati);
}

// The print of the list (choice 2) and of procstack's stack (its choice 1),
// which show their entries alike: `header`, then one line per entry from
// `first` along `next` with its key and text; or `empty_text` when there is
// no entry.
template <class Entry>
void show_entries(common::Console& console, const Entry* first, std::string_view header,
                  std::string_view empty_text) {
    if (first == nullptr) {
        console.write(empty_text);
        return;
    }
    console.write(header);
    for (const Entry* e = first; e != nullptr; e = e->next) {
        console.print(ENTRY_LINE_FORMAT, e->selezione, e->dati->c_str());
    }
}

// ---- the ordered list ----
//
// The requests taken from odd-numbered input queues, ascending by
// `selezione`, equal keys in the order they came. Entries are only added and
// printed; the list ends with the run.
//
// Invariants: along `next` from the head the keys never decrease, and equal
// keys lie in insertion order; every entry's `next` has it as its `prev`; the
// first entry's `prev` is null. The list's index (indexed_list.h) finds where
// a new entry goes: O(log n) whatever the order the keys come in.

// The list's order: by `selezione`, as integers.
struct BySelection {
    using Key = std::int32_t;
    static Key key(const ListEntry& entry) { return entry.selezione; }
    static bool less(Key a, Key b) { return a < b; }
};

// The list owns its entries; its head is the entry of the smallest key.
using OrderedList = common::IndexedList<ListEntry, BySelection>;

// Links a new entry with `request`'s key and text before the first entry with
// a greater key (after all equal ones); may make it the new head.
void insert_in_list(OrderedList& list, const Request& request);

// Choice 2: the whole list under its header, or the text of an empty list.
inline void show_list(common::Console& console, const OrderedList& list) {
    show_entries(console, list.head(), LIST_HEADER, LIST_EMPTY_TEXT);
}

}  // namespace procdispatch
