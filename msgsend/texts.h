// Every text msgsend prints, in one place.
#pragma once

#include <string_view>

#include "entry.h"
#include "program.h"

namespace msgsend {

// Holds the program's fixed texts, of which the const char* ones are formats whose placeholders
// must match, in number, order and type, the arguments given where they are printed.
inline constexpr common::About ABOUT{
    "msgsend",
    "A message sender: a two-row routing table gives each source a destination per input "
    "queue; three input queues sent in passes."};

inline constexpr common::MenuTexts MENU_TEXTS{
    "\n MAIN MENU':\n\t\t1- VISUALIZZA TABELLA .\n\t\t2- INCODA GENERICA.\n\t\t3- SEND "
    "\n\t\t4- VISUALIZZA CODE IN.\n\t\t0- EXIT."};

// ---- start-up: the routing table ----
inline constexpr const char* ROW_SOURCE_PROMPT_FORMAT = "\ninserisci sorgente %d :\n";
// The number is the input queue, 0 to 2, whose messages will get the destination typed here; it is
// not the row.
inline constexpr const char* ROW_DESTINATION_PROMPT_FORMAT = "inserisci destinazione: %d ";

// ---- choice 1: the routing table ----
inline constexpr const char* ROW_SOURCE_FORMAT = "\n sorgente %d: %s";
inline constexpr const char* ROW_COUNT_FORMAT = "\t conteggio : %lld\n";
inline constexpr std::string_view ROW_DESTINATIONS_HEADER = " destinazioni: ";
// Carries no newline, so a row's three destinations share one line; the next row's
// ROW_SOURCE_FORMAT opens with the line break.
inline constexpr const char* ROW_DESTINATION_FORMAT = "\t%d-%s ";

// ---- choice 2: a message in ----
inline constexpr const char* QUEUE_PROMPT_FORMAT = "inserisci numero coda da 0 a %d:";
inline constexpr std::string_view SOURCE_PROMPT = "inserisci sorgente:";
// Ends the line so that the repeated SOURCE_PROMPT starts on a new one.
inline constexpr std::string_view UNKNOWN_SOURCE_TEXT = " sorgente sconosciuta\n";
inline constexpr std::string_view DESTINATION_PROMPT = "inserisci destinazione:";
inline constexpr std::string_view INFO_PROMPT = "inserisci informazione:";

// ---- choice 3: a message sent ----
inline constexpr const char* SENT_SOURCE_FORMAT = "\nsorgente : %s\n";
inline constexpr const char* SENT_DESTINATION_FORMAT = "destinazione : %s\n";
inline constexpr const char* SENT_INFO_FORMAT = "info : %s\n";

// ---- choice 4: the input queues ----
inline constexpr const char* QUEUE_HEADER_FORMAT = "\nCoda Num : %d";
// Shows the destination as typed, since routing happens at sending; SENT_DESTINATION_FORMAT may
// later show another for the same message.
inline constexpr const char* WAITING_MESSAGE_FORMAT = "\tSorgente=%s \tDestinazione=%s \tInfo=%s\n";

}  // namespace msgsend
