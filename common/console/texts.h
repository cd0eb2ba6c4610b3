// The texts that several programs share: the menu's answer to a choice that
// names no command, the closing text, and the answers to a bad token.
#pragma once

#include <string_view>

namespace common {

inline constexpr std::string_view MENU_ERROR_TEXT = "ERROR NUMERO ERRATO";
inline constexpr std::string_view CLOSING_TEXT = "END COMPUTATION\n";

// A token that is no number at a number prompt; the prompt comes again.
inline constexpr std::string_view NOT_A_NUMBER_TEXT = " numero errato\n";
// A number outside the queues, booths or lists there are; back to the menu.
inline constexpr std::string_view OUT_OF_RANGE_TEXT = " numero errato";
// A word typed at a UTF-8 terminal with a character that Latin-1 cannot hold,
// or at any terminal with a control character (an arrow key's escape sequence).
inline constexpr std::string_view NOT_LATIN1_TEXT =
    " parola con caratteri non ammessi (solo Latin-1)\n";
// A word longer than its field; the prompt comes again.
inline constexpr const char* WORD_TOO_LONG_FORMAT = " parola troppo lunga (massimo %d caratteri)\n";

}  // namespace common
