// Process requests and the twenty queues they pass through: a request waits
// in one of ten input queues until the dispatch moves it, the record itself,
// to the output queue of its destination, where it stays for the rest of the
// run.
//
// A request's `dati` text is kept once, in the dispatcher's text pool, when
// the request is entered; it is never copied again and never freed on its
// own. The request and the list, tree or stack entry made from it only refer
// to the pooled text, which the pool releases with everything else at the end
// of the run.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "console.h"
#include "queue.h"
#include "text.h"

namespace procdispatch {

constexpr int QUEUE_COUNT = 10;  // input queues, and output queues, numbered 0 to 9
constexpr common::Range QUEUE_NUMBERS{0, QUEUE_COUNT - 1};
constexpr std::size_t DATA_WIDTH = 20;

using DataText = common::Text<DATA_WIDTH>;

// The one owner of every request's text. A deque never moves what it holds,
// so a text stays where it was put until the pool goes; it grows in blocks,
// a few dozen texts at a time.
using TextPool = std::deque<DataText>;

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

}  // namespace procdispatch
