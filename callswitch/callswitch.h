// The call switch program: its state, the routing of call requests from the
// IN queue to the OUT queues, and the program's run function.
#pragma once

#include "console/clock.h"
#include "console/console.h"
#include "subscriber.h"
#include "texts.h"

namespace callswitch {

struct CallswitchState {
    common::Clock& clock;  // read as each call starts
    SubscriberTable subscribers;
    RequestQueue in_queue;
    OutQueues out_queues;
    CallRequest input;  // filled by choice 2, copied into the IN queue

    explicit CallswitchState(common::Clock& system_clock) : clock(system_clock) {}
};

// Takes every request from the IN queue in order, applies it to the
// subscriber that sent it, and deletes it. A set-up from a free subscriber is
// copied to the OUT queue of its number's prefix (the clock is read then, as
// the call starts); a release from a busy one ends the call. Everything else,
// and a number that no subscriber has, changes nothing.
void route_and_delete_queued(common::Console& console, CallswitchState& state);

// Runs the whole dialogue until choice 0 or the end of input.
void run_callswitch(common::Console& console, common::Clock& clock);

}  // namespace callswitch
