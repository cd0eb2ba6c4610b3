// The subscriber trees of the unit charging program.
#include "charging.h"

#include <memory>

#include "structures/tree.h"
#include "texts.h"

namespace unitcharge {

// Keeps running unit totals per surname in a search tree and prints them in surname order.
void add_units(SubscriberTree& tree, const Surname& surname, std::int32_t units) {
    auto [entry, made] = tree.find_or_adopt(surname, [&] {
        auto fresh = std::make_unique<SubscriberEntry>();
        fresh->scatti = units;
        fresh->cognome = surname;
        return fresh;
    });
    // A fresh node already starts at units, so adding here too would count the first request
    // twice: 8 for a request of 4.
    if (!made) entry->scatti += units;
}

void print_subscribers(common::Console& console, const SubscriberEntry* root) {
    common::walk_ascending(root, [&](const SubscriberEntry& node) {
        console.print(SUBSCRIBER_LINE_FORMAT, node.cognome.c_str(),
                      static_cast<long long>(node.scatti));
    });
}

}  // namespace unitcharge
