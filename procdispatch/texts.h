// Every text the two dispatchers print, in one place. The two programs share
// all of them but the menu and choice 1's texts, which belong to the second
// structure: the selection tree of proctree or the selection stack of procstack.
#pragma once

#include <string_view>

#include "entry.h"

namespace procdispatch {

inline constexpr common::About PROCTREE_ABOUT{
    "proctree",
    "A process dispatcher: ten input and output queues, an ordered doubly linked list and a "
    "selection tree."};

inline constexpr common::About PROCSTACK_ABOUT{
    "procstack",
    "A process dispatcher: ten input and output queues, an ordered doubly linked list and a "
    "selection stack."};

// ---- the menus ----
inline constexpr std::string_view PROCTREE_MENU =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA ALBERO.\n\t\t2- VISUALIZZA LISTA DOPPIAMENTE "
    "COC.\n\t\t3- INCODA GENERICA.\n\t\t4- PROCESSI A B D \n\t\t5- VISUALIZZA CODE "
    "IN.\n\t\t6- VISUALIZZA CODE OUT.\n\t\t0- EXIT.";

inline constexpr std::string_view PROCSTACK_MENU =
    "\n MAIN MENU':\n\t\t1- VISUALIZZA PILA.\n\t\t2- VISUALIZZA LISTA DOPPIAMENTE "
    "COC.\n\t\t3- INCODA GENERICA.\n\t\t4- PROCESSI A B D \n\t\t5- VISUALIZZA CODE "
    "IN.\n\t\t6- VISUALIZZA CODE OUT.\n\t\t0- EXIT.";

// ---- the request dialogue (choice 3) ----
inline constexpr const char* QUEUE_NUMBER_PROMPT_FORMAT = "inserisci numero coda da 0 a %d:";
inline constexpr std::string_view DESTINATION_PROMPT = "inserisci destinazione:";
inline constexpr std::string_view SELECTION_PROMPT = "inserisci selezione:";
inline constexpr std::string_view DATA_PROMPT = "inserisci dati:";

// ---- the queue prints (choices 5 and 6) ----
inline constexpr const char* QUEUE_HEADER_FORMAT = "\nCoda Num : %d\n";
inline constexpr const char* WAITING_LINE_FORMAT = "Selezione=%d \tDati=%s \tDestinazione=%d \n";
inline constexpr const char* DELIVERED_LINE_FORMAT = "Selezione=%d\tDati=%s \n";

// ---- one entry of the ordered list or of procstack's selection stack ----
inline constexpr const char* ENTRY_LINE_FORMAT = "\tSelezione=%d\tDati=%s \n";

// ---- the ordered list (choice 2) ----
inline constexpr std::string_view LIST_HEADER = "LISTA :\n";
inline constexpr std::string_view LIST_EMPTY_TEXT = "ERRORE LISTA VUOTA\n";

// ---- proctree's selection tree (choice 1) ----
inline constexpr std::string_view TREE_HEADER = "ALBERO :\n";
inline constexpr std::string_view TREE_EMPTY_TEXT = "ERRORE ALBERO VUOTO\n";
inline constexpr const char* TREE_LINE_FORMAT = "\tSelezione=%d \tDati =%s \n";

// ---- procstack's selection stack (choice 1) ----
inline constexpr std::string_view STACK_HEADER = "PILA :\n";
inline constexpr std::string_view STACK_EMPTY_TEXT = "ERRORE PILA VUOTA\n";

}  // namespace procdispatch
