// The pollers' records: portpoll's port request, which waits in an input
// queue and is then linked into the output list of its port; codepoll's
// product request, which waits in an input queue, and the smaller entry its
// output list keeps of it. Each carries its own `next` link.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "structures/text.h"
#include "texts.h"

namespace queuepoll {

// `next` sits beside the key: a walk or a look at a neighbour touches one
// cache line of a record, not two.
struct PortRequest {
    std::int32_t porta_uscita = 0;  // the output list that receives it, 0 to 9
    std::int32_t priorita = 0;      // the output list's order key
    PortRequest* next = nullptr;    // in its input queue, then in its output list
    common::Text<256> dati;
};

struct ProductRequest {
    std::int32_t codice = 0;  // the output list's order key
    ProductRequest* next = nullptr;
    common::Text<255> info;
    common::Text<40> prodotto;
    common::Text<21> provenienza;  // kept while queued only, never printed
};

// What the output list keeps of a request: everything but its origin.
struct ProductEntry {
    std::int32_t codice = 0;
    ProductEntry* next = nullptr;
    common::Text<255> info;
    common::Text<40> prodotto;
};

// One line per record from `first` to the end; nothing for an empty list.
void print_list(common::Console& console, const PortRequest* first);
void print_list(common::Console& console, const ProductEntry* first);

// Choice 1's print of an output list, alike in both pollers: `header`, then
// one line per record from `first` to the end; or the text of an empty list.
template <class Record>
void show_list(common::Console& console, std::string_view header, const Record* first) {
    if (first == nullptr) {
        console.write(EMPTY_LIST_TEXT);
        return;
    }
    console.write(header);
    print_list(console, first);
}

}  // namespace queuepoll
