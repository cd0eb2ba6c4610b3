// The learning bridge program: its state, the bridge run that learns sources
// and forwards or floods every frame, and the program's run function.
#pragma once

#include "address_table.h"
#include "console/clock.h"
#include "console/console.h"
#include "frames.h"
#include "structures/tree.h"
#include "texts.h"

namespace learnbridge {

struct LearnbridgeState {
    Port ports[PORT_COUNT];
    AddressTable address_table;
    BridgeFrame input;  // filled by choice 2, copied into the queue
};

// Empties every IN queue in passes, one frame per port per pass in port
// order: learns the frame's source on its arrival port, prints the port it
// goes to (-1 when its destination is unknown), and forwards it there, or
// floods it to every other port, each in a record of its own.
void run_bridge(common::Console& console, LearnbridgeState& state);

// Runs the whole dialogue until choice 0 or the end of input; the clock is
// not read.
void run_learnbridge(common::Console& console, common::Clock& clock);

}  // namespace learnbridge
