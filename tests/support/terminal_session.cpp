// A program on a pseudo-terminal, for the tests of what changes at a terminal.
#include "terminal_session.h"

#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace test_support {

// Forks a child whose standard streams are a new pseudo-terminal, sets up that terminal and the
// environment in the child, then replaces it with the program. The parent types the whole input,
// reads until the terminal closes, and only then reaps the child for its status.
TerminalResult run_on_terminal(const std::string& program, std::string_view input,
                               const std::vector<std::string>& environment,
                               const std::vector<std::string>& arguments) {
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) throw std::runtime_error("forkpty failed");
    if (pid == 0) {
        termios settings{};
        tcgetattr(STDIN_FILENO, &settings);
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // Without output processing a newline stays one byte instead of becoming "\r\n".
        settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tcsetattr(STDIN_FILENO, TCSANOW, &settings);
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(name);
        for (const std::string& variable : environment) {
            const std::size_t equals = variable.find('=');
            // For "LANG=C" equals is 4, giving the name "LANG" and the value "C". This runs after
            // the clearing above, so an entry can bring back one of those three variables.
            setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    std::string typed(input);
    // In the terminal's line mode this key makes a read return 0 only when no typed text is
    // pending, hence the need for whole lines.
    typed += '\x04';  // the end-of-file key, at the start of a line
    for (std::size_t sent = 0; sent < typed.size();) {
        const ssize_t done = write(terminal, typed.data() + sent, typed.size() - sent);
        if (done < 0 && errno != EINTR) break;
        if (done > 0) sent += static_cast<std::size_t>(done);
    }
    TerminalResult result{"", -1};
    char buffer[4096];
    for (;;) {  // until the program's side closes (EIO)
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got > 0) {
            result.output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(terminal);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace test_support
