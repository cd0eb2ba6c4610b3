// The pollers' records: their lines in the output lists' prints.
#include "records.h"

#include "texts.h"

namespace queuepoll {

void print_list(common::Console& console, const PortRequest* first) {
    for (const PortRequest* r = first; r != nullptr; r = r->next) {
        console.print(PORT_LINE_FORMAT, r->priorita, r->porta_uscita, r->dati.c_str());
    }
}

void print_list(common::Console& console, const ProductEntry* first) {
    for (const ProductEntry* e = first; e != nullptr; e = e->next) {
        console.print(PRODUCT_LINE_FORMAT, e->codice, e->prodotto.c_str(), e->info.c_str());
    }
}

}  // namespace queuepoll
