// Feeds arbitrary bytes to a whole unitcharge dialogue in memory, and checks
// every printed tree: surnames strictly ascending in byte order, and every
// total a positive multiple of its service's units.
//
// The output is read line by line as it leaves the console, and nothing of it
// is kept but a line that a flush cut in two.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "unitcharge.h"

namespace {

constexpr std::string_view HEADER = "Albero numero ";
constexpr std::string_view NAME = "\t\til cognome e'  ";
constexpr std::string_view UNITS = "\til numero di scatti e'  ";
constexpr long long SERVICE_UNITS[] = {2, 4, 8, 5};

void check(bool holds) {
    if (!holds) std::abort();
}

// Reads the output a piece at a time and checks the lines of every tree.
class TreeChecker {
  public:
    void feed(std::string_view piece) {
        const char* next = piece.data();
        const char* const end = next + piece.size();
        if (!partial_.empty()) {  // the line the last piece ended in
            const char* newline = find_newline(next, end);
            partial_.append(next, static_cast<std::size_t>((newline ? newline : end) - next));
            if (newline == nullptr) return;
            line(partial_);
            partial_.clear();
            next = newline + 1;
        }
        while (const char* newline = find_newline(next, end)) {
            line(std::string_view(next, static_cast<std::size_t>(newline - next)));
            next = newline + 1;
        }
        partial_.assign(next, static_cast<std::size_t>(end - next));
    }
    // The output ended: its last line may have no newline.
    void finish() {
        if (!partial_.empty()) line(partial_);
        partial_.clear();
    }

  private:
    static const char* find_newline(const char* from, const char* end) {
        return static_cast<const char*>(
            std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
    }

    // A tree's header starts a tree, a subscriber's line must be in one, and
    // any other line (an empty tree's among them) ends it.
    void line(std::string_view line) {
        // Most lines are the menu's; a byte or two tells them from a tree's.
        const bool may_be_header = !line.empty() && line[0] == HEADER[0];
        const bool may_be_name = line.size() > 2 && line[0] == NAME[0] && line[2] == NAME[2];
        if (may_be_header && line.starts_with(HEADER)) {
            tree_ = line[HEADER.size()] - '0';
            check(tree_ >= 1 && tree_ <= 4);
            first_ = true;
        } else if (may_be_name && line.starts_with(NAME)) {
            check(tree_ != 0);
            const std::size_t split = line.find(UNITS, NAME.size());
            check(split != std::string_view::npos);
            const std::string_view surname = line.substr(NAME.size(), split - NAME.size());
            check(surname.size() <= 19);
            check(first_ || previous_ < surname);  // char_traits<char> compares bytes unsigned
            const std::string_view digits = line.substr(split + UNITS.size());
            long long units = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), units);
            check(units > 0 && units % SERVICE_UNITS[tree_ - 1] == 0);
            previous_.assign(surname);
            first_ = false;
        } else {
            tree_ = 0;
        }
    }

    int tree_ = 0;  // the tree whose lines follow; 0 outside any
    bool first_ = true;
    std::string previous_;
    std::string partial_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TreeChecker checker;
    {
        common::Console console(std::string_view(reinterpret_cast<const char*>(data), size),
                                [&](std::string_view piece) { checker.feed(piece); });
        common::TestClock clock(0);
        unitcharge::run_unitcharge(console, clock);
    }  // the console hands over the last of its output as it ends
    checker.finish();
    return 0;
}
