// Every text the two pollers print, in one place. They share the menu, the
// queue prompt and the text of an empty list; the rest belongs to one of them.
#pragma once

#include <string_view>

#include "entry.h"

namespace queuepoll {

inline constexpr common::About PORTPOLL_ABOUT{
    "portpoll",
    "A queue poller filing requests into ten output lists by output port and priority."};

inline constexpr common::About CODEPOLL_ABOUT{
    "codepoll", "A queue poller filing copies of requests into one list by product code."};

// ---- shared by both ----
inline constexpr std::string_view MENU =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA LISTA OUT.\n\t\t2- INCODA GENERICA.\n\t\t3- POLLING "
    "\n\t\t0- EXIT.";
inline constexpr const char* QUEUE_PROMPT_FORMAT = "inserisci numero coda da 1 a %d:";
inline constexpr std::string_view EMPTY_LIST_TEXT = "ERRORE LISTA VUOTA\n";

// ---- portpoll: a request's fields (choice 2) ----
inline constexpr std::string_view PORT_PROMPT = "inserisci porta_uscita:";
inline constexpr std::string_view PRIORITY_PROMPT = "inserisci priorita':";
inline constexpr std::string_view DATA_PROMPT = "inserisci dati:";

// ---- portpoll: one output list (choice 1) ----
inline constexpr std::string_view LIST_NUMBER_PROMPT = "Inserisci numero lista out:\n";
inline constexpr std::string_view PORT_LIST_LEAD = "n";  // the first line follows on its line
inline constexpr const char* PORT_LINE_FORMAT =
    "\tPriorita'=%d \tPorta di uscita =%d \tDati=%s  \n";

// ---- codepoll: a request's fields (choice 2) ----
inline constexpr std::string_view CODE_PROMPT = "inserisci codice:";
inline constexpr std::string_view PRODUCT_PROMPT = "inserisci prodotto:";
inline constexpr std::string_view INFO_PROMPT = "inserisci info:";
inline constexpr std::string_view ORIGIN_PROMPT = "inserisci provenienza:";

// ---- codepoll: the output list (choice 1) ----
inline constexpr std::string_view PRODUCT_LIST_HEADER = "n:\n";
inline constexpr const char* PRODUCT_LINE_FORMAT = "\tCod=%d \tProd=%s \tInfo=%s  \n";

}  // namespace queuepoll
