// The state both pollers share. What differs between portpoll and codepoll
// comes from the program's side (PortSide or CodeSide), held by value: the
// request it takes, the number of input queues, the menu, the prompts of a
// request's fields, what it does with a request polled, and choice 1.
#pragma once

#include <array>

#include "queue.h"
#include "twin.h"

namespace queuepoll {

// A poller's side, as twin.h states it: the user types its requests in, and
// it adopts each one polled, which it owns from then on.
template <class S>
concept PollSide = common::AskingSide<S> && common::AdoptingSide<S, typename S::Request>;

template <PollSide Side>
struct PollState {
    Side side;  // the output lists
    // The user's queue number n is element n-1.
    std::array<common::OwningQueue<typename Side::Request>, Side::QUEUE_COUNT> input_queues;
    typename Side::Request input;  // filled by choice 2, copied into the queue
};

}  // namespace queuepoll
