// The selection stack: push, print from the top.
#include "selection_stack.h"

namespace procdispatch {

void push_on_stack(EntryStack& stack, const Request& request) {
    // The old top is read into the new entry's `next` before `head` is overwritten: pushing 4,
    // then 9 gives 9, 4, null.
    stack.head = new StackEntry{request.selezione, request.dati, stack.head};
}

void print_stack(common::Console& console, const StackEntry* entry) {
    for (const StackEntry* e = entry; e != nullptr; e = e->next) {
        console.print(STACK_LINE_FORMAT, e->selezione, e->dati->c_str());
    }
}

void show_stack(common::Console& console, const EntryStack& stack) {
    // Returning here keeps the header from appearing above an empty stack, for which print_stack
    // would print nothing.
    if (stack.empty()) {
        console.write(STACK_EMPTY_TEXT);
        return;
    }
    console.write(STACK_HEADER);
    print_stack(console, stack.head);
}

}  // namespace procdispatch
