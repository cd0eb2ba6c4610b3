// The subscriber table dialogue, the subscriber operations and the prints.
#include "subscriber.h"

#include "console/time_stamp.h"
#include "texts.h"

namespace callswitch {

void enter_subscribers(common::Console& console, SubscriberTable& subscribers) {
    console.print(SUBSCRIBER_COUNT_FORMAT, SUBSCRIBER_COUNT);
    for (int i = 0; i < SUBSCRIBER_COUNT; ++i) {
        Subscriber& s = subscribers[i];
        // The prompt is printed by a function because it carries a number: users see 1 to 5 for
        // the indexes 0 to 4.
        console.ask_word([&] { console.print(SUBSCRIBER_PROMPT_FORMAT, i + 1); }, s.sorgente);
        s.conteggio = 0;
        s.type = LineState::FREE;
        s.data = 0;
        // NO_QUEUE lies outside the OUT queues 0 to 3, so `call_units` gives 0 for it.
        s.out_queue = NO_QUEUE;
    }
}

void show_subscribers(common::Console& console, const SubscriberTable& subscribers) {
    console.write(TABLE_HEADER);
    common::TimeStamps stamps;
    for (const Subscriber& s : subscribers) {
        console.print(SUBSCRIBER_LINE_FORMAT, s.sorgente.c_str(),
                      static_cast<long long>(s.conteggio), static_cast<int>(s.type),
                      stamps.text(s.data));
    }
}

int find_subscriber(const SubscriberTable& subscribers, const common::Text<7>& number) {
    for (int i = 0; i < SUBSCRIBER_COUNT; ++i) {
        if (subscribers[i].sorgente == number) return i;  // the lower index wins a tie
    }
    return -1;
}

void start_call(Subscriber& subscriber, std::int32_t queue_number, std::time_t now) {
    // Kept for `end_call`, which has no other way to know what the call costs.
    subscriber.out_queue = queue_number;
    subscriber.type = LineState::BUSY;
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

// The charge depends on the queue alone, not on how long the call lasted: a count of 3 becomes 5
// after a call on C. Each run charges again, since `out_queue` stays set, so the caller must first
// check that the subscriber is busy, as `route_request` does.
void end_call(Subscriber& subscriber) {
    subscriber.data = 0;
    subscriber.conteggio += call_units(subscriber.out_queue);
    subscriber.type = LineState::FREE;  // out_queue keeps the queue of the call just ended
}

void show_requests(common::Console& console, const CallRequest* first) {
    // A null `first` prints nothing, and the links are only read, so the queue stays as it was.
    for (const CallRequest* r = first; r != nullptr; r = r->next) {
        console.print(REQUEST_LINE_FORMAT, r->sorgente.c_str(), r->destinazione.c_str(),
                      static_cast<int>(r->type));
    }
}

}  // namespace callswitch
