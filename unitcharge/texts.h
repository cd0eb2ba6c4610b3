// Every text unitcharge prints, in one place.
#pragma once

#include <string_view>

#include "entry.h"
#include "program.h"

namespace unitcharge {

inline constexpr common::About ABOUT{
    "unitcharge",
    "Unit charging: requests queued by service code and surname, then charged into one "
    "search tree of subscribers per service."};

// Unlike the other programs, a blank line comes before the closing words.
inline constexpr std::string_view CLOSING_TEXT = "\nEND COMPUTATION\n";

inline constexpr common::MenuTexts MENU_TEXTS{
    "\n MAIN MENU':\n\t\t1- inserici in coda\n\t\t2-inserici in albero \n\t\t3 -stampa "
    "\n\t\t0- EXIT.",
    common::MENU_ERROR_TEXT, CLOSING_TEXT};

// ---- choice 1: a request ----
inline constexpr std::string_view SERVICE_PROMPT = "inserisci codice servizi:";
inline constexpr std::string_view BAD_SERVICE_TEXT = "ERROR";  // back to the menu
inline constexpr std::string_view SURNAME_PROMPT = "inserisci cognome:";

// ---- choice 3: the trees ----
inline constexpr const char* EMPTY_TREE_FORMAT = "\nERRORE  ALBERO %d  VUOTO\n";
inline constexpr const char* TREE_HEADER_FORMAT = "\nAlbero numero %d :\n";
inline constexpr const char* SUBSCRIBER_LINE_FORMAT =
    "\t\til cognome e'  %s\til numero di scatti e'  %lld\n";

}  // namespace unitcharge
