// Feeds arbitrary bytes to a whole unitcharge dialogue in memory, checks its
// structures after every command (structure_check.h), and checks every
// printed tree: surnames strictly ascending in byte order, and every total a
// positive multiple of its service's units.
//
// The output is read as it leaves the console, and nothing of it is kept but
// a line that a flush cut in two.
#include <string.h>  // memrchr, memmem

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "models/model_check.h"
#include "structure_check.h"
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
//
// Outside a tree only a header or a subscriber's line matters (any other line
// leaves it outside), so the checker jumps from one to the next; inside, it
// reads line by line until a line that is neither ends the tree. Most of the
// output is menus, which are passed over without being cut into lines.
class TreeChecker {
  public:
    void feed(std::string_view piece) {
        const char* last_newline =
            static_cast<const char*>(memrchr(piece.data(), '\n', piece.size()));
        if (last_newline == nullptr) {
            held_.append(piece);
            return;
        }
        const auto whole = static_cast<std::size_t>(last_newline + 1 - piece.data());
        if (held_.empty()) {
            lines(piece.substr(0, whole));
        } else {  // the line the last piece ended in comes first
            held_.append(piece.substr(0, whole));
            lines(held_);
        }
        held_.assign(piece.substr(whole));
    }
    // The output ended: its last line may have no newline.
    void finish() {
        lines(held_);
        held_.clear();
    }

  private:
    // `text` is whole lines (the last one's newline may be missing at the end).
    void lines(std::string_view text) {
        std::size_t at = 0;
        while (at < text.size()) {
            if (tree_ == 0) {
                // The name search stops at the next header, so no byte is searched twice
                // however many trees, empty ones among them, the text holds.
                const std::size_t header = next_line_starting(text, at, HEADER);
                const std::size_t name = next_line_starting(text.substr(0, header), at, NAME);
                at = std::min(header, name);
                if (at == text.size()) return;
            }
            const void* newline = std::memchr(text.data() + at, '\n', text.size() - at);
            const std::size_t end =
                newline == nullptr
                    ? text.size()
                    : static_cast<std::size_t>(static_cast<const char*>(newline) - text.data());
            line(text.substr(at, end - at));
            at = end + 1;
        }
    }

    // Where the first line from `at` on that starts with `start` begins, or text.size().
    // `text` is cut at a line's start or at the end of the text it was cut from.
    static std::size_t next_line_starting(std::string_view text, std::size_t at,
                                          std::string_view start) {
        while (at < text.size()) {
            const void* found =
                memmem(text.data() + at, text.size() - at, start.data(), start.size());
            if (found == nullptr) break;
            const auto where =
                static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
            if (where == 0 || text[where - 1] == '\n') return where;
            at = where + 1;
        }
        return text.size();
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
    std::string held_;  // the end of the output after its last newline, so far
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TreeChecker checker;
    {
        common::Console console(std::string_view(reinterpret_cast<const char*>(data), size),
                                [&](std::string_view piece) { checker.feed(piece); });
        const std::unique_ptr<fuzz::Model> model = fuzz::unitcharge_model();
        fuzz::StructureCheck check(console, "unitcharge", fuzz::model_for(size, *model));
        common::TestClock clock(0);
        unitcharge::run_unitcharge(console, clock);
    }  // the console hands over the last of its output as it ends
    checker.finish();
    return 0;
}
