// The book's ordered list and its prints.
#include "person.h"

#include <memory>

#include "texts.h"

namespace addrbook {

void Book::link(Person* person) {
    list_.link(person);
    person->next_same_name = nullptr;
    const auto [names, added] = names_.insert(Names{person, person});
    if (!added) {  // others have both names: it goes after them all in the book
        names->last->next_same_name = person;
        names->last = person;
    }
}

const Person* Book::find(const Word& cognome, const Word& nome) const {
    const auto names = names_.find(NamesLess::Wanted{cognome, nome});
    return names != names_.end() ? names->first : nullptr;
}

Person* Book::unlink(const Word& cognome, const Word& nome) {
    const auto names = names_.find(NamesLess::Wanted{cognome, nome});
    if (names == names_.end()) return nullptr;
    Person* found = names->first;
    if (found->next_same_name != nullptr) {
        names->first = found->next_same_name;
    } else {
        names_.erase(names);
    }
    list_.unlink(found);
    return found;
}

const char* Book::audit() const {
    // Every chain's people have its two names, in book order, and the chains
    // together hold the book and nothing else.
    std::size_t chained = 0;
    for (const Names& names : names_) {
        const Person* before = nullptr;
        for (const Person* p = names.first; p != nullptr; before = p, p = p->next_same_name) {
            if (!(p->cognome == names.first->cognome && p->nome == names.first->nome)) {
                return "a chain of the name index holds other names";
            }
            if (before != nullptr) {
                const Person* between = before->next;
                while (between != nullptr && between != p) {
                    if (between->cognome == p->cognome && between->nome == p->nome) {
                        return "the name index skips a person with the same names";
                    }
                    between = between->next;
                }
                if (between == nullptr) return "a chain of the name index is out of book order";
            }
            ++chained;
        }
        if (before != names.last) return "the name index names another person as a chain's last";
    }
    std::size_t people = 0;
    for (const Person* p = head(); p != nullptr; p = p->next) {
        const auto names = names_.find(NamesLess::Wanted{p->cognome, p->nome});
        if (names == names_.end()) return "a person of the book is missing from the name index";
        ++people;
    }
    if (people != chained) return "the name index holds people the book does not";
    return nullptr;
}

void link_by_surname(Book& book, Person* person) {
    book.link(person);
}

Person* unlink_by_name(Book& book, const Word& cognome, const Word& nome) {
    return book.unlink(cognome, nome);
}

bool unlink_and_delete_person(Book& book, const Word& cognome, const Word& nome) {
    return std::unique_ptr<Person>(unlink_by_name(book, cognome, nome)) != nullptr;
}

const Person* find_by_name(const Book& book, const Word& cognome, const Word& nome) {
    return book.find(cognome, nome);
}

void print_person(common::Console& console, const Person& person) {
    console.print(PERSON_LINE_FORMAT, person.cognome.c_str(), person.nome.c_str(),
                  person.indirizzo.c_str(), person.professione.c_str(), person.tel.c_str());
}

void print_ascending(common::Console& console, const Person* book) {
    for (const Person* p = book; p != nullptr; p = p->next) print_person(console, *p);
}

void print_descending(common::Console& console, const Person* book) {
    if (book == nullptr) return;
    const Person* last = book;
    while (last->next != nullptr) last = last->next;
    for (const Person* p = last;; p = p->prev) {
        print_person(console, *p);
        if (p == book) break;  // the first: its `prev` is none of ours
    }
}

}  // namespace addrbook
