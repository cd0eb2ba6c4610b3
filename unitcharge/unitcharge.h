// The unit charging program: the menu, its three commands and the program state.
#pragma once

#include <cstdint>

#include "charging.h"
#include "console.h"

namespace unitcharge {

struct UnitchargeState {
    // Units one request adds, by service code minus 1.
    std::int32_t service_units[SERVICE_COUNT] = {2, 4, 8, 5};
    // The tree of service k is element k-1.
    SubscriberEntry* service_trees[SERVICE_COUNT] = {};
    ChargeQueue request_queue;

    UnitchargeState() = default;
    UnitchargeState(const UnitchargeState&) = delete;
    UnitchargeState& operator=(const UnitchargeState&) = delete;
    ~UnitchargeState();  // releases every request and node still held
};

// Takes every queued request in order and adds its units to its service's tree.
void charge_queued_requests(UnitchargeState& state);

// The four trees in service order, each in surname order or as its empty-tree line.
void print_trees(common::Console& console, const UnitchargeState& state);

// Runs the whole dialogue until choice 0 or the end of input.
void run_unitcharge(common::Console& console);

}  // namespace unitcharge
