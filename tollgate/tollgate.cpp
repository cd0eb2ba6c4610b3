// The toll barrier's commands, the tariff and the program's table.
#include "tollgate.h"

#include <cfloat>
#include <memory>

#include "program.h"
#include "speed.h"
#include "structures/queue.h"

// The speed is defined in x87 80-bit extended precision. Where long double is that
// format the hardware computes it; elsewhere (binary128 in the WebAssembly build)
// speed.cpp does it in integers, which needs unsigned __int128.
#if LDBL_MANT_DIG == 64
#define TOLLGATE_HARDWARE_SPEED 1
static_assert(LDBL_MAX_EXP == 16384, "long double has a 64-bit mantissa but is not x87's format");
#elif !defined(__SIZEOF_INT128__)
#error "the speed needs x87 extended long double or unsigned __int128"
#endif

namespace tollgate {
namespace {

#ifdef TOLLGATE_HARDWARE_SPEED
// Hours per second, rounded once to the 80-bit value nearest 1/3600.
const long double HOUR_FACTOR = 1.0L / 3600;
#endif

void start_up(common::Console& console, TollgateState& state) {
    enter_barrier_table(console, state.barriers);
    state.current_barrier = find_current_barrier(state.barriers);
}

void show_table(common::Console& console, TollgateState& state) {
    show_barrier_table(console, state.barriers);
}

// Choice 2: one vehicle into the queue of the booth the user names.
void queue_at_booth(common::Console& console, TollgateState& state) {
    Barrier& current = state.barriers[state.current_barrier];
    const common::Range booths{0, std::int64_t{current.numero_caselli} - 1};
    const std::optional<std::int32_t> booth = console.try_ask_number_in(
        [&] { console.print(BOOTH_PROMPT_FORMAT, static_cast<long long>(booths.high)); }, booths);
    if (!booth) return;
    console.ask_word(PLATE_PROMPT, state.input.targa);
    state.input.ingresso = state.current_barrier;
    state.input.tempo_ingresso = state.clock.now();
    current.booth_queues[*booth].append_copy(state.input);
}

// Choice 3: every booth queue, booth 0 first, moved into the shared list.
void sort_booths(common::Console&, TollgateState& state) {
    BoothQueues& booths = state.barriers[state.current_barrier].booth_queues;
    for (auto& [booth, queue] : booths) {
        while (auto vehicle = queue.take()) insert_by_plate(state.shared_list, std::move(vehicle));
    }
    booths.clear();
}

void show_shared_list(common::Console& console, TollgateState& state) {
    if (state.shared_list.empty()) return;
    console.write(SHARED_LIST_HEADER);
    show_vehicles(console, state.shared_list.head());
}

// Choice 5: one exit request, with the barrier at which the vehicle entered.
void queue_exit(common::Console& console, TollgateState& state) {
    console.ask_word(PLATE_PROMPT, state.input.targa);
    state.input.ingresso = console.ask_number_in(
        [&] { console.print(ENTRY_BARRIER_PROMPT_FORMAT, state.current_barrier); },
        BARRIER_NUMBERS);
    state.input.tempo_ingresso = state.clock.now();
    state.exit_queue.append_copy(state.input);
}

// Choice 6: every exit request in turn, charged and deleted.
void charge_exits(common::Console& console, TollgateState& state) {
    while (const std::unique_ptr<Vehicle> request = state.exit_queue.take()) {
        if (charge_and_delete_vehicle(console, state.shared_list, *request, state.barriers,
                                      state.clock)) {
            console.write(FINE_TEXT);
        }
    }
}

void vehicle_fields(common::RecordFields& fields, const Vehicle& vehicle) {
    fields.text("Targa", vehicle.targa, common::SORT_KEY)
        .number("Ingresso", vehicle.ingresso)
        .time("Tempo ingresso", vehicle.tempo_ingresso);
}

// The barrier table, the current barrier's booth queues that hold vehicles
// (at most BOOTHS_DRAWN of them, unless the picture is whole), the exit queue
// and the shared list.
void draw(common::Picture& picture, const TollgateState& state) {
    constexpr std::size_t BOOTHS_DRAWN = 10;
    picture.table("barriers");
    for (int i = 0; i < BARRIER_COUNT; ++i) {
        picture.record(&state.barriers[i])
            .number("casello", i)
            .number("distanza", state.barriers[i].distanza)
            .number("numero di caselli", state.barriers[i].numero_caselli);
    }
    const BoothQueues& booths = state.barriers[state.current_barrier].booth_queues;
    std::size_t drawn = 0;
    for (const auto& [booth, queue] : booths) {
        if (queue.empty()) continue;
        if (drawn++ == BOOTHS_DRAWN && !picture.limits().whole) break;
        picture.queue("booth_queues", booth, queue.links(), vehicle_fields);
    }
    if (drawn == 0) picture.queue("booth_queues", -1, common::Queue<Vehicle>{}, vehicle_fields);
    if (drawn > BOOTHS_DRAWN && !picture.limits().whole) {
        picture.table("booth_queues");
        picture.record(&booths).number("more booths with vehicles",
                                       static_cast<std::int64_t>(booths.size() - BOOTHS_DRAWN));
    }
    picture.queue("exit_queue", -1, state.exit_queue.links(), vehicle_fields);
    picture.list("shared_list", -1, state.shared_list.head(), vehicle_fields);
}

constexpr common::Command<TollgateState> COMMANDS[] = {
    {1, "show the barrier table", show_table},
    {2, "queue a vehicle at a booth", queue_at_booth},
    {3, "sort the booths into the shared list", sort_booths},
    {4, "show the shared list", show_shared_list},
    {5, "queue an exit request", queue_exit},
    {6, "charge the exits", charge_exits},
};

constexpr common::Program<TollgateState> PROGRAM{MENU_TEXTS, start_up, COMMANDS, draw};

}  // namespace

std::int64_t average_speed(std::int32_t distance, double seconds) {
#ifdef TOLLGATE_HARDWARE_SPEED
    const long double hours = static_cast<long double>(seconds) * HOUR_FACTOR;
    return static_cast<std::int64_t>(static_cast<long double>(distance) / hours);
#else
    return x87_average_speed(distance, seconds);
#endif
}

bool charge_and_delete_vehicle(common::Console& console, SharedList& shared_list,
                               const Vehicle& request, const BarrierTable& barriers,
                               common::Clock& clock) {
    const std::unique_ptr<Vehicle> found = remove_by_plate(shared_list, request);
    if (found == nullptr) return false;
    const std::time_t now = clock.now();
    const std::int32_t distance = barriers[request.ingresso].distanza;
    const std::int64_t toll = distance * TOLL_RATE;
    console.print(TOLL_FORMAT, found->targa.c_str(), found->ingresso, static_cast<long long>(toll));
    double seconds = std::difftime(now, found->tempo_ingresso);
    if (seconds < 1) seconds = 1;  // within the same second: no division by zero
    const std::int64_t speed = average_speed(distance, seconds);
    console.print(SPEED_FORMAT, static_cast<long long>(speed));
    return speed > SPEED_LIMIT;
}

void run_tollgate(common::Console& console, common::Clock& clock) {
    common::run_program(console, clock, PROGRAM);
}

}  // namespace tollgate
