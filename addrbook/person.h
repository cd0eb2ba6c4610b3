// The address book's records: the person and the book, a singly linked list
// kept in ascending surname order, with its linking, unlinking, look-up and
// prints.
#pragma once

#include "console.h"
#include "text.h"

namespace addrbook {

using Word = common::Text<20>;       // cognome, nome, indirizzo, professione
using PhoneText = common::Text<16>;  // tel

// One entry of the book.
struct Person {
    Word cognome;  // the order key
    Word nome;
    Word indirizzo;
    Word professione;
    PhoneText tel;
    Person* next = nullptr;
};

// Links `person` in before the first person whose surname is greater, so
// equal surnames stay in the order they were added. Never allocates.
void link_by_surname(Person*& book, Person* person);

// Unlinks and returns the first person with both `cognome` and `nome`; returns
// null and leaves the book as it was when nobody has them. Never deletes.
Person* unlink_by_name(Person*& book, const Word& cognome, const Word& nome);

// Unlinks and deletes the first person with both `cognome` and `nome`; tells
// whether there was one. The book is left as it was when nobody has them.
bool unlink_and_delete_person(Person*& book, const Word& cognome, const Word& nome);

// The first person with both `cognome` and `nome`, or null.
const Person* find_by_name(const Person* book, const Word& cognome, const Word& nome);

// One line: cognome, nome, indirizzo, professione and tel, blank-separated.
void print_person(common::Console& console, const Person& person);

// Every person, first to last.
void print_ascending(common::Console& console, const Person* book);

// Every person, last to first. The walk reverses the links on its way to the
// end and restores them while printing on the way back, so it needs neither
// recursion nor memory of its own; the book is as it was when it returns.
void print_descending(common::Console& console, Person* book);

}  // namespace addrbook
