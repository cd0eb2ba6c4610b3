// The call switch's records and structures: the subscriber table with its
// unit counters and line states, the call request, the IN queue and the four
// OUT queues, with the operations on a subscriber and the prints.
#pragma once

#include <cstdint>
#include <ctime>

#include "console/console.h"
#include "structures/queue.h"
#include "structures/text.h"

namespace callswitch {

constexpr int SUBSCRIBER_COUNT = 5;
constexpr int OUT_QUEUE_COUNT = 4;    // lettered A to D
constexpr std::int32_t NO_QUEUE = 4;  // `out_queue` of a subscriber that never called

// A subscriber's line, printed as its number in the table's `type` column.
enum class LineState : std::int32_t { FREE = 0, BUSY = 1 };

// What a call request asks for. The number typed is kept whatever it is:
// the routing acts on these two and leaves every other number alone.
enum class RequestType : std::int32_t { RELEASE = 0, SET_UP = 1 };

struct Subscriber {
    common::Text<8> sorgente;  // the subscriber's number
    // Units charged so far. Wider than the 32 bits a counter of this kind
    // usually gets, so that no session, however long, can overflow it.
    std::int64_t conteggio = 0;
    LineState type = LineState::FREE;
    std::int32_t out_queue = NO_QUEUE;  // the queue of the call in progress, or of the last one
    std::time_t data = 0;               // when the call in progress began; 0 while free
};

using SubscriberTable = Subscriber[SUBSCRIBER_COUNT];

struct CallRequest {
    RequestType type = RequestType::RELEASE;
    common::Text<7> sorgente;       // the calling subscriber's number
    common::Text<13> destinazione;  // the number called; never read by the routing
    CallRequest* next = nullptr;
};

using RequestQueue = common::OwningQueue<CallRequest>;
using OutQueues = RequestQueue[OUT_QUEUE_COUNT];

// The start-up dialogue: reads the five numbers and makes every subscriber free.
void enter_subscribers(common::Console& console, SubscriberTable& subscribers);

void show_subscribers(common::Console& console, const SubscriberTable& subscribers);

// The index of the first subscriber whose number equals `number`, or -1.
int find_subscriber(const SubscriberTable& subscribers, const common::Text<7>& number);

// Makes `subscriber` busy on OUT queue `queue_number` from the moment `now`.
void start_call(Subscriber& subscriber, std::int32_t queue_number, std::time_t now);

// Makes `subscriber` free and charges the units of the queue its call took.
void end_call(Subscriber& subscriber);

// Units charged for a call routed on OUT queue `queue_number`; 0 for no queue.
std::int64_t call_units(std::int32_t queue_number);

// Prints `first` and every request after it, in queue order.
void show_requests(common::Console& console, const CallRequest* first);

}  // namespace callswitch
