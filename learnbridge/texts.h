// Every text learnbridge prints, in one place.
#pragma once

#include <string_view>

#include "entry.h"
#include "program.h"

namespace learnbridge {

inline constexpr common::About ABOUT{
    "learnbridge",
    "A learning bridge: ten ports with IN and OUT queues, an address table that learns "
    "where each source sits, forwarding and flooding."};

inline constexpr common::MenuTexts MENU_TEXTS{
    "\n MAIN MENU':\n\t\t1- VISUALIZZA ALBERO.\n\t\t2- INCODA GENERICA.\n\t\t3- BRIDGE "
    "\n\t\t4- VISUALIZZA CODE IN.\n\t\t5- VISUALIZZA CODE OUT.\n\t\t0- EXIT."};

// ---- choice 1: the address table ----
inline constexpr std::string_view EMPTY_TABLE_TEXT = "ERRORE ALBERO VUOTO\n";
inline constexpr const char* ADDRESS_LINE_FORMAT = "\tUtente=%s \tPorta associata =%d \n";

// ---- choice 2: a frame in ----
inline constexpr const char* PORT_PROMPT_FORMAT = "inserisci numero coda da 0 a %d:";
inline constexpr std::string_view SOURCE_PROMPT = "inserisci source:";
inline constexpr std::string_view DESTINATION_PROMPT = "inserisci destinazione:";
inline constexpr std::string_view INFO_PROMPT = "inserisci informazione:";

// ---- choice 3: the port each frame goes to (-1: flooded) ----
inline constexpr const char* FORWARD_PORT_FORMAT = "\n %d";

// ---- choices 4 and 5: the IN and OUT queues ----
inline constexpr const char* QUEUE_HEADER_FORMAT = "\nCoda Num : %d";
inline constexpr const char* FRAME_LINE_FORMAT = "\tSource=%s \tDestination=%s \tInfo=%s\n";

}  // namespace learnbridge
