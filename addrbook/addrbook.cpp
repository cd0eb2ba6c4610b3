// The address book's main loop and the dialogues of its commands.
#include "addrbook.h"

#include <memory>

#include "menu.h"
#include "queue.h"

namespace addrbook {
namespace {

constexpr common::MenuTexts MENU{
    "\n MAIN MENU :\n\t\t1-aggiungi :\n\t\t2-cancella: \n\t\t3-ricerca: \n\t\t4-stampa "
    "crescente: \n\t\t5-stampa decrescente :\n\t\t0- EXIT \n",
    5, "numero errato \n", "end computation"};

constexpr std::string_view COGNOME_PROMPT = "inserisci cognome:";
constexpr std::string_view NOME_PROMPT = "inserisci nome:";
constexpr std::string_view INDIRIZZO_PROMPT = "inserisci indirizzo:";
constexpr std::string_view PROFESSIONE_PROMPT = "inserisci professione:";
constexpr std::string_view TEL_PROMPT = "inserisci tel:";
constexpr std::string_view NOT_FOUND_TEXT = "errore nominativo non presente";
constexpr std::string_view EMPTY_BOOK_TEXT = "errore lista vuota \n";

void ask_wanted_name(AddrbookState& state, common::Console& console) {
    console.ask_word(COGNOME_PROMPT, state.wanted_cognome);
    console.ask_word(NOME_PROMPT, state.wanted_nome);
}

}  // namespace

AddrbookState::~AddrbookState() {
    common::delete_chain(book);
}

void add_person(Person*& book, common::Console& console) {
    // Held here until every word is in, so input ending half-way loses nothing.
    auto person = std::make_unique<Person>();
    console.ask_word(COGNOME_PROMPT, person->cognome);
    console.ask_word(NOME_PROMPT, person->nome);
    console.ask_word(INDIRIZZO_PROMPT, person->indirizzo);
    console.ask_word(PROFESSIONE_PROMPT, person->professione);
    console.ask_word(TEL_PROMPT, person->tel);
    link_by_surname(book, person.release());
}

void delete_person(AddrbookState& state, common::Console& console) {
    ask_wanted_name(state, console);
    delete unlink_by_name(state.book, state.wanted_cognome, state.wanted_nome);
}

bool find_person(AddrbookState& state, common::Console& console) {
    ask_wanted_name(state, console);
    const Person* found = find_by_name(state.book, state.wanted_cognome, state.wanted_nome);
    if (found == nullptr) return false;
    print_person(console, *found);
    return true;
}

void run_addrbook(common::Console& console) {
    AddrbookState state;
    common::until_end_of_input([&] {
        common::run_menu(console, MENU, [&](std::int32_t choice) {
            if (choice == 1) {
                add_person(state.book, console);
                return;
            }
            if (state.book == nullptr) {  // nothing to delete, find or print
                if (choice == 4 || choice == 5) console.write(EMPTY_BOOK_TEXT);
                return;
            }
            switch (choice) {
                case 2:
                    delete_person(state, console);
                    break;
                case 3:
                    if (!find_person(state, console)) console.write(NOT_FOUND_TEXT);
                    break;
                case 4:
                    print_ascending(console, state.book);
                    break;
                case 5:
                    print_descending(console, state.book);
                    break;
            }
        });
    });
}

}  // namespace addrbook
