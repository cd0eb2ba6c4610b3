// Frames and the ten ports with their IN and OUT queues, and the print of a
// queue of frames. A frame's fields are named as its listing names them.
#pragma once

#include "console/console.h"
#include "structures/queue.h"
#include "structures/text.h"

namespace learnbridge {

constexpr int PORT_COUNT = 10;
constexpr common::Range PORT_NUMBERS{0, PORT_COUNT - 1};

// One frame: the input record of choice 2, waiting in a port's IN queue, or
// held by an OUT queue.
struct BridgeFrame {
    common::Text<8> source;       // the address the table learns
    common::Text<8> destination;  // the address the table is asked for
    common::Text<256> info;       // the payload, one word
    BridgeFrame* next = nullptr;
};

using FrameQueue = common::OwningQueue<BridgeFrame>;

struct Port {
    FrameQueue in;   // frames arrived on the port, waiting for the bridge
    FrameQueue out;  // frames the bridge sent out on the port
};

// `first` and every frame after it along `next`; nothing for none.
void show_frames(common::Console& console, const BridgeFrame* first);

}  // namespace learnbridge
