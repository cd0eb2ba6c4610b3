// The routing table dialogue, the message queues and their prints.
#include "routing.h"

namespace msgsend {

void enter_routing_table(common::Console& console, RoutingTable& table) {
    for (int k = 0; k < ROW_COUNT; ++k) {
        RouteRow& row = table[k];
        console.ask_word([&] { console.print("\ninserisci sorgente %d :\n", k); }, row.sorgente);
        row.conteggio = 0;
        for (int j = 0; j < QUEUE_COUNT; ++j) {
            console.ask_word([&] { console.print("inserisci destinazione: %d ", j); },
                             row.destinazioni[j]);
        }
    }
}

void show_routing_table(common::Console& console, const RoutingTable& table) {
    for (int k = 0; k < ROW_COUNT; ++k) {
        const RouteRow& row = table[k];
        console.print("\n sorgente %d: %s", k, row.sorgente.c_str());
        console.print("\t conteggio : %lld\n", static_cast<long long>(row.conteggio));
        console.write(" destinazioni: ");
        for (int j = 0; j < QUEUE_COUNT; ++j) {
            console.print("\t%d-%s ", j, row.destinazioni[j].c_str());
        }
    }
}

void enqueue_message(MessageQueue& queue, const Word& sorgente, const Word& destinazione,
                     const common::Text<256>& info) {
    Message* message = new Message;
    message->sorgente = sorgente;
    message->destinazione = destinazione;
    message->info = info;
    queue.append(message);
}

std::optional<int> find_route_row(const RoutingTable& table, const Message& message) {
    for (int k = 0; k < ROW_COUNT; ++k) {
        if (table[k].sorgente == message.sorgente) return k;
    }
    return std::nullopt;
}

void show_messages(common::Console& console, const Message* first) {
    for (const Message* m = first; m != nullptr; m = m->next) {
        console.print("\tSorgente=%s \tDestinazione=%s \tInfo=%s\n", m->sorgente.c_str(),
                      m->destinazione.c_str(), m->info.c_str());
    }
}

void show_sent_message(common::Console& console, const Message& message) {
    console.print("\nsorgente : %s\n", message.sorgente.c_str());
    console.print("destinazione : %s\n", message.destinazione.c_str());
    console.print("info : %s\n", message.info.c_str());
}

}  // namespace msgsend
