// Every text callswitch prints, in one place.
#pragma once

#include <string_view>

#include "entry.h"
#include "program.h"

namespace callswitch {

inline constexpr common::About ABOUT{
    "callswitch",
    "A telephone switch: five subscribers, call requests routed by prefix from the IN queue "
    "to four OUT queues, and units charged per call."};

inline constexpr common::MenuTexts MENU_TEXTS{
    "\n MAIN MENU':\n\t\t1- VISUALIZZA TABELLA .\n\t\t2- INCODA .\n\t\t3- SMISTA "
    "\n\t\t4- VISUALIZZA CODE IN.\n\t\t5- VISUALIZZA CODE OUT.\n\t\t0- EXIT."};

// ---- start-up: the subscribers' numbers ----
inline constexpr const char* SUBSCRIBER_COUNT_FORMAT = "\n %d utenti \n";
inline constexpr const char* SUBSCRIBER_PROMPT_FORMAT = "\n inserisci utente %d : ";

// ---- choice 1: the subscriber table ----
inline constexpr std::string_view TABLE_HEADER = "\n";
// The time stamp ends with its own newline.
inline constexpr const char* SUBSCRIBER_LINE_FORMAT =
    " sorgente: %7s, conteggio:%3lld, type: %1d,\t data: %s";

// ---- choice 2: a call request ----
inline constexpr std::string_view TYPE_PROMPT = "inserisci type: ";
inline constexpr std::string_view SOURCE_PROMPT = "\n inserisci sorgente: ";
inline constexpr std::string_view DESTINATION_PROMPT = "\n inserisci destinazione: ";

// ---- choice 3: a call set up, with the letter of its OUT queue ----
inline constexpr const char* ROUTED_FORMAT = "\n In coda: %c ";

// ---- choices 4 and 5: the queues ----
inline constexpr std::string_view IN_QUEUE_HEADER = "\nCoda IN : \n";
inline constexpr const char* OUT_QUEUE_HEADER_FORMAT = "\nCoda  : %c ";
inline constexpr const char* REQUEST_LINE_FORMAT = "\tSorgente=%s \tDestinazione=%s \tType=%d\n";

}  // namespace callswitch
