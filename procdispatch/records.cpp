// The dispatchers' records: making requests, printing the queues, the ordered
// list's insertion.
#include "records.h"

#include <memory>

#include "texts.h"

namespace procdispatch {
namespace {

// Every non-empty queue of `queues` under its number's header.
template <class PrintChain>
void show_queues(common::Console& console, const std::array<RequestQueue, QUEUE_COUNT>& queues,
                 const PrintChain& print_chain) {
    for (int i = 0; i < QUEUE_COUNT; ++i) {
        // The header shows the array index, not a running count: with only queues 2 and 7 filled,
        // it reads 2, then 7.
        if (queues[i].empty()) continue;
        console.print(QUEUE_HEADER_FORMAT, i);
        print_chain(console, queues[i].links().head);
    }
}

}  // namespace

void enqueue_request(RequestQueue& queue, TextPool& texts, const TypedRequest& typed) {
    // The pool takes its copy first because the request needs that copy's address; refilling
    // `typed` later leaves this request unchanged.
    const DataText& dati = texts.emplace_back(typed.dati);
    // Values follow Request's field order, destinazione before selezione; both are 32-bit
    // integers, so a swap would compile and misroute the request.
    queue.adopt(
        std::make_unique<Request>(Request{&dati, typed.destinazione, typed.selezione, nullptr}));
}

void print_waiting(common::Console& console, const Request* first) {
    for (const Request* r = first; r != nullptr; r = r->next) {
        console.print(WAITING_LINE_FORMAT, r->selezione, r->dati->c_str(), r->destinazione);
    }
}

void print_delivered(common::Console& console, const Request* first) {
    for (const Request* r = first; r != nullptr; r = r->next) {
        console.print(DELIVERED_LINE_FORMAT, r->selezione, r->dati->c_str());
    }
}

void show_in_queues(common::Console& console, const InQueues& in_queues) {
    show_queues(console, in_queues, print_waiting);
}

void show_out_queues(common::Console& console, const OutQueues& out_queues) {
    // These lines omit the destination because dispatch_all files requests under it, so the header
    // already shows it.
    show_queues(console, out_queues, print_delivered);
}

void insert_in_list(OrderedList& list, const Request& request) {
    // Keys arriving as 5, 3, 5 end up as 3, 5, 5, the newer 5 last.
    list.adopt(
        std::make_unique<ListEntry>(ListEntry{request.selezione, request.dati, nullptr, nullptr}));
}

}  // namespace procdispatch
