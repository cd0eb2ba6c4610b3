// The system calls of the console and the entry: read, write, whether a
// stream is a terminal, the pictures file's creation, and where the echo of a
// typed token goes. Natively they are the system's own; the browser build
// (web/page_io.cpp) hands the bytes to the page and waits there for a line.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <ctime>
#include <string_view>

namespace common {

#if defined(__EMSCRIPTEN__)

// Waits for the page's next input; 0 at the end of input.
ssize_t system_read(int fd, char* into, std::size_t room);
// Hands the bytes to the page: the dialogue, the errors or the pictures, by `fd`.
ssize_t system_write(int fd, const char* bytes, std::size_t count);
// The page has no pipes whose reader could go away.
inline ssize_t system_write_unsignalled(int fd, const char* bytes, std::size_t count) {
    return system_write(fd, bytes, count);
}
// The page is a UTF-8 terminal, both ways.
inline int system_isatty(int /*fd*/) {
    return 1;
}
// What the page reads is lines of its text field, which a key such as an
// arrow moves about in and never adds an escape sequence to.
inline constexpr bool TERMINAL_KEYS_IN_INPUT = false;
// The pictures go to the page as a stream of their own, whatever the name.
inline constexpr int PICTURES_FD = 3;
inline int system_create(const char* /*path*/) {
    return PICTURES_FD;
}
inline bool system_same_file(const char* /*path*/, int /*fd*/) {
    return false;
}
inline int system_close(int /*fd*/) {
    return 0;
}
// The page marks the tokens a user typed apart from what the program wrote:
// their echo leaves on a descriptor of its own, in order with the dialogue.
inline constexpr int ECHO_APART_FD = 4;
// Tells the page the exit status: the run ends here, whatever still waits.
[[noreturn]] int system_exit(int status);

#else

inline ssize_t system_read(int fd, char* into, std::size_t room) {
    return ::read(fd, into, room);
}
inline ssize_t system_write(int fd, const char* bytes, std::size_t count) {
    return ::write(fd, bytes, count);
}
// As system_write, but a pipe whose reader went away fails the write with
// EPIPE instead of ending the program with SIGPIPE: for the pictures, which
// stop there while the dialogue goes on.
inline ssize_t system_write_unsignalled(int fd, const char* bytes, std::size_t count) {
    sigset_t pipe_signal;
    sigset_t before;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe_signal, &before);
    sigset_t pending;
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    const ssize_t done = ::write(fd, bytes, count);
    const int error = errno;
    if (done < 0 && error == EPIPE && !was_pending) {
        const timespec now{};
        while (sigtimedwait(&pipe_signal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return done;
}
inline int system_isatty(int fd) {
    return ::isatty(fd);
}
// A terminal hands on what a key sends: an arrow typed at a prompt arrives
// as an escape sequence among the letters.
inline constexpr bool TERMINAL_KEYS_IN_INPUT = true;
// Opens `path` for writing, emptied first.
inline int system_create(const char* path) {
    return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}
inline int system_close(int fd) {
    return ::close(fd);
}
// Whether `path` names the file or pipe that `fd` writes to already. A device
// (a terminal, /dev/null) may well be both.
inline bool system_same_file(const char* path, int fd) {
    struct stat named {};
    struct stat open {};
    return ::stat(path, &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino && !S_ISCHR(named.st_mode);
}
// Natively the echo is part of the dialogue's bytes.
inline constexpr int ECHO_APART_FD = -1;
// main returns the status.
inline int system_exit(int status) {
    return status;
}

#endif

// Writes all of `bytes` to `fd`; the error number of a write that failed, or
// 0. A pipe whose reader went away fails it as EPIPE, not by SIGPIPE: for the
// pictures and the tape, which stop there while the dialogue goes on.
inline int system_write_all_unsignalled(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = system_write_unsignalled(fd, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return 0;
}

}  // namespace common
