// The call switch program: start-up, the menu and its five commands, and the
// routing of call requests from the IN queue to the OUT queues.
#pragma once

#include "clock.h"
#include "console.h"
#include "subscriber.h"

namespace callswitch {

struct CallswitchState {
    SubscriberTable subscribers;
    RequestQueue in_queue;
    OutQueues out_queues;

    CallswitchState() = default;
    CallswitchState(const CallswitchState&) = delete;
    CallswitchState& operator=(const CallswitchState&) = delete;
    ~CallswitchState();  // releases every request still held
};

// Applies one request to the subscriber that sent it: a set-up from a free
// subscriber is copied to the OUT queue of its number's prefix (the clock is
// read then, as the call starts); a release from a busy one ends the call.
// Everything else, and a number that no subscriber has, changes nothing.
// The request itself stays the caller's.
void route_request(common::Console& console, OutQueues& out_queues, const CallRequest& request,
                   SubscriberTable& subscribers, common::Clock& clock);

// Takes every request from the IN queue in order, routes it and releases it.
void route_all(common::Console& console, CallswitchState& state, common::Clock& clock);

// Runs the whole dialogue until choice 0 or the end of input.
void run_callswitch(common::Console& console, common::Clock& clock);

}  // namespace callswitch
