// The address book's records: the person and the book, a singly linked list
// kept in ascending surname order, with its linking, unlinking, look-up and
// prints.
#pragma once

#include <set>

#include "console.h"
#include "indexed_list.h"
#include "text.h"

namespace addrbook {

using Word = common::Text<20>;       // cognome, nome, indirizzo, professione
using PhoneText = common::Text<16>;  // tel

// One entry of the book. Its links sit beside the order key, so that a step
// along the book reads one cache line of a person.
struct Person {
    Word cognome;                      // the order key
    Person* next = nullptr;            // the book's order
    Person* prev = nullptr;            // the one before: unlinking needs no walk
    Person* next_same_name = nullptr;  // the next with both names equal, in book order
    Word nome;
    Word indirizzo;
    Word professione;
    PhoneText tel;
};

// The book's order: by surname, as strcmp orders it.
struct BySurname {
    using Key = Word;
    static Key key(const Person& person) { return person.cognome; }
    static bool less(const Key& a, const Key& b) { return compare(a, b) < 0; }
};

// The book: the people in ascending surname order, equal surnames in the
// order they were added, which is what it prints and draws. Beside it, two
// indexes it never shows: the list's own (indexed_list.h), which finds where a
// new surname goes; and one of every (surname, first name) in it, naming the
// people who have them in book order, chained through `next_same_name`, so
// that the first of them is found in O(log n). People of one surname lie
// together and a new one goes after them all, so those with both names equal
// are in book order in the order they were added: each chain is a queue.
// The book owns its people. Not copyable.
class Book final : public common::AuditedIndex {
  public:
    Book() = default;

    const Person* head() const { return list_.head; }
    Person* head() { return list_.head; }
    bool empty() const { return list_.empty(); }

    // Links `person` in after every person whose surname is not greater; the
    // book owns it from then on. O(log n).
    void link(Person* person);
    // The first person, in book order, with both names, or null. O(log n).
    const Person* find(const Word& cognome, const Word& nome) const;
    // Unlinks and returns the first person with both names, which the caller
    // owns from then on; or null, the book as it was. O(log n).
    Person* unlink(const Word& cognome, const Word& nome);

    const char* audit() const override;

  private:
    struct Names {              // the people with one pair of names, in book order
        mutable Person* first;  // changing it to the next keeps the set's order
        mutable Person* last;
    };
    struct NamesLess {
        using is_transparent = void;
        struct Wanted {
            const Word& cognome;
            const Word& nome;
        };
        static bool less(const Word& c1, const Word& n1, const Word& c2, const Word& n2) {
            const int by_surname = compare(c1, c2);
            return by_surname != 0 ? by_surname < 0 : compare(n1, n2) < 0;
        }
        bool operator()(const Names& a, const Names& b) const {
            return less(a.first->cognome, a.first->nome, b.first->cognome, b.first->nome);
        }
        bool operator()(const Names& a, const Wanted& b) const {
            return less(a.first->cognome, a.first->nome, b.cognome, b.nome);
        }
        bool operator()(const Wanted& a, const Names& b) const {
            return less(a.cognome, a.nome, b.first->cognome, b.first->nome);
        }
    };
    common::IndexedList<Person, BySurname> list_;
    std::set<Names, NamesLess> names_;  // every pair of names in the book
};

// Links `person` in before the first person whose surname is greater, so
// equal surnames stay in the order they were added. Never allocates a person.
void link_by_surname(Book& book, Person* person);

// Unlinks and returns the first person with both `cognome` and `nome`; returns
// null and leaves the book as it was when nobody has them. Never deletes.
Person* unlink_by_name(Book& book, const Word& cognome, const Word& nome);

// Unlinks and deletes the first person with both `cognome` and `nome`; tells
// whether there was one. The book is left as it was when nobody has them.
bool unlink_and_delete_person(Book& book, const Word& cognome, const Word& nome);

// The first person with both `cognome` and `nome`, or null.
const Person* find_by_name(const Book& book, const Word& cognome, const Word& nome);

// One line: cognome, nome, indirizzo, professione and tel, blank-separated.
void print_person(common::Console& console, const Person& person);

// Every person, first to last.
void print_ascending(common::Console& console, const Person* book);

// Every person, last to first: along `next` to the last, then back along
// `prev`. It never writes the book, so a print cannot leave it changed.
void print_descending(common::Console& console, const Person* book);

}  // namespace addrbook
