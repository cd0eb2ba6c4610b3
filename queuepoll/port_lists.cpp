// portpoll's output lists by port: filing by priority and printing.
#include "port_lists.h"

#include "list.h"
#include "queue.h"

namespace queuepoll {

// Works on chains joined by each request's own `next`, so filing relinks the record itself; filing
// priority 3 into 1, 3, 5 lands before 5.
void insert_by_priority(PortRequest*& head, PortRequest* request) {
    common::link_in_order(head, request, [&](const PortRequest& existing) {
        return request->priorita < existing.priorita;
    });
}

void print_list(common::Console& console, const PortRequest* first) {
    for (const PortRequest* r = first; r != nullptr; r = r->next) {
        console.print("\tPriorita'=%d \tPorta di uscita =%d \tDati=%s  \n", r->priorita,
                      r->porta_uscita, r->dati.c_str());
    }
}

void delete_output_lists(OutputLists& lists) {
    for (PortRequest*& head : lists) {
        common::delete_chain(head);
        // A null head makes a later print see an empty list instead of freed records.
        head = nullptr;
    }
}

}  // namespace queuepoll
