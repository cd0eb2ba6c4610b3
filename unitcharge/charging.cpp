// The subscriber trees of the unit charging program.
#include "charging.h"

#include "texts.h"
#include "tree.h"

namespace unitcharge {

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
        console.print(SUBSCRIBER_LINE_FORMAT, node.cognome.c_str(),
                      static_cast<long long>(node.scatti));
    });
}

}  // namespace unitcharge
