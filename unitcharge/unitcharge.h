// The unit charging program: its state, the charging of the queue into the
// trees, the print of the trees, and the program's run function.
#pragma once

#include <cstdint>

#include "charging.h"
#include "console/clock.h"
#include "console/console.h"
#include "texts.h"

namespace unitcharge {

struct UnitchargeState {
    // Units one request adds, by service code minus 1.
    std::int32_t service_units[SERVICE_COUNT] = {2, 4, 8, 5};
    // The tree of service k is element k-1.
    SubscriberTree service_trees[SERVICE_COUNT];
    ChargeQueue request_queue;
    ChargeRequest input;  // filled by choice 1, copied into the queue
};

// Takes every queued request in order, adds its units to its service's tree
// and deletes it.
void charge_and_delete_queued(UnitchargeState& state);

// The four trees in service order, each in surname order or as its empty-tree line.
void print_trees(common::Console& console, const UnitchargeState& state);

// Runs the whole dialogue until choice 0 or the end of input; no clock is read.
void run_unitcharge(common::Console& console, common::Clock& clock);

}  // namespace unitcharge
