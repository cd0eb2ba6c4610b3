// The ordered doubly linked list: insertion at its place, print.
#include "ordered_list.h"

#include "texts.h"

namespace procdispatch {

void insert_in_list(OrderedList& list, const Request& request) {
    ListEntry*& list_head = list.head;
    ListEntry* entry = new ListEntry{request.selezione, request.dati, nullptr, nullptr};
    if (list_head == nullptr) {
        list_head = entry;
        return;
    }
    ListEntry* q = list_head;
    while (!(entry->selezione < q->selezione)) {
        if (q->next == nullptr) {  // no greater key anywhere: append after the last
            entry->prev = q;
            q->next = entry;
            return;
        }
        q = q->next;
    }
    entry->next = q;  // q is the first entry with a greater key
    entry->prev = q->prev;
    if (q->prev != nullptr) {
        q->prev->next = entry;
    } else {
        list_head = entry;
    }
    q->prev = entry;
}

void print_list(common::Console& console, const ListEntry* first) {
    for (const ListEntry* e = first; e != nullptr; e = e->next) {
        console.print(LIST_LINE_FORMAT, e->selezione, e->dati->c_str());
    }
}

void show_list(common::Console& console, const OrderedList& list) {
    if (list.empty()) {
        console.write(LIST_EMPTY_TEXT);
        return;
    }
    console.write(LIST_HEADER);
    print_list(console, list.head);
}

}  // namespace procdispatch
