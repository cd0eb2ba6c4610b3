// The address book program: its state and its run function.
#pragma once

#include "console/clock.h"
#include "console/console.h"
#include "person.h"
#include "texts.h"

namespace addrbook {

struct AddrbookState {
    Book book;     // in surname order
    Person input;  // typed by choices 1 to 3; choice 1 links a copy of it
};

// Runs the whole dialogue until choice 0 or the end of input; the address
// book reads no time, so `clock` goes unused.
void run_addrbook(common::Console& console, common::Clock& clock);

}  // namespace addrbook
