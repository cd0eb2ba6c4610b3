// codepoll's output list by code: filing copies and printing.
#include "product_list.h"

#include "list.h"

namespace queuepoll {

// Copies the fields into a separate entry, which stays valid after the request is gone;
// provenienza is dropped.
void insert_by_code(ProductEntry*& head, const ProductRequest& request) {
    ProductEntry* entry = new ProductEntry;
    entry->codice = request.codice;
    entry->prodotto = request.prodotto;
    entry->info = request.info;
    // The strict comparison passes over equal codes: filing 5 into 2, 5, 9 lands before 9.
    common::link_in_order(
        head, entry, [&](const ProductEntry& existing) { return entry->codice < existing.codice; });
}

void print_list(common::Console& console, const ProductEntry* first) {
    for (const ProductEntry* e = first; e != nullptr; e = e->next) {
        console.print("\tCod=%d \tProd=%s \tInfo=%s  \n", e->codice, e->prodotto.c_str(),
                      e->info.c_str());
    }
}

}  // namespace queuepoll
