// Freed blocks held back, linked through their own first bytes: holding
// allocates nothing.
#include "held_frees.h"

#include <new>

namespace common {
namespace {

struct Held {
    Held* next;
};
static_assert(sizeof(Held) <= HELD_BLOCK_MIN);

Held* held = nullptr;

}  // namespace

bool holding_frees = false;

void hold_frees(bool on) {
    holding_frees = on;
}

void hold(void* block) noexcept {
    auto* const held_block = static_cast<Held*>(block);
    held_block->next = held;
    held = held_block;
}

void release_held_frees() {
    // Each block goes back the way it came, through operator delete, which
    // frees it now; a checker that watches new and delete (valgrind) sees
    // them paired.
    const bool holding = holding_frees;
    holding_frees = false;
    while (held != nullptr) {
        Held* const block = held;
        held = block->next;
        ::operator delete(block);
    }
    holding_frees = holding;
}

}  // namespace common
