// The barrier table dialogue, the shared list by plate and their prints.
#include "barrier.h"

#include "list.h"
#include "time_stamp.h"

namespace tollgate {

void enter_barrier_table(common::Console& console, BarrierTable& barriers) {
    console.print("\nTabella per la gestione di %d barriere di pedaggio\n", BARRIER_COUNT);
    const std::int32_t current =
        console.ask_number("\n Inserire numero barriera attuale  :\n", [](std::int32_t number) {
            return number < 0 || number >= BARRIER_COUNT ? common::NOT_A_NUMBER_TEXT
                                                         : std::string_view();
        });
    for (int i = 0; i < BARRIER_COUNT; ++i) {
        if (i == current) {
            barriers[i].numero_caselli =
                console.ask_number("\n Inserire numero di caselli di ingresso:\n");
            barriers[i].distanza = 0;
        } else {
            barriers[i].distanza = console.ask_number(
                [&] { console.print("Distanza da barriera %d a barriera %d\n", current, i); },
                [](std::int32_t distance) {
                    return distance == 0
                               ? std::string_view(" distanza 0 riservata alla barriera attuale\n")
                               : std::string_view();
                });
        }
    }
}

int find_current_barrier(const BarrierTable& barriers) {
    int i = 0;
    while (i < BARRIER_COUNT - 1 && barriers[i].distanza != 0) ++i;
    return i;
}

void enqueue_vehicle(VehicleQueue& queue, const Vehicle& vehicle, std::time_t now) {
    Vehicle* copy = new Vehicle;
    copy->ingresso = vehicle.ingresso;
    copy->targa = vehicle.targa;
    copy->tempo_ingresso = now;
    queue.append(copy);
}

void insert_by_plate(Vehicle*& shared_list, Vehicle* vehicle) {
    common::link_in_order(shared_list, vehicle, [&](const Vehicle& existing) {
        return compare(vehicle->targa, existing.targa) < 0;
    });
}

Vehicle* remove_by_plate(Vehicle*& shared_list, const Vehicle& request) {
    return common::unlink_first(shared_list,
                                [&](const Vehicle& v) { return v.targa == request.targa; });
}

void show_barrier_table(common::Console& console, const BarrierTable& barriers) {
    console.write("\n casello \t distanza dall'attuale barriera \n");
    for (int i = 0; i < BARRIER_COUNT; ++i) {
        console.print("\t%d \t %d\n ", i, barriers[i].distanza);
    }
    console.print("\n numero di caselli nell'attuale barriera \xE8 %d \n",
                  barriers[find_current_barrier(barriers)].numero_caselli);
}

void show_vehicles(common::Console& console, const Vehicle* first) {
    for (const Vehicle* v = first; v != nullptr; v = v->next) {
        console.print("\tTarga=%s \tIngresso =%d \tTempo ingresso=%s\n", v->targa.c_str(),
                      v->ingresso, common::time_stamp_text(v->tempo_ingresso).c_str());
    }
}

}  // namespace tollgate
