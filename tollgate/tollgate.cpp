// The toll barrier's main loop, its commands and the tariff.
#include "tollgate.h"

#include <cfloat>

#include "menu.h"

static_assert(LDBL_MANT_DIG == 64, "the speed is defined in 80-bit extended precision");

namespace tollgate {
namespace {

constexpr common::MenuTexts MENU{
    "\n MAIN MENU':\n\t\t1- VISUALIZZA TABELLA .\n\t\t2- IN CASELLO GENERICO.\n\t\t3- SMISTA "
    "\n\t\t4- VISUALIZZA LISTA CONDIVISA.\n\t\t5- OUT CASELLO GENERICO.\n\t\t6- TARIFFA.\n\t\t0- "
    "EXIT.",
    6, "ERROR NUMERO ERRATO", "END COMPUTATION\n"};

constexpr std::string_view BAD_BOOTH_TEXT = " numero errato";
constexpr std::string_view PLATE_PROMPT = "inserire targa:";
constexpr std::string_view FINE_TEXT = "\nMultato per eccesso di velocit\xE0";

// Hours per second, rounded once to the 80-bit value nearest 1/3600.
const long double HOUR_FACTOR = 1.0L / 3600;

// Choice 2: one vehicle into the queue of the booth the user names.
void queue_at_booth(common::Console& console, TollgateState& state, Vehicle& input,
                    common::Clock& clock) {
    Barrier& current = state.barriers[state.current_barrier];
    const std::int64_t highest = std::int64_t{current.numero_caselli} - 1;
    const std::int32_t booth = console.ask_number([&] {
        console.print("inserisci numero coda da 0 a %lld:", static_cast<long long>(highest));
    });
    if (booth < 0 || booth > highest) {
        console.write(BAD_BOOTH_TEXT);
        return;
    }
    console.ask_word(PLATE_PROMPT, input.targa);
    input.ingresso = state.current_barrier;
    enqueue_vehicle(current.booth_queues[booth], input, clock.now());
}

// Choice 3: every booth queue, booth 0 first, moved into the shared list.
void sort_booths(TollgateState& state) {
    BoothQueues& booths = state.barriers[state.current_barrier].booth_queues;
    for (auto& [booth, queue] : booths) {
        while (Vehicle* vehicle = queue.take()) insert_by_plate(state.shared_list, vehicle);
    }
    booths.clear();
}

// Choice 5: one exit request, with the barrier at which the vehicle entered.
void queue_exit(common::Console& console, TollgateState& state, Vehicle& input,
                common::Clock& clock) {
    console.ask_word(PLATE_PROMPT, input.targa);
    input.ingresso = console.ask_number(
        [&] {
            console.print("inserire barriera di ingresso diversa dall'attuale (%d)",
                          state.current_barrier);
        },
        [](std::int32_t barrier) {
            return barrier < 0 || barrier >= BARRIER_COUNT ? common::NOT_A_NUMBER_TEXT
                                                           : std::string_view();
        });
    enqueue_vehicle(state.exit_queue, input, clock.now());
}

// Choice 6: every exit request in turn, charged and released.
void charge_exits(common::Console& console, TollgateState& state, common::Clock& clock) {
    while (Vehicle* request = state.exit_queue.take()) {
        if (charge_vehicle(console, state.shared_list, *request, state.barriers, clock)) {
            console.write(FINE_TEXT);
        }
        delete request;
    }
}

}  // namespace

TollgateState::~TollgateState() {
    for (Barrier& barrier : barriers) {
        for (auto& [booth, queue] : barrier.booth_queues) common::delete_queued(queue);
    }
    common::delete_queued(exit_queue);
    common::delete_chain(shared_list);
}

std::int64_t average_speed(std::int32_t distance, double seconds) {
    const long double hours = static_cast<long double>(seconds) * HOUR_FACTOR;
    return static_cast<std::int64_t>(static_cast<long double>(distance) / hours);
}

bool charge_vehicle(common::Console& console, Vehicle*& shared_list, const Vehicle& request,
                    const BarrierTable& barriers, common::Clock& clock) {
    Vehicle* found = remove_by_plate(shared_list, request);
    if (found == nullptr) return false;
    const std::time_t now = clock.now();
    const std::int32_t distance = barriers[request.ingresso].distanza;
    const std::int64_t toll = distance * TOLL_RATE;
    console.print("L'utente con targa %s proveniente  da %d  paga : %lld\n", found->targa.c_str(),
                  found->ingresso, static_cast<long long>(toll));
    double seconds = std::difftime(now, found->tempo_ingresso);
    if (seconds < 1) seconds = 1;  // within the same second: no division by zero
    const std::int64_t speed = average_speed(distance, seconds);
    console.print("\nLa velocit\xE0 dell'utente e':%lld", static_cast<long long>(speed));
    delete found;
    return speed > SPEED_LIMIT;
}

void run_tollgate(common::Console& console, common::Clock& clock) {
    TollgateState state;
    Vehicle input;  // filled by choices 2 and 5, copied by enqueue_vehicle
    common::until_end_of_input([&] {
        enter_barrier_table(console, state.barriers);
        state.current_barrier = find_current_barrier(state.barriers);
        common::run_menu(console, MENU, [&](std::int32_t choice) {
            switch (choice) {
                case 1:
                    show_barrier_table(console, state.barriers);
                    break;
                case 2:
                    queue_at_booth(console, state, input, clock);
                    break;
                case 3:
                    sort_booths(state);
                    break;
                case 4:
                    if (state.shared_list != nullptr) {
                        console.write("\n Lista Cond :\n");
                        show_vehicles(console, state.shared_list);
                    }
                    break;
                case 5:
                    queue_exit(console, state, input, clock);
                    break;
                case 6:
                    charge_exits(console, state, clock);
                    break;
            }
        });
    });
}

}  // namespace tollgate
