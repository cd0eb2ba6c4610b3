// The subscriber table dialogue, the subscriber operations and the prints.
#include "subscriber.h"

#include "time_stamp.h"

namespace callswitch {

void enter_subscribers(common::Console& console, SubscriberTable& subscribers) {
    console.print("\n %d utenti \n", SUBSCRIBER_COUNT);
    for (int i = 0; i < SUBSCRIBER_COUNT; ++i) {
        Subscriber& s = subscribers[i];
        console.ask_word([&] { console.print("\n inserisci utente %d : ", i + 1); }, s.sorgente);
        s.conteggio = 0;
        s.type = 0;
        s.data = 0;
        s.out_queue = NO_QUEUE;
    }
}

void show_subscribers(common::Console& console, const SubscriberTable& subscribers) {
    console.write("\n");
    for (const Subscriber& s : subscribers) {
        console.print(" sorgente: %7s, conteggio:%3lld, type: %1d,\t data: %s", s.sorgente.c_str(),
                      static_cast<long long>(s.conteggio), s.type,
                      common::time_stamp_text(s.data).c_str());
    }
}

void enqueue_request(RequestQueue& queue, const CallRequest& request) {
    CallRequest* copy = new CallRequest;
    copy->type = request.type;
    copy->sorgente = request.sorgente;
    copy->destinazione = request.destinazione;
    queue.append(copy);
}

int find_subscriber(const SubscriberTable& subscribers, const common::Text<7>& number) {
    for (int i = 0; i < SUBSCRIBER_COUNT; ++i) {
        if (subscribers[i].sorgente == number) return i;  // the lower index wins a tie
    }
    return -1;
}

void start_call(Subscriber& subscriber, std::int32_t queue_number, std::time_t now) {
    subscriber.out_queue = queue_number;
    subscriber.type = 1;
    subscriber.data = now;
}

std::int64_t call_units(std::int32_t queue_number) {
    switch (queue_number) {
        case 0:  // A
        case 1:  // B
            return 1;
        case 2:  // C
        case 3:  // D
            return 2;
        default:
            return 0;
    }
}

void end_call(Subscriber& subscriber) {
    subscriber.data = 0;
    subscriber.conteggio += call_units(subscriber.out_queue);
    subscriber.type = 0;  // out_queue keeps the queue of the call just ended
}

void show_requests(common::Console& console, const CallRequest* first) {
    for (const CallRequest* r = first; r != nullptr; r = r->next) {
        console.print("\tSorgente=%s \tDestinazione=%s \tType=%d\n", r->sorgente.c_str(),
                      r->destinazione.c_str(), r->type);
    }
}

}  // namespace callswitch
