// codepoll's output list by code: filing copies and printing.
#include "product_list.h"

namespace queuepoll {

void insert_by_code(ProductEntry*& head, const ProductRequest& request) {
    ProductEntry* entry = new ProductEntry;
    entry->codice = request.codice;
    entry->prodotto = request.prodotto;
    entry->info = request.info;
    ProductEntry** link = &head;  // the link the entry will take the place of
    while (*link != nullptr && entry->codice >= (*link)->codice) link = &(*link)->next;
    entry->next = *link;
    *link = entry;
}

void print_list(common::Console& console, const ProductEntry* first) {
    for (const ProductEntry* e = first; e != nullptr; e = e->next) {
        console.print("\tCod=%d \tProd=%s \tInfo=%s  \n", e->codice, e->prodotto.c_str(),
                      e->info.c_str());
    }
}

}  // namespace queuepoll
