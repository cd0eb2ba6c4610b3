// The browser build's system calls: the program's input comes from the page,
// a line at a time, and its output, errors and pictures go to the page as the
// program writes them. The page hands the module an object `switchsim` with
// `read(room)`, a promise of at most `room` bytes (none at the end of input),
// and `write(fd, bytes)`; the program waits at each read, through Asyncify,
// while the page goes on.
#include <emscripten.h>

#include <cstdlib>
#include <new>

#include "console/system_io.h"

namespace {

// Room kept for what a program that has filled its memory still needs.
//
// At each wait Asyncify allocates a block for the waiting program's stack,
// and frees it when the wait ends: its room is kept from the start and handed
// over for each wait, so that the wait never finds the memory full.
//
// Throwing std::bad_alloc allocates the exception in the same memory, and
// this run-time library has no reserve for it: the new-handler frees some
// room first, then throws, and the program says it ran out of memory, as it
// does natively.
constexpr std::size_t WAIT_ROOM = 12 + SWITCHSIM_WAIT_STACK;  // Asyncify's header, the stack
constexpr std::size_t EXCEPTION_ROOM = 4096;

struct KeptRoom {
    void* wait = std::malloc(WAIT_ROOM);
    void* exception = std::malloc(EXCEPTION_ROOM);
    KeptRoom() { std::set_new_handler(out_of_memory); }
    [[noreturn]] static void out_of_memory();
};
KeptRoom kept;

void KeptRoom::out_of_memory() {
    std::free(kept.exception);
    kept.exception = nullptr;
    throw std::bad_alloc();
}

// clang-format off
EM_ASYNC_JS(int, page_read, (char* into, int room, void* wait_room), {
    // The kept room is given up here, as the wait begins, for the block
    // Asyncify allocates next: freed on the C++ side before this call, the
    // waiting program did not come back whole (emscripten 3.1.6).
    _free(wait_room);
    const bytes = await Module["switchsim"].read(room);
    HEAPU8.set(bytes, into);
    return bytes.length;
});

EM_JS(void, page_write, (int fd, const char* bytes, int count), {
    Module["switchsim"].write(fd, HEAPU8.slice(bytes, bytes + count));
});
// clang-format on

}  // namespace

namespace common {

ssize_t system_read(int /*fd*/, char* into, std::size_t room) {
    const int got = page_read(into, static_cast<int>(room), kept.wait);
    kept.wait = std::malloc(WAIT_ROOM);  // Asyncify's block is free again: taken back
    if (kept.wait == nullptr) KeptRoom::out_of_memory();
    return got;
}

ssize_t system_write(int fd, const char* bytes, std::size_t count) {
    page_write(fd, bytes, static_cast<int>(count));
    return static_cast<ssize_t>(count);
}

// A program waiting in the page has returned from main once already (that is
// how Asyncify waits), so its real end must be told by exit.
int system_exit(int status) {
    emscripten_force_exit(status);
    __builtin_unreachable();
}

}  // namespace common
