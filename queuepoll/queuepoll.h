// The poller program that portpoll and codepoll share: its state and the two
// run functions. portpoll files polled requests into ten lists by output port
// and priority, codepoll files copies into one list by code. The two programs
// differ only in their side (PortSide or CodeSide), which names the request
// the user types in, the number of input queues and the menu, asks for a
// request's fields, takes over each request polled, and prints its lists for
// choice 1.
#pragma once

#include <array>

#include "code_side.h"
#include "console/clock.h"
#include "console/console.h"
#include "port_side.h"
#include "records.h"
#include "structures/queue.h"
#include "texts.h"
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

// Run each program's whole dialogue until choice 0 or the end of input.
void run_portpoll(common::Console& console, common::Clock& clock);
void run_codepoll(common::Console& console, common::Clock& clock);

}  // namespace queuepoll
