// Process requests and the twenty queues they pass through: a request waits
// in one of ten input queues until the dispatch delivers it to the output
// queue of its destination, where it stays for the rest of the run.
//
// A request's `dati` text is made once, when the request is entered, and is
// never copied: the Request holds it while it waits; afterwards its Delivery
// holds it and the list, tree or stack entry made from the same request only
// refers to it. So the text is released with the Request if it never left its
// input queue, and with the Delivery otherwise.
#pragma once

#include <array>
#include <cstdint>

#include "console.h"
#include "queue.h"
#include "text.h"

namespace procdispatch {

constexpr int QUEUE_COUNT = 10;  // input queues, and output queues, numbered 0 to 9
constexpr std::size_t DATA_WIDTH = 20;

using DataText = common::Text<DATA_WIDTH>;

// A request waiting in an input queue.
struct Request {
    const DataText* dati = nullptr;  // owned while the request waits
    std::int32_t destinazione = 0;   // the output queue it is delivered to
    std::int32_t selezione = 0;      // its key in the list, the tree or the stack
    Request* next = nullptr;
};

// A request as delivered; the output queue that holds it is its destination.
struct Delivery {
    const DataText* dati = nullptr;  // the request's own text, owned from now on
    std::int32_t selezione = 0;
    Delivery* next = nullptr;
};

using RequestQueue = common::Queue<Request>;
using DeliveryQueue = common::Queue<Delivery>;
using InQueues = std::array<RequestQueue, QUEUE_COUNT>;
using OutQueues = std::array<DeliveryQueue, QUEUE_COUNT>;

inline bool is_queue_number(std::int32_t number) {
    return number >= 0 && number < QUEUE_COUNT;
}

// Appends a new Request that takes over `dati` (not copied).
void enqueue_request(RequestQueue& queue, const DataText* dati, std::int32_t destinazione,
                     std::int32_t selezione);

// Hands the head request to the caller, or returns null when the queue is empty.
inline Request* take_request(RequestQueue& queue) {
    return queue.take();
}

// Appends a new Delivery with `request`'s key and text; the request is left as it is,
// and its text now belongs to the Delivery.
void append_delivery(DeliveryQueue& queue, const Request& request);

// One line per record, from `first` along `next` to the end of the chain.
void print_requests(common::Console& console, const Request* first);
void print_deliveries(common::Console& console, const Delivery* first);

// Every non-empty queue under its number's header, queue 0 first; nothing for
// an empty queue.
void show_in_queues(common::Console& console, const InQueues& in_queues);
void show_out_queues(common::Console& console, const OutQueues& out_queues);

// Release every record still in the queue together with its text, and leave it empty.
void delete_requests(RequestQueue& queue);
void delete_deliveries(DeliveryQueue& queue);

}  // namespace procdispatch
