// The selection stack: the push, the print from the top.
#include "stack_side.h"

namespace procdispatch {

void StackSide::note(const Request& request) {
    stack.push(std::make_unique<StackEntry>(StackEntry{request.selezione, request.dati, nullptr}));
}

void StackSide::show(common::Console& console) const {
    show_entries(console, stack.head(), STACK_HEADER, STACK_EMPTY_TEXT);
}

}  // namespace procdispatch
