// procstack's side: the selection stack, which keeps an entry for every
// request taken from an even-numbered input queue, the most recently pushed
// on top. Only pushed and printed; it ends with the run.
#pragma once

#include "console/console.h"
#include "picture/picture.h"
#include "program.h"
#include "records.h"
#include "structures/list.h"
#include "texts.h"

namespace procdispatch {

// The stack owns its entries; its head is the top.
using EntryStack = common::OwningChain<StackEntry>;

// procstack's side of the dispatcher (a DispatchSide): its menu, and the
// stack of entries for the requests of even-numbered input queues, printed
// for choice 1.
struct StackSide {
    static constexpr common::MenuTexts PROGRAM_TEXTS{PROCSTACK_MENU};

    EntryStack stack;  // its entries refer to the texts in the pool

    // Notes a request the dispatch took from an even-numbered input queue:
    // puts a new entry with its key and text on top. O(1).
    void note(const Request& request);
    // Choice 1: the whole stack under its header, from the top down, in the
    // list's own lines; or the text of an empty stack.
    void show(common::Console& console) const;
    // The stack, for the pictures.
    void draw(common::Picture& picture) const {
        picture.list("stack_top", -1, stack.head(), key_text_fields<StackEntry>,
                     common::Shape::STACK);
    }
};

}  // namespace procdispatch
