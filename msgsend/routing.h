// The message sender's records and structures: the message, the two-row
// routing table that gives each source a destination per input queue, the
// three input queues, and the operations and prints on them.
#pragma once

#include <cstdint>
#include <optional>

#include "console/console.h"
#include "structures/queue.h"
#include "structures/text.h"

namespace msgsend {

constexpr int QUEUE_COUNT = 3;  // input queues 0 to 2
constexpr int ROW_COUNT = 2;    // routing rows 0 and 1
constexpr common::Range QUEUE_NUMBERS{0, QUEUE_COUNT - 1};

using Word = common::Text<10>;  // a source or a destination: at most 9 characters

// One message: the input record of choice 2, or a message waiting in an input queue.
struct Message {
    Word sorgente;
    Word destinazione;  // as typed while waiting; the routed one once sent
    common::Text<256> info;
    Message* next = nullptr;
};

using MessageQueue = common::OwningQueue<Message>;
using InputQueues = MessageQueue[QUEUE_COUNT];

struct RouteRow {
    Word sorgente;  // as wide as a message's, so every source typed can be matched
    // Messages sent for this source. Held in 64 bits so that it keeps counting
    // truly however long a session runs; below 2^31 it is the same figure.
    std::int64_t conteggio = 0;
    Word destinazioni[QUEUE_COUNT];  // element i: where messages from queue i go
};

using RoutingTable = RouteRow[ROW_COUNT];

// The start-up dialogue: each row's source and its three destinations, row 0
// first; both counters start at 0.
void enter_routing_table(common::Console& console, RoutingTable& table);

// Both rows; no newline after a row's last destination.
void show_routing_table(common::Console& console, const RoutingTable& table);

// The first row, in the order 0, 1, whose source equals the message's byte
// for byte; nothing when neither row holds it.
std::optional<int> find_route_row(const RoutingTable& table, const Message& message);

// `first` and every message after it, in queue order; nothing for none.
void show_messages(common::Console& console, const Message* first);

// One message as it is sent.
void show_sent_message(common::Console& console, const Message& message);

}  // namespace msgsend
