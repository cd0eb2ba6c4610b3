// Frees held back while a watch marks what each step changed.
//
// A picture tells a record it has seen before by its address, so a record
// freed and a new one made at the same address before the next picture would
// pass for the old one, and whether that happens is the C library's choice:
// the marks of one session would differ from one allocator to another (the
// browser build's, glibc's). While holding, every block the program frees is
// kept, unfreed, until the next picture has been compared with the one before:
// an address in two pictures in a row is then one record.
//
// The programs' operator delete (program_start.cpp) holds a block while holding_frees; their
// operator new gives every block room for the link that holds it.
#pragma once

#include <cstddef>

namespace common {

// The least size of a block that may be held.
inline constexpr std::size_t HELD_BLOCK_MIN = sizeof(void*);

// Whether freed blocks are held now; only hold_frees changes it.
extern bool holding_frees;

// Starts (or stops) holding the blocks that the program frees.
void hold_frees(bool on);
// Holds `block` (from operator new, of HELD_BLOCK_MIN bytes or more) until the release.
void hold(void* block) noexcept;
// Frees every block held so far.
void release_held_frees();

}  // namespace common
