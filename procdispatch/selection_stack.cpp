// The selection stack: push, print from the top, release.
#include "selection_stack.h"

#include "list.h"

namespace procdispatch {

void push_on_stack(StackEntry*& stack_top, const Request& request) {
    stack_top = new StackEntry{request.selezione, request.dati, stack_top};
}

void print_stack(common::Console& console, const StackEntry* entry) {
    for (const StackEntry* e = entry; e != nullptr; e = e->next) {
        console.print(STACK_LINE_FORMAT, e->selezione, e->dati->c_str());
    }
}

void show_stack(common::Console& console, const StackEntry* stack_top) {
    if (stack_top == nullptr) {
        console.write(STACK_EMPTY_TEXT);
        return;
    }
    console.write(STACK_HEADER);
    print_stack(console, stack_top);
}

SelectionStack::~SelectionStack() {
    common::delete_chain(stack_top);
}

}  // namespace procdispatch
