// Every text tollgate prints, in one place.
#pragma once

#include <string_view>

#include "entry.h"
#include "program.h"

namespace tollgate {

// Gathers the program's wording as compile-time constants, grouped by the menu choice that uses
// them. The const char* formats are filled in printf style, so their conversions must agree in
// order and type with the arguments passed in barrier.cpp and tollgate.cpp; 64-bit figures, for
// instance, are cast to long long for %lld. The string_view texts carry no values to fill in.
inline constexpr common::About ABOUT{
    "tollgate",
    "A motorway toll barrier: booth queues, vehicles in transit by plate, toll, speed "
    "and fine."};

// Choices 1 to 6 must stay in step with the codes in the COMMANDS table of tollgate.cpp, which
// ties each code to its function.
inline constexpr common::MenuTexts MENU_TEXTS{
    "\n MAIN MENU':\n\t\t1- VISUALIZZA TABELLA .\n\t\t2- IN CASELLO GENERICO.\n\t\t3- SMISTA "
    "\n\t\t4- VISUALIZZA LISTA CONDIVISA.\n\t\t5- OUT CASELLO GENERICO.\n\t\t6- TARIFFA.\n\t\t0- "
    "EXIT."};

// ---- start-up: the barrier table ----
inline constexpr const char* TABLE_TITLE_FORMAT =
    "\nTabella per la gestione di %d barriere di pedaggio\n";
inline constexpr std::string_view CURRENT_BARRIER_PROMPT =
    "\n Inserire numero barriera attuale  :\n";
inline constexpr std::string_view BOOTH_COUNT_PROMPT =
    "\n Inserire numero di caselli di ingresso:\n";
inline constexpr const char* DISTANCE_PROMPT_FORMAT = "Distanza da barriera %d a barriera %d\n";
inline constexpr std::string_view DISTANCE_ZERO_TEXT =
    " distanza 0 riservata alla barriera attuale\n";

// ---- choice 1: the barrier table ----
inline constexpr std::string_view TABLE_HEADER = "\n casello \t distanza dall'attuale barriera \n";
inline constexpr const char* TABLE_LINE_FORMAT = "\t%d \t %d\n ";
inline constexpr const char* BOOTH_COUNT_FORMAT =
    "\n numero di caselli nell'attuale barriera \xE8 %d \n";

// ---- choices 2 and 5: a vehicle in, an exit request ----
inline constexpr const char* BOOTH_PROMPT_FORMAT = "inserisci numero coda da 0 a %lld:";
inline constexpr std::string_view PLATE_PROMPT = "inserire targa:";
inline constexpr const char* ENTRY_BARRIER_PROMPT_FORMAT =
    "inserire barriera di ingresso diversa dall'attuale (%d)";

// ---- choice 4: the shared list ----
inline constexpr std::string_view SHARED_LIST_HEADER = "\n Lista Cond :\n";
inline constexpr const char* VEHICLE_LINE_FORMAT =
    "\tTarga=%s \tIngresso =%d \tTempo ingresso=%s\n";

// ---- choice 6: the tariff ----
inline constexpr const char* TOLL_FORMAT =
    "L'utente con targa %s proveniente  da %d  paga : %lld\n";
// The space after \xE0 also ends the escape: a hex escape takes in every hex digit that follows,
// and the d of dell is one.
inline constexpr const char* SPEED_FORMAT = "\nLa velocit\xE0 dell'utente e':%lld";
// Starts with a newline because SPEED_FORMAT leaves its line open.
inline constexpr std::string_view FINE_TEXT = "\nMultato per eccesso di velocit\xE0";

}  // namespace tollgate
