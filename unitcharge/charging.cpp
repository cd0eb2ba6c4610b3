// The request queue and the subscriber trees of the unit charging program.
#include "charging.h"

#include "tree.h"

namespace unitcharge {

void enqueue_charge_request(ChargeQueue& queue, const ChargeRequest& entry) {
    ChargeRequest* copy = new ChargeRequest;
    copy->codice = entry.codice;
    copy->cognome = entry.cognome;
    queue.append(copy);
}

void add_units(SubscriberEntry*& link, const Surname& surname, std::int32_t units) {
    SubscriberEntry** place = common::find_link(
        &link, [&](const SubscriberEntry& node) { return compare(surname, node.cognome); });
    if (*place != nullptr) {
        (*place)->scatti += units;
        return;
    }
    SubscriberEntry* entry = new SubscriberEntry;
    entry->scatti = units;
    entry->cognome = surname;
    *place = entry;
}

void print_subscribers(common::Console& console, const SubscriberEntry* root) {
    common::walk_ascending(root, [&](const SubscriberEntry& node) {
        console.print("\t\til cognome e'  %s\til numero di scatti e'  %lld\n", node.cognome.c_str(),
                      static_cast<long long>(node.scatti));
    });
}

}  // namespace unitcharge
