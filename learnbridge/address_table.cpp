// The address table's search tree and its print.
#include "address_table.h"

#include "texts.h"
#include "tree.h"

namespace learnbridge {

void learn_address(AddressEntry*& table, const common::Text<8>& address, int port) {
    AddressEntry** link = common::find_link(
        &table, [&](const AddressEntry& entry) { return compare(address, entry.utente); });
    if (*link != nullptr) return;  // first seen wins: an entry is never changed
    AddressEntry* entry = new AddressEntry;
    entry->utente = address;
    entry->porta_associata = encode_port(port);
    *link = entry;
}

std::optional<int> lookup_port(const AddressEntry* table, const common::Text<8>& address) {
    const AddressEntry* entry =
        common::find_node(table, [&](const AddressEntry& e) { return compare(address, e.utente); });
    if (entry == nullptr) return std::nullopt;
    return decode_port(entry->porta_associata);
}

void show_address_table(common::Console& console, const AddressEntry* table) {
    common::walk_ascending(table, [&](const AddressEntry& entry) {
        console.print(ADDRESS_LINE_FORMAT, entry.utente.c_str(),
                      shown_port(decode_port(entry.porta_associata)));
    });
}

}  // namespace learnbridge
