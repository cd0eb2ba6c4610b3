// The request and delivery queues: making, printing and releasing their records.
#include "requests.h"

#include "dispatch_texts.h"

namespace procdispatch {
namespace {

// Releases every queued record and the text it owns. The last take, on the
// empty queue, clears `tail` too.
template <class Record>
void delete_with_texts(common::Queue<Record>& queue) {
    while (Record* record = queue.take()) {
        // The text goes first because its address is read from the record. No other record
        // released this way may hold the same pointer, or the text would be freed twice.
        delete record->dati;
        delete record;
    }
}

}  // namespace

void enqueue_request(RequestQueue& queue, const DataText* dati, std::int32_t destinazione,
                     std::int32_t selezione) {
    // Only the pointer is stored, so the text must outlive the record. The queue's number is not
    // kept in the request; destinazione says where it goes next.
    queue.append(new Request{dati, destinazione, selezione, nullptr});
}

void append_delivery(DeliveryQueue& queue, const Request& request) {
    // The delivery shares the request's text instead of copying it, so disposing of the request
    // afterwards must leave the text alone. The destination is dropped: the queue's index stands
    // for it.
    queue.append(new Delivery{request.dati, request.selezione, nullptr});
}

void print_requests(common::Console& console, const Request* first) {
    // A null `first` prints nothing; the chain must end in null, which the makers above ensure by
    // setting `next` to null.
    for (const Request* r = first; r != nullptr; r = r->next) {
        console.print(REQUEST_LINE, r->selezione, r->dati->c_str(), r->destinazione);
    }
}

void print_deliveries(common::Console& console, const Delivery* first) {
    for (const Delivery* d = first; d != nullptr; d = d->next) {
        console.print(DELIVERY_LINE, d->selezione, d->dati->c_str());
    }
}

void show_in_queues(common::Console& console, const InQueues& in_queues) {
    for (int i = 0; i < QUEUE_COUNT; ++i) {
        if (in_queues[i].empty()) continue;
        console.print(QUEUE_HEADER, i);
        print_requests(console, in_queues[i].head);
    }
}

void show_out_queues(common::Console& console, const OutQueues& out_queues) {
    for (int i = 0; i < QUEUE_COUNT; ++i) {
        if (out_queues[i].empty()) continue;
        console.print(QUEUE_HEADER, i);
        print_deliveries(console, out_queues[i].head);
    }
}

void delete_requests(RequestQueue& queue) {
    delete_with_texts(queue);
}

void delete_deliveries(DeliveryQueue& queue) {
    delete_with_texts(queue);
}

}  // namespace procdispatch
