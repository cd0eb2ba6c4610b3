// The address table's search tree and its print.
#include "address_table.h"

#include <memory>

#include "structures/tree.h"
#include "texts.h"

namespace learnbridge {

void learn_address(AddressTable& table, const common::Text<8>& address, int port) {
    // First seen wins: an entry is never changed.
    table.find_or_adopt(address, [&] {
        auto entry = std::make_unique<AddressEntry>();
        // The table is keyed on this field, so it must be set before the entry is handed over.
        entry->utente = address;
        // Port 0 is stored as 1, which keeps it apart from the field's default 0.
        entry->porta_associata = encode_port(port);
        return entry;
    });
}

std::optional<int> lookup_port(const AddressTable& table, const common::Text<8>& address) {
    const AddressEntry* entry = table.find(address);
    if (entry == nullptr) return std::nullopt;
    // An entry that stores 0 gives nothing too, just as an absent address does.
    return decode_port(entry->porta_associata);
}

void show_address_table(common::Console& console, const AddressEntry* table) {
    common::walk_ascending(table, [&](const AddressEntry& entry) {
        // A stored 4 prints as 3, a stored 0 as -1.
        console.print(ADDRESS_LINE_FORMAT, entry.utente.c_str(),
                      shown_port(decode_port(entry.porta_associata)));
    });
}

}  // namespace learnbridge
