// The routing table dialogue, the route look-up and the prints of messages.
#include "routing.h"

#include "texts.h"

namespace msgsend {

// Fills and prints the routing table, finds the row that serves a message's source, and prints
// messages waiting or sent. The row index found by the search is what the sender uses to pick a
// destination and raise a count, so row order matters to both.
void enter_routing_table(common::Console& console, RoutingTable& table) {
    for (int k = 0; k < ROW_COUNT; ++k) {
        RouteRow& row = table[k];
        console.ask_word([&] { console.print(ROW_SOURCE_PROMPT_FORMAT, k); }, row.sorgente);
        row.conteggio = 0;
        for (int j = 0; j < QUEUE_COUNT; ++j) {
            console.ask_word([&] { console.print(ROW_DESTINATION_PROMPT_FORMAT, j); },
                             row.destinazioni[j]);
        }
    }
}

void show_routing_table(common::Console& console, const RoutingTable& table) {
    for (int k = 0; k < ROW_COUNT; ++k) {
        const RouteRow& row = table[k];
        console.print(ROW_SOURCE_FORMAT, k, row.sorgente.c_str());
        // The cast fits the %lld in ROW_COUNT_FORMAT, since std::int64_t is a plain long on some
        // platforms.
        console.print(ROW_COUNT_FORMAT, static_cast<long long>(row.conteggio));
        console.write(ROW_DESTINATIONS_HEADER);
        for (int j = 0; j < QUEUE_COUNT; ++j) {
            console.print(ROW_DESTINATION_FORMAT, j, row.destinazioni[j].c_str());
        }
    }
}

std::optional<int> find_route_row(const RoutingTable& table, const Message& message) {
    for (int k = 0; k < ROW_COUNT; ++k) {
        // The first match wins. The dialogue accepts the same source for both rows, and then row 1
        // is never reached and its count stays 0.
        if (table[k].sorgente == message.sorgente) return k;
    }
    return std::nullopt;
}

void show_messages(common::Console& console, const Message* first) {
    for (const Message* m = first; m != nullptr; m = m->next) {
        console.print(WAITING_MESSAGE_FORMAT, m->sorgente.c_str(), m->destinazione.c_str(),
                      m->info.c_str());
    }
}

void show_sent_message(common::Console& console, const Message& message) {
    console.print(SENT_SOURCE_FORMAT, message.sorgente.c_str());
    console.print(SENT_DESTINATION_FORMAT, message.destinazione.c_str());
    console.print(SENT_INFO_FORMAT, message.info.c_str());
}

}  // namespace msgsend
