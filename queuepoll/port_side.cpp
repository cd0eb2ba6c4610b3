// portpoll's output lists by port: the fields of a request, filing by
// priority, the print of one list.
#include "port_side.h"

#include <optional>

namespace queuepoll {

void insert_by_priority(PortList& list, std::unique_ptr<PortRequest> request) {
    list.adopt(std::move(request));
}

void PortSide::ask_fields(common::Console& console, PortRequest& input) const {
    // Only ports 0 to 9 have a list; any other would file a request nowhere.
    input.porta_uscita = console.ask_number_in(PORT_PROMPT, PORT_NUMBERS);
    input.priorita = console.ask_number(PRIORITY_PROMPT);
    console.ask_word(DATA_PROMPT, input.dati);
}

void PortSide::show(common::Console& console) const {
    const std::optional<std::int32_t> port =
        console.try_ask_number_in(LIST_NUMBER_PROMPT, PORT_NUMBERS);
    if (!port) return;
    show_list(console, PORT_LIST_LEAD, output_lists[*port].head());
}

}  // namespace queuepoll
