// The unit charging program's main loop and commands.
#include "unitcharge.h"

#include "menu.h"
#include "tree.h"

namespace unitcharge {
namespace {

constexpr common::MenuTexts MENU{
    "\n MAIN MENU':\n\t\t1- inserici in coda\n\t\t2-inserici in albero \n\t\t3 -stampa "
    "\n\t\t0- EXIT.",
    3, "ERROR NUMERO ERRATO", "\nEND COMPUTATION\n"};

constexpr std::string_view SERVICE_PROMPT = "inserisci codice servizi:";
constexpr std::string_view BAD_SERVICE_TEXT = "ERROR";
constexpr std::string_view SURNAME_PROMPT = "inserisci cognome:";

// Choice 1: one request into the queue, unless its service code names no service.
void queue_request(common::Console& console, UnitchargeState& state, ChargeRequest& input) {
    input.codice = console.ask_number(SERVICE_PROMPT);
    if (input.codice < 1 || input.codice > SERVICE_COUNT) {
        console.write(BAD_SERVICE_TEXT);
        return;
    }
    console.ask_word(SURNAME_PROMPT, input.cognome);
    enqueue_charge_request(state.request_queue, input);
}

}  // namespace

UnitchargeState::~UnitchargeState() {
    common::delete_queued(request_queue);
    for (SubscriberEntry*& root : service_trees) {
        common::delete_tree(root);
        root = nullptr;
    }
}

void charge_queued_requests(UnitchargeState& state) {
    while (ChargeRequest* request = state.request_queue.take()) {
        const int service = request->codice - 1;
        add_units(state.service_trees[service], request->cognome, state.service_units[service]);
        delete request;
    }
}

void print_trees(common::Console& console, const UnitchargeState& state) {
    for (int k = 1; k <= SERVICE_COUNT; ++k) {
        const SubscriberEntry* root = state.service_trees[k - 1];
        if (root == nullptr) {
            console.print("\nERRORE  ALBERO %d  VUOTO\n", k);
        } else {
            console.print("\nAlbero numero %d :\n", k);
            print_subscribers(console, root);
        }
    }
}

void run_unitcharge(common::Console& console) {
    UnitchargeState state;
    ChargeRequest input;  // filled by choice 1, copied by enqueue_charge_request
    common::until_end_of_input([&] {
        common::run_menu(console, MENU, [&](std::int32_t choice) {
            switch (choice) {
                case 1:
                    queue_request(console, state, input);
                    break;
                case 2:
                    charge_queued_requests(state);
                    break;
                case 3:
                    print_trees(console, state);
                    break;
            }
        });
    });
}

}  // namespace unitcharge
