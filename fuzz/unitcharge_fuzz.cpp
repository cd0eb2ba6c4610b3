// Feeds arbitrary bytes to a whole unitcharge dialogue in memory, and checks
// every printed tree: surnames strictly ascending in byte order, and every
// total a positive multiple of its service's units.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "unitcharge.h"

namespace {

constexpr std::string_view HEADER = "Albero numero ";
constexpr std::string_view EMPTY = "ERRORE  ALBERO ";
constexpr std::string_view NAME = "\t\til cognome e'  ";
constexpr std::string_view UNITS = "\til numero di scatti e'  ";
constexpr long long SERVICE_UNITS[] = {2, 4, 8, 5};

void check(bool holds) {
    if (!holds) std::abort();
}

void check_trees(std::string_view out) {
    int tree = 0;  // the tree whose lines follow; 0 outside any
    bool first = true;
    std::string previous;
    while (!out.empty()) {
        const std::size_t end = out.find('\n');
        const std::string_view line = out.substr(0, end);
        out.remove_prefix(end == std::string_view::npos ? out.size() : end + 1);
        if (line.starts_with(HEADER)) {
            tree = line[HEADER.size()] - '0';
            check(tree >= 1 && tree <= 4);
            first = true;
        } else if (line.starts_with(EMPTY)) {
            tree = 0;
        } else if (line.starts_with(NAME)) {
            check(tree != 0);
            const std::size_t split = line.find(UNITS, NAME.size());
            check(split != std::string_view::npos);
            const std::string surname(line.substr(NAME.size(), split - NAME.size()));
            check(surname.size() <= 19);
            check(first || previous < surname);  // std::string compares bytes unsigned
            const long long units =
                std::atoll(std::string(line.substr(split + UNITS.size())).c_str());
            check(units > 0 && units % SERVICE_UNITS[tree - 1] == 0);
            previous = surname;
            first = false;
        } else {
            tree = 0;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    common::Console console(std::string_view(reinterpret_cast<const char*>(data), size));
    common::TestClock clock(0);
    unitcharge::run_unitcharge(console, clock);
    check_trees(console.output());
    return 0;
}
