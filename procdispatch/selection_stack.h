// procstack's selection stack: the requests taken from even-numbered input
// queues, every one of them, the most recently pushed on top. Only pushed and
// printed; it ends with the run.
#pragma once

#include <cstdint>

#include "console.h"
#include "list.h"
#include "picture.h"
#include "program.h"
#include "requests.h"
#include "texts.h"

namespace procdispatch {

struct StackEntry {
    std::int32_t selezione = 0;
    const DataText* dati = nullptr;  // the request's text, in the text pool
    StackEntry* next = nullptr;      // the entry below; null on the bottom one
};

// The stack owns its entries; its head is the top.
using EntryStack = common::OwningChain<StackEntry>;

// Puts a new entry with `request`'s key and text on top. O(1).
void push_on_stack(EntryStack& stack, const Request& request);

// One line per entry, from `entry` along `next` down to the bottom.
void print_stack(common::Console& console, const StackEntry* entry);

// Choice 1 of procstack: the whole stack under its header, or the text of an empty stack.
void show_stack(common::Console& console, const EntryStack& stack);

// procstack's side of the dispatcher (a DispatchSide): its menu, and the
// stack of entries for the requests of even-numbered input queues, printed
// for choice 1.
struct StackSide {
    static constexpr common::MenuTexts PROGRAM_TEXTS{PROCSTACK_MENU};

    EntryStack stack;  // its entries refer to the texts in the pool

    // Notes a request the dispatch took from an even-numbered input queue.
    void note(const Request& request) { push_on_stack(stack, request); }
    // Choice 1.
    void show(common::Console& console) const { show_stack(console, stack); }
    // The stack, for the pictures.
    void draw(common::Picture& picture) const {
        picture.list(
            "stack_top", -1, stack.head,
            [](common::RecordFields& fields, const StackEntry& entry) {
                fields.number("Selezione", entry.selezione).text("Dati", *entry.dati);
            },
            common::Shape::STACK);
    }
};

}  // namespace procdispatch
