// The two pollers' own prompts, filing and choice 1, over the shared dialogue.
#include "queuepoll.h"

#include "poller.h"
#include "queue.h"

namespace queuepoll {

void PortSide::ask_fields(common::Console& console, PortRequest& input) {
    // Only ports 0 to 9 have a list; any other would file a request nowhere.
    input.porta_uscita = console.ask_number("inserisci porta_uscita:", [](std::int32_t port) {
        return port < 0 || port >= PORT_COUNT ? common::NOT_A_NUMBER_TEXT : std::string_view();
    });
    input.priorita = console.ask_number("inserisci priorita':");
    console.ask_word("inserisci dati:", input.dati);
}

void PortSide::file(Output& output, PortRequest* request) {
    insert_by_priority(output.output_lists[request->porta_uscita], request);
}

void PortSide::show_output(common::Console& console, const Output& output) {
    const std::int32_t port = console.ask_number("Inserisci numero lista out:\n");
    if (port < 0 || port >= PORT_COUNT) {
        console.write(BAD_NUMBER_TEXT);
        return;
    }
    const PortRequest* first = output.output_lists[port];
    if (first == nullptr) {
        console.write(EMPTY_LIST_TEXT);
        return;
    }
    console.write("n");  // the list's first line follows on the same line
    print_list(console, first);
}

void PortSide::delete_output(Output& output) {
    delete_output_lists(output.output_lists);
}

void ProductSide::ask_fields(common::Console& console, ProductRequest& input) {
    input.codice = console.ask_number("inserisci codice:");
    console.ask_word("inserisci prodotto:", input.prodotto);
    console.ask_word("inserisci info:", input.info);
    console.ask_word("inserisci provenienza:", input.provenienza);
}

void ProductSide::file(Output& output, ProductRequest* request) {
    insert_by_code(output.output_list, *request);
    delete request;  // the list keeps a copy; nothing refers to the request any more
}

void ProductSide::show_output(common::Console& console, const Output& output) {
    if (output.output_list == nullptr) {
        console.write(EMPTY_LIST_TEXT);
        return;
    }
    console.write("n:\n");
    print_list(console, output.output_list);
}

void ProductSide::delete_output(Output& output) {
    common::delete_chain(output.output_list);
    output.output_list = nullptr;
}

void run_portpoll(common::Console& console) {
    run_poller<PortSide>(console);
}

void run_codepoll(common::Console& console) {
    run_poller<ProductSide>(console);
}

}  // namespace queuepoll
