// What a program has of its own before its first allocation: the C library's
// setting for freed memory, and operator new and delete. Linked into the
// programs alone (CMakeLists.txt), never into the common library: the tests and
// fuzz targets run on the C library's defaults (the fuzz targets' structure
// check has a heap log of its own).
#include <algorithm>
#include <cstddef>
#include <cstdlib>  // which C library this is (__GLIBC__)
#include <new>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "entry.h"
#include "picture/held_frees.h"

namespace {

// Lets the C library keep the memory that records give back, for the records
// that follow. By default it returns the free top of the heap to the system
// as soon as 128 KiB lie free there, and takes it back, page by page and zeroed,
// when a queue grows again: a program whose queues swing by thousands of
// records paid for that at every swing. Each record is still an allocation of
// its own, released where the program releases it, and the peak stays where the
// records put it. (Blocks of 128 KiB and more keep pages of their own, given
// back when freed.) Sanitizer builds replace the allocator, which ignores this.
//
// It runs as the program is loaded, before the run-time library's own first
// allocations: set later, in program_main, the same threshold measured 2 to 3%
// slower on msgsend's large session.
[[gnu::constructor]] void keep_freed_memory() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 256 << 20);  // free memory kept at the top of the heap
#endif
}

}  // namespace

// The programs' operator new and delete: the library's, malloc and free, but
// that a freed block may be held while a watch marks the steps
// (held_frees.h). Sanitizer builds keep their own, which find a use after
// free at once; a held block would hide it until its release. Never inlined,
// not even where the compiler sees them: a checker that puts its own in their
// place (valgrind) then sees every block come and go through its pair.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SWITCHSIM_SANITIZED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SWITCHSIM_SANITIZED
#endif

#if !defined(SWITCHSIM_SANITIZED)

[[gnu::noinline]] void* operator new(std::size_t size) {
    for (;;) {  // the new-handler, if any, until it frees enough or gives up
        if (void* block = std::malloc(std::max(size, common::HELD_BLOCK_MIN))) return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            common::note_memory_ran_out();
            throw std::bad_alloc();
        }
        handler();
    }
}

namespace {

void free_or_hold(void* block) noexcept {
    if (common::holding_frees && block != nullptr) [[unlikely]] {
        return common::hold(block);
    }
    std::free(block);
}

}  // namespace

[[gnu::noinline]] void operator delete(void* block) noexcept {
    free_or_hold(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
    free_or_hold(block);
}

#endif
