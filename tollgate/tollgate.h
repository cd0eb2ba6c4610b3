// The toll barrier program: its state, the toll, speed and fine of a vehicle
// leaving the motorway, and the program's run function.
#pragma once

#include <cstdint>

#include "barrier.h"
#include "console/clock.h"
#include "console/console.h"
#include "texts.h"

namespace tollgate {

constexpr std::int64_t TOLL_RATE = 70;     // toll per unit of distance
constexpr std::int64_t SPEED_LIMIT = 100;  // a speed above this is fined

struct TollgateState {
    common::Clock& clock;
    BarrierTable barriers;
    int current_barrier = 0;
    VehicleQueue exit_queue;
    SharedList shared_list;
    Vehicle input;  // filled by choices 2 and 5, copied into the queue

    explicit TollgateState(common::Clock& system_clock) : clock(system_clock) {}
};

// Distance per hour for `distance` covered in `seconds`, as the barrier's
// 80-bit arithmetic gives it, truncated toward zero.
std::int64_t average_speed(std::int32_t distance, double seconds);

// Charges the exit `request` against the shared list: prints the toll and the
// speed of the vehicle with its plate, unlinks and deletes that vehicle, and
// tells whether it is to be fined. Prints nothing and returns false when the
// plate is absent.
bool charge_and_delete_vehicle(common::Console& console, SharedList& shared_list,
                               const Vehicle& request, const BarrierTable& barriers,
                               common::Clock& clock);

// Runs the whole dialogue until choice 0 or the end of input.
void run_tollgate(common::Console& console, common::Clock& clock);

}  // namespace tollgate
