// Frames, the address table's search tree and their prints.
#include "bridge.h"

#include "tree.h"

namespace learnbridge {

void enqueue_frame(FrameQueue& queue, const common::Text<8>& source,
                   const common::Text<8>& destination, const common::Text<256>& info) {
    BridgeFrame* frame = new BridgeFrame;
    frame->source = source;
    frame->destination = destination;
    frame->info = info;
    queue.append(frame);
}

void learn_address(AddressEntry*& table, const common::Text<8>& address, std::int32_t value) {
    AddressEntry** link = common::find_link(
        &table, [&](const AddressEntry& entry) { return compare(address, entry.utente); });
    if (*link != nullptr) return;  // first seen wins: an entry is never changed
    AddressEntry* entry = new AddressEntry;
    entry->utente = address;
    entry->porta_associata = value;
    *link = entry;
}

std::int32_t lookup_port(const AddressEntry* table, const BridgeFrame& frame) {
    const AddressEntry* entry = common::find_node(
        table, [&](const AddressEntry& e) { return compare(frame.destination, e.utente); });
    return entry != nullptr ? entry->porta_associata : 0;
}

void show_address_table(common::Console& console, const AddressEntry* table) {
    common::walk_ascending(table, [&](const AddressEntry& entry) {
        console.print("\tUtente=%s \tPorta associata =%d \n", entry.utente.c_str(),
                      entry.porta_associata - 1);
    });
}

void show_frames(common::Console& console, const BridgeFrame* first) {
    for (const BridgeFrame* frame = first; frame != nullptr; frame = frame->next) {
        console.print("\tSource=%s \tDestination=%s \tInfo=%s\n", frame->source.c_str(),
                      frame->destination.c_str(), frame->info.c_str());
    }
}

}  // namespace learnbridge
