// portpoll's side: ten output lists, one per output port, each kept in
// ascending order of priority.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "console/console.h"
#include "picture/picture.h"
#include "program.h"
#include "records.h"
#include "structures/indexed_list.h"
#include "texts.h"

namespace queuepoll {

constexpr int PORT_COUNT = 10;  // output ports, and lists, 0 to 9
constexpr common::Range PORT_NUMBERS{0, PORT_COUNT - 1};

// The order of a port's list: by priority, as integers.
struct ByPriority {
    using Key = std::int32_t;
    static Key key(const PortRequest& request) { return request.priorita; }
    static bool less(Key a, Key b) { return a < b; }
};

// One port's list; it owns the requests filed into it.
using PortList = common::IndexedList<PortRequest, ByPriority>;
// One list per port, empty while the port has received nothing.
using OutputLists = std::array<PortList, PORT_COUNT>;

// Links `request` in before the first record of strictly greater priority,
// so equal priorities stay in filing order; O(log n). The list owns it from
// then on.
void insert_by_priority(PortList& list, std::unique_ptr<PortRequest> request);

// portpoll's side of the poller (a PollSide): ten input queues of port
// requests, polled into the ten output lists it holds.
struct PortSide {
    using Request = PortRequest;
    static constexpr int QUEUE_COUNT = 10;
    static constexpr common::MenuTexts PROGRAM_TEXTS{MENU};

    OutputLists output_lists;

    // Choice 2: the fields of a request, after its queue number.
    void ask_fields(common::Console& console, PortRequest& input) const;
    // Links a polled request into the list of its port, which owns it from then on.
    void adopt(std::unique_ptr<PortRequest> request) {
        PortList& list = output_lists[request->porta_uscita];
        insert_by_priority(list, std::move(request));
    }
    // Choice 1: asks for a list number and prints that list.
    void show(common::Console& console) const;

    // For the pictures: a waiting request's fields, and the ten output lists.
    static void request_fields(common::RecordFields& fields, const PortRequest& request) {
        fields.number("Priorita'", request.priorita)
            .number("Porta di uscita", request.porta_uscita)
            .text("Dati", request.dati);
    }
    void draw(common::Picture& picture) const {
        for (int port = 0; port < PORT_COUNT; ++port) {
            picture.list("output_lists", port, output_lists[port].head(),
                         [](common::RecordFields& fields, const PortRequest& request) {
                             fields.number("Priorita'", request.priorita, common::SORT_KEY)
                                 .number("Porta di uscita", request.porta_uscita)
                                 .text("Dati", request.dati);
                         });
        }
    }
};

}  // namespace queuepoll
