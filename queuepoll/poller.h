// The state both pollers share. What differs between portpoll and codepoll
// comes from the program's `Side` (PortSide or ProductSide), held by value:
//   Request, QUEUE_COUNT, PROGRAM_TEXTS   the request record, the number of
//                                         input queues and the menu;
//   ask_fields(console, input)            the field prompts of a request;
//   file(request)                         takes in a request just polled, owning it;
//   show(console)                         choice 1.
#pragma once

#include <array>

#include "queue.h"

namespace queuepoll {

template <class Side>
struct PollState {
    Side side;  // the output lists
    // The user's queue number n is element n-1.
    std::array<common::OwningQueue<typename Side::Request>, Side::QUEUE_COUNT> input_queues;
    typename Side::Request input;  // filled by choice 2, copied into the queue
};

}  // namespace queuepoll
