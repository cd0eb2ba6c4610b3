// portpoll's records and output side: the port request, and ten output lists,
// one per output port, each kept in ascending order of priority.
#pragma once

#include <cstdint>

#include "console.h"
#include "text.h"

namespace queuepoll {

constexpr int PORT_COUNT = 10;  // output ports, and lists, 0 to 9

struct PortRequest {
    std::int32_t porta_uscita = 0;  // the output list that receives it, 0 to 9
    std::int32_t priorita = 0;      // the output list's order key
    common::Text<256> dati;
    PortRequest* next = nullptr;  // in its input queue, then in its output list
};

// One list head per port, null while the port has received nothing.
using OutputLists = PortRequest* [PORT_COUNT];

// Links `request` in before the first record of strictly greater priority,
// so equal priorities stay in filing order. The list owns it from then on.
void insert_by_priority(PortRequest*& head, PortRequest* request);

// One line per request from `first` to the end; nothing for an empty list.
void print_list(common::Console& console, const PortRequest* first);

// Releases every request of every list and leaves them all empty.
void delete_output_lists(OutputLists& lists);

}  // namespace queuepoll
