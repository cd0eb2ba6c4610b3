// The address book's commands and the program's table.
#include "addrbook.h"

#include "program.h"

namespace addrbook {
namespace {

void ask_name(common::Console& console, Person& input) {
    console.ask_word(SURNAME_PROMPT, input.cognome);
    console.ask_word(FIRST_NAME_PROMPT, input.nome);
}

// Choice 1: a new person's five words, then a copy of them linked in at its
// place; input ending half-way links nothing.
void add_person(common::Console& console, AddrbookState& state) {
    ask_name(console, state.input);
    console.ask_word(ADDRESS_PROMPT, state.input.indirizzo);
    console.ask_word(PROFESSION_PROMPT, state.input.professione);
    console.ask_word(PHONE_PROMPT, state.input.tel);
    link_by_surname(state.book, std::make_unique<Person>(state.input));
}

// Choice 2: the first person with the typed names is unlinked and deleted;
// nothing is said when nobody has them. An empty book asks for nothing.
void delete_person(common::Console& console, AddrbookState& state) {
    if (state.book.empty()) return;
    ask_name(console, state.input);
    unlink_and_delete_person(state.book, state.input.cognome, state.input.nome);
}

// Choice 3: the first person with the typed names is printed. An empty book
// asks for nothing.
void look_up_person(common::Console& console, AddrbookState& state) {
    if (state.book.empty()) return;
    ask_name(console, state.input);
    const Person* found = find_by_name(state.book, state.input.cognome, state.input.nome);
    if (found == nullptr) {
        console.write(NOT_FOUND_TEXT);
        return;
    }
    print_person(console, *found);
}

void print_book_ascending(common::Console& console, AddrbookState& state) {
    if (state.book.empty()) {
        console.write(EMPTY_BOOK_TEXT);
        return;
    }
    print_ascending(console, state.book.head());
}

void print_book_descending(common::Console& console, AddrbookState& state) {
    if (state.book.empty()) {
        console.write(EMPTY_BOOK_TEXT);
        return;
    }
    print_descending(console, state.book.head());
}

// The book, in its order: the fields as the prompts name them.
void draw(common::Picture& picture, const AddrbookState& state) {
    picture.double_list("book", -1, state.book.head(),
                        [](common::RecordFields& fields, const Person& person) {
                            fields.text("cognome", person.cognome, common::SORT_KEY)
                                .text("nome", person.nome)
                                .text("indirizzo", person.indirizzo)
                                .text("professione", person.professione)
                                .text("tel", person.tel);
                        });
}

constexpr common::Command<AddrbookState> COMMANDS[] = {
    {1, "add a person", add_person},
    {2, "delete a person", delete_person},
    {3, "look up a person", look_up_person},
    {4, "print in ascending order", print_book_ascending},
    {5, "print in descending order", print_book_descending},
};

constexpr common::Program<AddrbookState> PROGRAM{MENU_TEXTS, nullptr, COMMANDS, draw};

}  // namespace

void run_addrbook(common::Console& console, common::Clock& clock) {
    common::run_program(console, clock, PROGRAM);
}

}  // namespace addrbook
