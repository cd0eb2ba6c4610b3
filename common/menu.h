// The menu protocol every program runs: show the menu, read a choice, answer
// a choice out of range (or a token that is no number) with the error text,
// perform the command, and end on choice 0 with the closing text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console.h"

namespace common {

struct MenuTexts {
    std::string_view menu;     // ends without a newline: the choice follows on its line
    std::int32_t highest;      // the highest choice; 0 always ends
    std::string_view error;    // answer to a choice that names no command
    std::string_view closing;  // printed on choice 0
};

// Runs the loop until choice 0; `perform(choice)` carries out choices 1 to highest.
template <class Perform>
void run_menu(Console& console, const MenuTexts& texts, Perform&& perform) {
    for (;;) {
        console.write(texts.menu);
        std::optional<std::int32_t> choice = console.read_number();
        if (!choice || *choice < 0 || *choice > texts.highest) {
            console.write(texts.error);
            continue;
        }
        if (*choice == 0) {
            console.write(texts.closing);
            return;
        }
        perform(*choice);
    }
}

// Runs a whole dialogue; the end of input ends it quietly wherever it comes.
template <class Dialogue>
void until_end_of_input(Dialogue&& dialogue) {
    try {
        dialogue();
    } catch (const EndOfInput&) {
    }
}

}  // namespace common
