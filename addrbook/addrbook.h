// The address book program: the book, the name typed for a deletion or a
// look-up, the menu and its five commands.
#pragma once

#include "console.h"
#include "person.h"

namespace addrbook {

struct AddrbookState {
    Person* book = nullptr;  // the first person; null while the book is empty
    Word wanted_cognome;     // typed for a deletion or a look-up
    Word wanted_nome;

    AddrbookState() = default;
    AddrbookState(const AddrbookState&) = delete;
    AddrbookState& operator=(const AddrbookState&) = delete;
    ~AddrbookState();  // releases every person still in the book
};

// Choice 1: reads a new person's five words and links it in at its place.
void add_person(Person*& book, common::Console& console);

// Choice 2: reads a surname and first name and releases the first person who
// has both; nothing is said when nobody has them.
void delete_person(AddrbookState& state, common::Console& console);

// Choice 3: reads a surname and first name and prints the first person who has
// both; tells whether one was found.
bool find_person(AddrbookState& state, common::Console& console);

// Runs the whole dialogue until choice 0 or the end of input.
void run_addrbook(common::Console& console);

}  // namespace addrbook
