// Every text addrbook prints, in one place.
#pragma once

#include <string_view>

#include "entry.h"
#include "program.h"

namespace addrbook {

inline constexpr common::About ABOUT{
    "addrbook",
    "An address book: people kept in surname order, added, deleted, looked up and printed "
    "both ways."};

// The address book answers a bad choice and closes with texts of its own.
inline constexpr common::MenuTexts MENU_TEXTS{
    "\n MAIN MENU :\n\t\t1-aggiungi :\n\t\t2-cancella: \n\t\t3-ricerca: \n\t\t4-stampa "
    "crescente: \n\t\t5-stampa decrescente :\n\t\t0- EXIT \n",
    "numero errato \n", "end computation"};

// ---- choices 1 to 3: a person's words ----
inline constexpr std::string_view SURNAME_PROMPT = "inserisci cognome:";
inline constexpr std::string_view FIRST_NAME_PROMPT = "inserisci nome:";
inline constexpr std::string_view ADDRESS_PROMPT = "inserisci indirizzo:";
inline constexpr std::string_view PROFESSION_PROMPT = "inserisci professione:";
inline constexpr std::string_view PHONE_PROMPT = "inserisci tel:";

// ---- choices 3 to 5: look-up and prints ----
inline constexpr std::string_view NOT_FOUND_TEXT = "errore nominativo non presente";
inline constexpr std::string_view EMPTY_BOOK_TEXT = "errore lista vuota \n";
// cognome, nome, indirizzo, professione, tel
inline constexpr const char* PERSON_LINE_FORMAT = "%s %s %s %s %s\n";

}  // namespace addrbook
