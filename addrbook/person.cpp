// The book's ordered list and its prints.
#include "person.h"

#include <memory>

#include "list.h"
#include "texts.h"

namespace addrbook {

void link_by_surname(Person*& book, Person* person) {
    common::link_in_order(book, person, [&](const Person& existing) {
        return compare(person->cognome, existing.cognome) < 0;
    });
}

Person* unlink_by_name(Person*& book, const Word& cognome, const Word& nome) {
    return common::unlink_first(
        book, [&](const Person& p) { return p.cognome == cognome && p.nome == nome; });
}

bool unlink_and_delete_person(Person*& book, const Word& cognome, const Word& nome) {
    return std::unique_ptr<Person>(unlink_by_name(book, cognome, nome)) != nullptr;
}

const Person* find_by_name(const Person* book, const Word& cognome, const Word& nome) {
    for (const Person* p = book; p != nullptr; p = p->next) {
        if (p->cognome == cognome && p->nome == nome) return p;
    }
    return nullptr;
}

void print_person(common::Console& console, const Person& person) {
    console.print(PERSON_LINE_FORMAT, person.cognome.c_str(), person.nome.c_str(),
                  person.indirizzo.c_str(), person.professione.c_str(), person.tel.c_str());
}

void print_ascending(common::Console& console, const Person* book) {
    for (const Person* p = book; p != nullptr; p = p->next) print_person(console, *p);
}

void print_descending(common::Console& console, Person* book) {
    // Forward: each person's `next` is turned to point at the one before it.
    Person* before = nullptr;
    Person* current = book;
    while (current != nullptr) {
        Person* following = current->next;
        current->next = before;
        before = current;
        current = following;
    }
    // Back: print, and turn each link forward again.
    Person* after = nullptr;
    while (before != nullptr) {
        print_person(console, *before);
        Person* earlier = before->next;
        before->next = after;
        after = before;
        before = earlier;
    }
}

}  // namespace addrbook
