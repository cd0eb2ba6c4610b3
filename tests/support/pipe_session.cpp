// Spawning a program on pipes for the tests that run the real executables.
#include "pipe_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace test_support {
namespace {

// Starts a program as a child process with pipes on its standard streams and talks to it in two
// ways. run_piped sends the input and collects both outputs in one poll loop; PipeDriver holds the
// pipes open between calls, so that a test can wait for a prompt, answer it and go on. Both start
// in spawn, which hands back the parent's ends of the pipes, and both reap the child through
// wait_status. A descriptor of -1 stands for a closed or absent pipe.
struct Child {
    pid_t pid;
    int in, out, err;
};

Child spawn(const std::string& program, bool with_stderr,
            const std::vector<std::string>& arguments = {}) {
    int in[2], out[2], err[2] = {-1, -1};
    if (pipe(in) != 0 || pipe(out) != 0 || (with_stderr && pipe(err) != 0)) {
        throw std::runtime_error("pipe failed");
    }
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (with_stderr) dup2(err[1], 2);
        // The child must drop its copy of its own input's write end, or it would never see the end
        // of input. The test on 2 also passes over the -1 pair when standard error is not piped.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            if (fd > 2) close(fd);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached when execv fails; _exit leaves without running the test process's exit handlers
        // in the child.
        _exit(127);
    }
    // With the parent's copies of the child's ends closed, a read reports end of file once the
    // program's side is gone.
    close(in[0]);
    close(out[1]);
    if (with_stderr) close(err[1]);
    // Holds for the whole test process: writing to a program that has exited then fails with EPIPE
    // instead of killing the tests.
    signal(SIGPIPE, SIG_IGN);
    return {pid, in[1], out[0], err[0]};
}

int wait_status(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A program killed by SIGKILL (9) gives 137, as a shell reports it.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

PipeResult run_piped(const std::string& program, std::string_view input,
                     const std::vector<std::string>& arguments) {
    Child child = spawn(program, true, arguments);
    PipeResult result{"", "", -1};
    std::size_t sent = 0;
    int to = child.in;
    if (input.empty()) {
        close(to);
        to = -1;
    }
    int out = child.out, err = child.err;
    char buffer[1 << 16];
    while (out >= 0 || err >= 0) {
        pollfd fds[3];
        int count = 0;
        if (to >= 0) fds[count++] = {to, POLLOUT, 0};
        if (out >= 0) fds[count++] = {out, POLLIN, 0};
        if (err >= 0) fds[count++] = {err, POLLIN, 0};
        // Thirty seconds with no pipe ready end the collection; what arrived until then is kept.
        if (poll(fds, count, 30000) <= 0) break;
        for (int i = 0; i < count; ++i) {
            // A hang-up sets revents too, without POLLIN being asked for; the read below then
            // returns 0 and closes the pipe.
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == to) {
                ssize_t done = write(to, input.data() + sent, input.size() - sent);
                if (done > 0) sent += static_cast<std::size_t>(done);
                // A failed write means the program takes no more input; its output is still
                // collected.
                if (done < 0 || sent == input.size()) {
                    close(to);
                    to = -1;
                }
            } else {
                ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
                std::string& sink = fds[i].fd == out ? result.output : result.errors;
                if (got > 0) {
                    sink.append(buffer, static_cast<std::size_t>(got));
                } else {
                    close(fds[i].fd);
                    (fds[i].fd == out ? out : err) = -1;
                }
            }
        }
    }
    // The program may close its outputs before taking all the input, so this end can still be open
    // here.
    if (to >= 0) close(to);
    if (out >= 0) close(out);
    if (err >= 0) close(err);
    result.exit_status = wait_status(child.pid);
    return result;
}

PipeDriver::PipeDriver(const std::string& program) {
    Child child = spawn(program, false);
    pid_ = child.pid;
    to_program_ = child.in;
    from_program_ = child.out;
}

PipeDriver::~PipeDriver() {
    close_input();
    if (from_program_ >= 0) close(from_program_);
    // Only a child that finish has not reaped is killed; the wait after the kill leaves no zombie.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        wait_status(pid_);
    }
}

std::string PipeDriver::read_until(std::string_view expected, int timeout_ms) {
    std::string got;
    char buffer[4096];
    // The match is on everything seen since the start, not on this call's share: if the text
    // already stands at the end, nothing is read and the result is empty.
    while (!(seen_.size() >= expected.size() &&
             seen_.compare(seen_.size() - expected.size(), expected.size(), expected) == 0)) {
        pollfd fd{from_program_, POLLIN, 0};
        // The timeout starts again with each chunk, so a slow program that keeps writing is not
        // cut off.
        if (poll(&fd, 1, timeout_ms) <= 0) break;
        ssize_t count = read(from_program_, buffer, sizeof buffer);
        if (count <= 0) break;
        got.append(buffer, static_cast<std::size_t>(count));
        seen_.append(buffer, static_cast<std::size_t>(count));
    }
    return got;
}

void PipeDriver::send(std::string_view input) {
    while (!input.empty()) {
        ssize_t done = write(to_program_, input.data(), input.size());
        // A failed write drops the rest without a report; the next read shows what the program
        // did.
        if (done <= 0) return;
        input.remove_prefix(static_cast<std::size_t>(done));
    }
}

void PipeDriver::close_input() {
    if (to_program_ >= 0) close(to_program_);
    // The -1 makes a second call harmless: expect_steps, finish and the destructor may each close
    // the input in turn.
    to_program_ = -1;
}

int PipeDriver::finish(std::string* rest) {
    // Closed first, since a program still waiting for input would otherwise not end.
    close_input();
    std::string tail;
    char buffer[4096];
    for (;;) {
        pollfd fd{from_program_, POLLIN, 0};
        if (poll(&fd, 1, 10000) <= 0) break;
        ssize_t count = read(from_program_, buffer, sizeof buffer);
        if (count <= 0) break;
        tail.append(buffer, static_cast<std::size_t>(count));
    }
    if (rest) *rest = tail;
    close(from_program_);
    from_program_ = -1;
    int status = wait_status(pid_);
    // Once reaped, the number may belong to another process; -1 keeps the destructor from killing
    // it.
    pid_ = -1;
    return status;
}

void expect_steps(const std::string& program, std::span<const Step> steps) {
    PipeDriver driver(program);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string got = driver.read_until(steps[i].prompt);
        // A failure returns from here, and the driver's destructor then kills the waiting program.
        ASSERT_TRUE(got.ends_with(steps[i].prompt))
            << "step " << i << " waits for: " << steps[i].prompt << "\ngot: " << got;
        driver.send(steps[i].answer);
    }
    driver.close_input();
    EXPECT_EQ(driver.finish(), 0);
}

}  // namespace test_support
