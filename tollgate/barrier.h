// The toll barrier's records and structures: the barrier table, the vehicle
// record, the booth and exit queues, and the shared list of vehicles in
// transit ordered by plate, with the operations and prints on them.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>

#include "console/console.h"
#include "structures/indexed_list.h"
#include "structures/queue.h"
#include "structures/text.h"

namespace tollgate {

constexpr int BARRIER_COUNT = 5;
constexpr common::Range BARRIER_NUMBERS{0, BARRIER_COUNT - 1};

// One vehicle: in a booth queue, then in the shared list; or an exit request.
struct Vehicle {
    std::int32_t ingresso = 0;       // barrier of entry
    common::Text<8> targa;           // the plate
    std::time_t tempo_ingresso = 0;  // when the record was queued
    Vehicle* next = nullptr;
};

using VehicleQueue = common::OwningQueue<Vehicle>;

// The current barrier's booth queues by booth number. Only booths that hold
// vehicles have an entry, so a barrier may count any number of booths
// without room being taken for the empty ones; the order is booth order.
using BoothQueues = std::map<std::int32_t, VehicleQueue>;

struct Barrier {
    std::int32_t distanza = 0;        // from the current barrier; 0 marks the current one
    std::int32_t numero_caselli = 0;  // set for the current barrier only
    BoothQueues booth_queues;         // used for the current barrier only
};

using BarrierTable = Barrier[BARRIER_COUNT];

// The shared list's order: by plate, as strcmp orders it.
struct ByPlate {
    using Key = common::Text<8>;
    static Key key(const Vehicle& vehicle) { return vehicle.targa; }
    static bool less(const Key& a, const Key& b) { return compare(a, b) < 0; }
};

// Vehicles in transit, in plate order; it owns them.
using SharedList = common::IndexedList<Vehicle, ByPlate>;

// The start-up dialogue: the current barrier (0 to 4), its booth count, and
// the distance to every other barrier (never 0, which marks the current one).
void enter_barrier_table(common::Console& console, BarrierTable& barriers);

// The index of the first entry whose distance is 0.
int find_current_barrier(const BarrierTable& barriers);

// Links `vehicle` into the list in plate order, after every record with an
// equal plate; O(log n).
void insert_by_plate(SharedList& shared_list, std::unique_ptr<Vehicle> vehicle);

// Unlinks the first record whose plate equals `request`'s and hands it over,
// or returns null and leaves the list as it was; O(log n).
std::unique_ptr<Vehicle> remove_by_plate(SharedList& shared_list, const Vehicle& request);

void show_barrier_table(common::Console& console, const BarrierTable& barriers);
void show_vehicles(common::Console& console, const Vehicle* first);

}  // namespace tollgate
