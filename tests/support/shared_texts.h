// The texts that every program says in the same words, as the tests expect to
// read them: the menu's answer to a choice that names no command, the closing
// text, and the answers to a token refused at a prompt. They are written out
// here rather than taken from common/console/texts.h, so that a change to a text there
// fails a test instead of moving the expectation along with it.
#pragma once

#include <string>

namespace test_support::texts {

inline const std::string MENU_ERROR = "ERROR NUMERO ERRATO";
inline const std::string CLOSING = "END COMPUTATION\n";

// A token that is no number at a number prompt, or a number out of range at a
// prompt that insists on one in range; the prompt comes again.
inline const std::string NOT_A_NUMBER = " numero errato\n";
// A number outside the queues, booths or lists there are; back to the menu.
inline const std::string OUT_OF_RANGE = " numero errato";
// A word typed at a UTF-8 terminal with a character that Latin-1 cannot hold.
inline const std::string NOT_LATIN1 = " parola con caratteri non ammessi (solo Latin-1)\n";

// A word longer than the `most` characters its field holds; the prompt comes again.
inline std::string too_long(int most) {
    return " parola troppo lunga (massimo " + std::to_string(most) + " caratteri)\n";
}

}  // namespace test_support::texts
