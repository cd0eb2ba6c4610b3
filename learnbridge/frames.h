// The learning bridge's records and structures: frames, the ten ports with
// their IN and OUT queues, and the address table that learns on which port
// each source sits, with the operations and prints on them.
#pragma once

#include <cstdint>

#include "console.h"
#include "queue.h"
#include "text.h"

namespace learnbridge {

constexpr int PORT_COUNT = 10;

// One frame: waiting in a port's IN queue, then held by an OUT queue.
struct BridgeFrame {
    common::Text<8> source;       // the address the table learns
    common::Text<8> destination;  // the address the table is asked for
    common::Text<256> info;       // the payload, one word
    BridgeFrame* next = nullptr;
};

using FrameQueue = common::Queue<BridgeFrame>;

struct Port {
    FrameQueue in;   // frames arrived on the port, waiting for the bridge
    FrameQueue out;  // frames the bridge sent out on the port
};

// One learned address. `porta_associata` is the port plus one, so that 0 can
// stand for an address that was never learned.
struct AddressEntry {
    common::Text<8> utente;
    std::int32_t porta_associata = 0;
    AddressEntry* left = nullptr;
    AddressEntry* right = nullptr;
};

// Copies the three texts into a new frame appended to `queue`; the caller's
// fields are never kept, so it may reuse them at once.
void enqueue_frame(FrameQueue& queue, const common::Text<8>& source,
                   const common::Text<8>& destination, const common::Text<256>& info);

// Adds `address` with `value` when the table does not hold it yet; an address
// already learned keeps the value it was first learned with.
void learn_address(AddressEntry*& table, const common::Text<8>& address, std::int32_t value);

// The value learned for the frame's destination, or 0 when it was never learned.
std::int32_t lookup_port(const AddressEntry* table, const BridgeFrame& frame);

// Every entry in ascending byte order of its address, with its port number;
// nothing for an empty table.
void show_address_table(common::Console& console, const AddressEntry* table);

// `first` and every frame after it along `next`; nothing for none.
void show_frames(common::Console& console, const BridgeFrame* first);

}  // namespace learnbridge
