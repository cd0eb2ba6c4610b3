// The browser build's system calls: the program's input comes from the page,
// a line at a time, and its output, errors and pictures go to the page as the
// program writes them. The page hands the module an object `switchsim` with
// `read(room)`, a promise of at most `room` bytes (none at the end of input),
// and `write(fd, bytes)`; the program waits at each read, through Asyncify,
// while the page goes on.
#include <emscripten.h>

#include "system_io.h"

namespace {

// clang-format off
EM_ASYNC_JS(int, page_read, (char* into, int room), {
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
    return page_read(into, static_cast<int>(room));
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
