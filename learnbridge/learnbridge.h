// The learning bridge program: start-up, the menu and its five commands, and
// the bridge run that learns sources and forwards or floods every frame.
#pragma once

#include "bridge.h"
#include "console.h"

namespace learnbridge {

struct LearnbridgeState {
    Port ports[PORT_COUNT];
    AddressEntry* address_table = nullptr;

    LearnbridgeState() = default;
    LearnbridgeState(const LearnbridgeState&) = delete;
    LearnbridgeState& operator=(const LearnbridgeState&) = delete;
    ~LearnbridgeState();  // releases every frame and entry still held
};

// Empties every IN queue in passes, one frame per port per pass in port
// order: learns the frame's source on its arrival port, prints the port it
// goes to (-1 when its destination is unknown), and forwards it there, or
// floods it to every other port, each in a record of its own.
void run_bridge(common::Console& console, LearnbridgeState& state);

// Runs the whole dialogue until choice 0 or the end of input.
void run_learnbridge(common::Console& console);

}  // namespace learnbridge
