// Runs a real program of bin/ with its standard input and output on pipes,
// as a script or another program drives it.
#pragma once

#include <sys/types.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct PipeResult {
    std::string output;  // everything written on standard output
    std::string errors;  // everything written on standard error
    int exit_status;     // the exit code, or 128 + signal number
};

// Feeds `input` whole, closes the input and collects the output until exit.
PipeResult run_piped(const std::string& program, std::string_view input,
                     const std::vector<std::string>& arguments = {});

// A driver that waits for each prompt before it answers; nothing may hang.
class PipeDriver {
  public:
    explicit PipeDriver(const std::string& program);
    ~PipeDriver();
    PipeDriver(const PipeDriver&) = delete;
    PipeDriver& operator=(const PipeDriver&) = delete;

    // Reads until the output read so far ends with `expected`, or until
    // `timeout_ms` passes with nothing new; returns what this call read.
    std::string read_until(std::string_view expected, int timeout_ms = 5000);
    void send(std::string_view input);
    void close_input();
    // Reads the rest of the output and waits for the exit; returns the status.
    int finish(std::string* rest = nullptr);

  private:
    pid_t pid_ = -1;
    int to_program_ = -1;
    int from_program_ = -1;
    std::string seen_;
};

// One exchange with a program that waits for each prompt: the text the output
// must end with, and the answer sent once it does.
struct Step {
    std::string prompt;
    std::string answer;
};

// Runs `program` through `steps` with a PipeDriver: each prompt must show
// before the program waits (nothing may hang), then its answer goes in. After
// the last step the input is closed and the exit status must be 0.
void expect_steps(const std::string& program, std::span<const Step> steps);

}  // namespace test_support
