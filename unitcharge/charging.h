// The unit charging records and structures: the queue of charging requests
// and the per-service search trees of subscribers with their units, with the
// operations and the print on them.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "structures/queue.h"
#include "structures/text.h"
#include "structures/tree.h"

namespace unitcharge {

constexpr int SERVICE_COUNT = 4;
constexpr common::Range SERVICE_CODES{1, SERVICE_COUNT};

using Surname = common::Text<20>;

// One request waiting to be charged; `codice` is one of SERVICE_CODES.
struct ChargeRequest {
    std::int32_t codice = 0;
    Surname cognome;
    ChargeRequest* next = nullptr;
};

// One subscriber in one service's tree, keyed by surname.
struct SubscriberEntry {
    // Wider than the units added to it, so a total that keeps growing for a
    // whole run can never wrap round to a negative figure.
    std::int64_t scatti = 0;
    Surname cognome;
    SubscriberEntry* left = nullptr;
    SubscriberEntry* right = nullptr;
};

using ChargeQueue = common::OwningQueue<ChargeRequest>;
// A service's tree owns its entries; its index finds a surname without descending.
using SubscriberTree = common::IndexedTree<SubscriberEntry, &SubscriberEntry::cognome>;

// Adds `units` to the total of `surname` in `tree`, making the surname's node
// (with `units` as its total) when it is absent. The tree is never
// rebalanced: its shape follows the order of first arrival.
void add_units(SubscriberTree& tree, const Surname& surname, std::int32_t units);

// One line per subscriber, in ascending surname order; nothing for an empty tree.
void print_subscribers(common::Console& console, const SubscriberEntry* root);

}  // namespace unitcharge
