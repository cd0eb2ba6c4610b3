// Freed blocks held back, linked through their own first bytes: holding
// allocates nothing.
#include "held_frees.h"

#include <cstdlib>

namespace common {
namespace {

struct Held {
    Held* next;
};
static_assert(sizeof(Held) <= HELD_BLOCK_MIN);

bool holding = false;
Held* held = nullptr;

}  // namespace

void hold_frees(bool on) {
    holding = on;
}

void free_or_hold(void* block) noexcept {
    if (block == nullptr) return;
    if (!holding) return std::free(block);
    auto* const held_block = static_cast<Held*>(block);
    held_block->next = held;
    held = held_block;
}

void release_held_frees() {
    while (held != nullptr) {
        Held* const block = held;
        held = block->next;
        std::free(block);
    }
}

}  // namespace common
