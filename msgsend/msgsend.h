// The message sender program: its state, the sending that routes every
// waiting message by the routing table, and the program's run function.
#pragma once

#include "console/clock.h"
#include "console/console.h"
#include "routing.h"
#include "texts.h"

namespace msgsend {

struct MsgsendState {
    RoutingTable routing_table;
    InputQueues input_queues;
    Message input;  // filled by choice 2, copied into the queue
};

// Empties the input queues in passes, one message per queue per pass, queue 0
// first. Each message gets its row's destination for the queue it waited in,
// is printed, counted for its row and deleted. A message whose source is in
// no row (the dialogue never queues one) is printed as it was typed and
// counted nowhere.
void send_and_delete_messages(common::Console& console, MsgsendState& state);

// Runs the whole dialogue until choice 0 or the end of input; the clock is
// not read.
void run_msgsend(common::Console& console, common::Clock& clock);

}  // namespace msgsend
