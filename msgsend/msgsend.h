// The message sender program: start-up, the menu and its four commands, and
// the sending that routes every waiting message by the routing table.
#pragma once

#include "console.h"
#include "routing.h"

namespace msgsend {

struct MsgsendState {
    RoutingTable routing_table;
    InputQueues input_queues;

    MsgsendState() = default;
    MsgsendState(const MsgsendState&) = delete;
    MsgsendState& operator=(const MsgsendState&) = delete;
    ~MsgsendState();  // releases every message still waiting
};

// Empties the input queues in passes, one message per queue per pass, queue 0
// first. Each message gets its row's destination for the queue it waited in,
// is printed, counted for its row and released. A message whose source is in
// no row (the dialogue never queues one) is printed as it was typed and
// counted nowhere.
void send_messages(common::Console& console, MsgsendState& state);

// Runs the whole dialogue until choice 0 or the end of input.
void run_msgsend(common::Console& console);

}  // namespace msgsend
