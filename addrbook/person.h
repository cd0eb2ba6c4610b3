// The address book's records: the person and the book, a singly linked list
// kept in ascending surname order, with its linking, unlinking, look-up and
// prints.
#pragma once

#include <memory>

#include "console/console.h"
#include "structures/indexed_list.h"
#include "structures/text.h"

namespace addrbook {

using Word = common::Text<20>;       // cognome, nome, indirizzo, professione
using PhoneText = common::Text<16>;  // tel

// One entry of the book. Its links sit beside the order key, so that a step
// along the book reads one cache line of a person.
struct Person {
    Word cognome;                      // the order key
    Person* next = nullptr;            // the book's order
    Person* prev = nullptr;            // the one before: unlinking needs no walk
    Person* next_same_name = nullptr;  // the next with both names equal, in book order (a ring)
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

// The book's other order, that of the index of names: by surname, then first
// name, as strcmp orders them. The index keeps the first eight bytes of the
// surname, and reads a person only to tell apart surnames that share them.
struct ByNames {
    struct Key {
        const Word* cognome;
        const Word* nome;
    };
    using Probe = common::KeyProbe<Word>::Type;
    static constexpr bool WHOLE = false;
    static Key key(const Person& person) { return {&person.cognome, &person.nome}; }
    static Probe probe(const Key& key) { return common::KeyProbe<Word>::of(*key.cognome); }
    static Probe probe_of(const Person& person) {
        return common::KeyProbe<Word>::of(person.cognome);
    }
    static int order(const Person& person, const Key& key) {
        const int by_surname = compare(person.cognome, *key.cognome);
        return by_surname != 0 ? by_surname : compare(person.nome, *key.nome);
    }
};

// The book: the people in ascending surname order, equal surnames in the
// order they were added, which is what it prints and draws. Beside it, two
// indexes it never shows: the list's own (indexed_list.h), which finds where a
// new surname goes; and one of every (surname, first name) in it, naming the
// last of the people who have them, in book order. Those people are chained
// through `next_same_name` in a ring, the last back to the first, so that the
// first is found, and a new last added, in O(log n). People of one surname lie
// together and a new one goes after them all, so those with both names equal
// are in book order in the order they were added: each ring is a queue.
// The book owns its people. Not copyable.
class Book final : public common::AuditedIndex {
  public:
    Book() = default;

    const Person* head() const { return list_.head(); }
    bool empty() const { return list_.empty(); }

    // Takes `person` over and links it in after every person whose surname
    // is not greater. O(log n).
    void adopt(std::unique_ptr<Person> person);
    // The first person, in book order, with both names, or null. O(log n).
    const Person* find(const Word& cognome, const Word& nome) const;
    // Unlinks the first person with both names and hands it over; or returns
    // null, the book as it was. O(log n).
    std::unique_ptr<Person> take(const Word& cognome, const Word& nome);

    const char* audit() const override;

  private:
    common::IndexedList<Person, BySurname> list_;
    common::KeyIndex<Person, ByNames> names_;  // every pair of names -> the last who has it
};

// Links `person` in before the first person whose surname is greater, so
// equal surnames stay in the order they were added; the book owns it.
void link_by_surname(Book& book, std::unique_ptr<Person> person);

// Unlinks the first person with both `cognome` and `nome` and hands it over;
// returns null and leaves the book as it was when nobody has them.
std::unique_ptr<Person> unlink_by_name(Book& book, const Word& cognome, const Word& nome);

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
