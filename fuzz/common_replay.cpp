// A plain main for a fuzz target: runs every file named on the command line,
// and every file in every directory named there, once through the target's
// LLVMFuzzerTestOneInput, in name order. No libFuzzer is needed, so the test
// build replays the committed corpora (under the sanitizers in the asan build),
// and an input that once failed stays a regression test.
//
//     addrbook_fuzz_replay fuzz/corpus/addrbook_fuzz
//     addrbook_fuzz_replay --repeat 1000 session-01   # time the target on one input
//
// A check that fails aborts the process; the last "replaying" line names the
// input. Exit status 1 when an argument cannot be read or names no input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The files `path` names: itself, or the regular files directly in it, sorted.
bool collect(const fs::path& path, std::vector<fs::path>& inputs) {
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error)) {
        std::fprintf(stderr, "%s: neither a file nor a directory\n", path.c_str());
        return false;
    }
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
        if (entry.is_regular_file()) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return !error;
}

bool read_file(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    long repeat = 1;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--repeat" && i + 1 < argc) {
            repeat = std::max(1L, std::strtol(argv[++i], nullptr, 10));
        } else if (!collect(arg, inputs)) {
            return 1;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s [--repeat N] FILE_OR_DIRECTORY... (no input found)\n",
                     argv[0]);
        return 1;
    }
    std::size_t total_bytes = 0;
    const std::clock_t start = std::clock();
    for (const fs::path& path : inputs) {
        std::string bytes;
        if (!read_file(path, bytes)) {
            std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
            return 1;
        }
        std::printf("replaying %s (%zu bytes)\n", path.c_str(), bytes.size());
        std::fflush(stdout);
        // An allocation of exactly the input's size, as libFuzzer gives it, so
        // that AddressSanitizer sees a read past its end.
        std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), data.get());
        for (long i = 0; i < repeat; ++i) LLVMFuzzerTestOneInput(data.get(), bytes.size());
        total_bytes += bytes.size();
    }
    // Processor time, which other processes on the machine disturb less than the clock's.
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const double runs = static_cast<double>(inputs.size()) * static_cast<double>(repeat);
    std::printf("%zu inputs, %zu bytes, %ld time(s) each: %.0f runs per processor second\n",
                inputs.size(), total_bytes, repeat, seconds > 0 ? runs / seconds : 0.0);
    return 0;
}
