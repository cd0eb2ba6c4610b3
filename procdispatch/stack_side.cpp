// The selection stack: the print from the top.
#include "stack_side.h"

namespace procdispatch {

void StackSide::show(common::Console& console) const {
    if (stack.empty()) {
        console.write(STACK_EMPTY_TEXT);
        return;
    }
    console.write(STACK_HEADER);
    for (const StackEntry* e = stack.head; e != nullptr; e = e->next) {
        console.print(STACK_LINE_FORMAT, e->selezione, e->dati->c_str());
    }
}

}  // namespace procdispatch
