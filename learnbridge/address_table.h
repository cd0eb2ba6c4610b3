// The address table: a search tree by address that learns on which port each
// source sits, and its print. An entry's fields are named as the table's
// listing names them.
#pragma once

#include <cstdint>
#include <optional>

#include "console/console.h"
#include "structures/text.h"
#include "structures/tree.h"

namespace learnbridge {

// One learned address.
struct AddressEntry {
    common::Text<8> utente;            // the address
    std::int32_t porta_associata = 0;  // the port, as encode_port stores it
    AddressEntry* left = nullptr;
    AddressEntry* right = nullptr;
};

// The table owns its entries; its index finds an address without descending.
using AddressTable = common::IndexedTree<AddressEntry, &AddressEntry::utente>;

// `porta_associata` holds the port plus one, so that 0 stands for a port not
// learned; these two are the only places that know it.
constexpr std::int32_t encode_port(int port) {
    return port + 1;
}
constexpr std::optional<int> decode_port(std::int32_t porta_associata) {
    if (porta_associata == 0) return std::nullopt;
    return porta_associata - 1;
}

// How a port prints: its number, or -1 for a port not learned.
constexpr int shown_port(std::optional<int> port) {
    return port.value_or(-1);
}

// Adds `address` on `port` when the table does not hold it yet; an address
// already learned keeps the port it was first learned on.
void learn_address(AddressTable& table, const common::Text<8>& address, int port);

// The port learned for `address`, or nothing when it was never learned.
std::optional<int> lookup_port(const AddressTable& table, const common::Text<8>& address);

// Every entry in ascending byte order of its address, with its port number;
// nothing for an empty table.
void show_address_table(common::Console& console, const AddressEntry* table);

}  // namespace learnbridge
