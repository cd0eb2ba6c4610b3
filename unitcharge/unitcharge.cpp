// The unit charging program's commands and its table.
#include "unitcharge.h"

#include <memory>

#include "program.h"
#include "structures/queue.h"
#include "structures/tree.h"

namespace unitcharge {
namespace {

// Choice 1: one request into the queue, unless its service code names no service.
void queue_request(common::Console& console, UnitchargeState& state) {
    const std::optional<std::int32_t> code =
        console.try_ask_number_in(SERVICE_PROMPT, SERVICE_CODES, BAD_SERVICE_TEXT);
    // A refused code ends the choice before the surname is asked, with the queue and state.input
    // unchanged.
    if (!code) return;
    state.input.codice = *code;
    console.ask_word(SURNAME_PROMPT, state.input.cognome);
    // The queue gets its own copy, so state.input can be refilled by the next request. The code
    // stored in it has passed the SERVICE_CODES check, which charge_and_delete_queued relies on
    // when it turns the code into an index.
    state.request_queue.append_copy(state.input);
}

void charge_requests(common::Console&, UnitchargeState& state) {
    charge_and_delete_queued(state);
}

void show_trees(common::Console& console, UnitchargeState& state) {
    print_trees(console, state);
}

// The request queue and the four service trees, numbered by service code.
void draw(common::Picture& picture, const UnitchargeState& state) {
    picture.queue("request_queue", -1, state.request_queue.links(),
                  [](common::RecordFields& fields, const ChargeRequest& request) {
                      fields.number("codice", request.codice).text("cognome", request.cognome);
                  });
    for (int k = 0; k < SERVICE_COUNT; ++k) {
        picture.tree("service_trees", k + 1, state.service_trees[k].root(),
                     [](common::RecordFields& fields, const SubscriberEntry& entry) {
                         fields.text("cognome", entry.cognome, common::SORT_KEY)
                             .number("scatti", entry.scatti);
                     });
    }
}

// The codes must match the choices listed in MENU_TEXTS.
constexpr common::Command<UnitchargeState> COMMANDS[] = {
    {1, "queue a charging request", queue_request},
    {2, "charge the queue into the trees", charge_requests},
    {3, "print the trees", show_trees},
};

// The null pointer stands where tollgate passes its start_up function: the state's initial values
// suffice here, so there is no opening dialogue.
constexpr common::Program<UnitchargeState> PROGRAM{MENU_TEXTS, nullptr, COMMANDS, draw};

}  // namespace

void charge_and_delete_queued(UnitchargeState& state) {
    // Each request is owned by the loop variable and freed at the end of its pass; the null
    // pointer from an emptied queue ends the loop.
    while (const std::unique_ptr<ChargeRequest> request = state.request_queue.take()) {
        // Codes run from 1 to 4 and the arrays from 0 to 3, with no check at this point. Code 3
        // gives index 2, so the surname gains 8 units in the third tree.
        const int service = request->codice - 1;
        add_units(state.service_trees[service], request->cognome, state.service_units[service]);
    }
}

void print_trees(common::Console& console, const UnitchargeState& state) {
    for (int k = 1; k <= SERVICE_COUNT; ++k) {
        // A null root means that no request has been charged to this service yet.
        const SubscriberEntry* root = state.service_trees[k - 1].root();
        if (root == nullptr) {
            console.print(EMPTY_TREE_FORMAT, k);
        } else {
            console.print(TREE_HEADER_FORMAT, k);
            print_subscribers(console, root);
        }
    }
}

void run_unitcharge(common::Console& console, common::Clock& clock) {
    common::run_program(console, clock, PROGRAM);
}

}  // namespace unitcharge
