// The barrier table dialogue, the shared list by plate and their prints.
#include "barrier.h"

#include "console/time_stamp.h"
#include "texts.h"

namespace tollgate {

// Fills and prints the barrier table, and keeps the plate-ordered list of vehicles in transit. The
// table has to be entered first: the dialogue gives the chosen barrier distance 0 and refuses 0
// for the others, and the later search for the current barrier relies on that single 0. Vehicles
// go into the list and come back out by unique_ptr, so ownership moves with them.
void enter_barrier_table(common::Console& console, BarrierTable& barriers) {
    console.print(TABLE_TITLE_FORMAT, BARRIER_COUNT);
    const std::int32_t current = console.ask_number_in(CURRENT_BARRIER_PROMPT, BARRIER_NUMBERS);
    for (int i = 0; i < BARRIER_COUNT; ++i) {
        if (i == current) {
            barriers[i].numero_caselli = console.ask_number(BOOTH_COUNT_PROMPT);
            barriers[i].distanza = 0;
        } else {
            barriers[i].distanza = console.ask_number(
                [&] { console.print(DISTANCE_PROMPT_FORMAT, current, i); },
                [](std::int32_t distance) {  // 0 marks the current barrier alone
                    return distance == 0 ? DISTANCE_ZERO_TEXT : std::string_view();
                });
        }
    }
}

// The bound leaves the last entry untested, so the result is a valid index even when no distance
// is 0. Distances 7, 3, 0, 5, 9 give 2.
int find_current_barrier(const BarrierTable& barriers) {
    int i = 0;
    while (i < BARRIER_COUNT - 1 && barriers[i].distanza != 0) ++i;
    return i;
}

void insert_by_plate(SharedList& shared_list, std::unique_ptr<Vehicle> vehicle) {
    shared_list.adopt(std::move(vehicle));
}

std::unique_ptr<Vehicle> remove_by_plate(SharedList& shared_list, const Vehicle& request) {
    return shared_list.take_first(request.targa);
}

void show_barrier_table(common::Console& console, const BarrierTable& barriers) {
    console.write(TABLE_HEADER);
    for (int i = 0; i < BARRIER_COUNT; ++i)
        console.print(TABLE_LINE_FORMAT, i, barriers[i].distanza);
    console.print(BOOTH_COUNT_FORMAT, barriers[find_current_barrier(barriers)].numero_caselli);
}

void show_vehicles(common::Console& console, const Vehicle* first) {
    common::TimeStamps stamps;
    for (const Vehicle* v = first; v != nullptr; v = v->next) {
        console.print(VEHICLE_LINE_FORMAT, v->targa.c_str(), v->ingresso,
                      stamps.text(v->tempo_ingresso));
    }
}

}  // namespace tollgate
