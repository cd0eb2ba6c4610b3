// The toll barrier program: start-up, the menu and its six commands, and the
// toll, speed and fine of a vehicle leaving the motorway.
#pragma once

#include <cstdint>

#include "barrier.h"
#include "clock.h"
#include "console.h"

namespace tollgate {

constexpr std::int64_t TOLL_RATE = 70;     // toll per unit of distance
constexpr std::int64_t SPEED_LIMIT = 100;  // a speed above this is fined

struct TollgateState {
    BarrierTable barriers;
    int current_barrier = 0;
    VehicleQueue exit_queue;
    Vehicle* shared_list = nullptr;

    TollgateState() = default;
    TollgateState(const TollgateState&) = delete;
    TollgateState& operator=(const TollgateState&) = delete;
    ~TollgateState();  // releases every record still held
};

// Distance per hour for `distance` covered in `seconds`, as the barrier's
// 80-bit arithmetic gives it, truncated toward zero.
std::int64_t average_speed(std::int32_t distance, double seconds);

// Charges the exit `request` against the shared list: prints the toll and the
// speed of the vehicle with its plate, releases that vehicle and tells whether
// it is to be fined. Prints nothing and returns false when the plate is absent.
bool charge_vehicle(common::Console& console, Vehicle*& shared_list, const Vehicle& request,
                    const BarrierTable& barriers, common::Clock& clock);

// Runs the whole dialogue until choice 0 or the end of input.
void run_tollgate(common::Console& console, common::Clock& clock);

}  // namespace tollgate
