// The book's ordered list and its prints.
#include "person.h"

#include <memory>
#include <utility>

#include "texts.h"

namespace addrbook {

// The list takes ownership first, and the name index then keeps only a plain pointer to the linked
// person. The index entry names the last person with these names, so it has to move on to the
// newcomer.
void Book::adopt(std::unique_ptr<Person> adopted) {
    Person* person = &list_.adopt(std::move(adopted));
    names_.update_or_insert(
        ByNames::key(*person),
        [&](Person*& last) {  // others have both names: it goes after them all in the book
            // The newcomer must copy the link to the first person before `last` is redirected, or
            // the first would be lost. Adding C to the ring A, B: C points to A, B points to C,
            // and the index names C.
            person->next_same_name = last->next_same_name;
            last->next_same_name = person;
            last = person;
        },
        [&] {
            // A ring of one points to itself, so one step from the last person gives the first
            // here too.
            person->next_same_name = person;
            return person;
        });
}

const Person* Book::find(const Word& cognome, const Word& nome) const {
    const Person* last = names_.find({&cognome, &nome});
    return last != nullptr ? last->next_same_name : nullptr;
}

std::unique_ptr<Person> Book::take(const Word& cognome, const Word& nome) {
    Person* last = names_.find({&cognome, &nome});
    if (last == nullptr) return nullptr;
    Person* found = last->next_same_name;
    // Only one person has these names, so the index entry goes with them; left in place, it would
    // name someone no longer in the book.
    if (found == last) {
        names_.erase({&cognome, &nome});
    } else {
        // The index still names the right last person, so one link changes: taking A from the ring
        // A, B, C makes C point to B.
        last->next_same_name = found->next_same_name;
    }
    found->next_same_name = nullptr;
    return list_.take(*found);
}

// Returns the text of a fault, or null when the list and the name index agree.
const char* Book::audit() const {
    if (const char* fault = names_.check()) return fault;
    std::size_t people = 0;
    for (const Person* p = head(); p != nullptr; p = p->next) {
        if (names_.find(ByNames::key(*p)) == nullptr) {
            return "a person of the book is missing from the name index";
        }
        ++people;
    }
    // Every ring's people have its two names, in book order from the one
    // after its last, and the rings together hold the book and nothing else.
    std::size_t chained = 0;
    const char* fault = nullptr;
    names_.walk([&](bool, const Person* last) {
        const Person* before = nullptr;
        for (const Person* p = last->next_same_name; fault == nullptr; p = p->next_same_name) {
            if (p == nullptr) {
                fault = "a ring of the name index is broken";
                break;
            }
            // The count also bounds the walk: in a book of three, a ring that never returns to
            // `last` stops at the fourth step.
            if (++chained > people) {
                fault = "the name index holds people the book does not";
            } else if (!(p->cognome == last->cognome && p->nome == last->nome)) {
                fault = "a ring of the name index holds other names";
            } else if (before != nullptr) {
                // Walks the book from the previous ring member to this one. Meeting the same names
                // on the way means the ring left someone out; reaching the end means this one does
                // not come later in the book.
                const Person* between = before->next;
                while (between != nullptr && between != p) {
                    if (between->cognome == p->cognome && between->nome == p->nome) {
                        fault = "the name index skips a person with the same names";
                    }
                    between = between->next;
                }
                if (between == nullptr) fault = "a ring of the name index is out of book order";
            }
            if (p == last) break;
            before = p;
        }
    });
    // Catches a ring that is too short: if two people share names but the ring holds one, both are
    // found by name, yet `chained` is 1 and `people` is 2.
    if (fault == nullptr && people != chained) fault = "the name index misses people of the book";
    return fault;
}

void link_by_surname(Book& book, std::unique_ptr<Person> person) {
    book.adopt(std::move(person));
}

std::unique_ptr<Person> unlink_by_name(Book& book, const Word& cognome, const Word& nome) {
    return book.take(cognome, nome);
}

bool unlink_and_delete_person(Book& book, const Word& cognome, const Word& nome) {
    // The returned pointer is a temporary, so the person is deleted as this statement ends, after
    // the test against null.
    return unlink_by_name(book, cognome, nome) != nullptr;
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
