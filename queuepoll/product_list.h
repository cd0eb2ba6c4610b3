// codepoll's records and output side: the product request, and the one
// output list of smaller entries copied from it, in ascending order of code.
#pragma once

#include <cstdint>

#include "console.h"
#include "text.h"

namespace queuepoll {

struct ProductRequest {
    std::int32_t codice = 0;  // the output list's order key
    common::Text<255> info;
    common::Text<40> prodotto;
    common::Text<21> provenienza;  // kept while queued only, never printed
    ProductRequest* next = nullptr;
};

// What the output list keeps of a request: everything but its origin.
struct ProductEntry {
    std::int32_t codice = 0;
    common::Text<255> info;
    common::Text<40> prodotto;
    ProductEntry* next = nullptr;
};

// Makes an entry from `request` and links it in before the first entry of
// strictly greater code, so equal codes stay in filing order. The request
// itself is left to the caller.
void insert_by_code(ProductEntry*& head, const ProductRequest& request);

// One line per entry from `first` to the end; nothing for an empty list.
void print_list(common::Console& console, const ProductEntry* first);

}  // namespace queuepoll
