// addrbook's pictures: the book in surname order, step by step, with what each
// step marks as changed: people added at their place, deleted, and the prints
// that leave the book as it was; and the same dialogues as Graphviz graphs.
#include <gtest/gtest.h>

#include <string>

#include "addrbook.h"
#include "picture_steps.h"

namespace {

using test_support::LAST_COMMAND;
using test_support::PictureCase;

// One person a letter: "1 C c" adds surname C, name c, and short other words.
std::string add(const std::string& surname, const std::string& name) {
    return "1 " + surname + " " + name + " a p 9\n";
}

const std::string THREE = add("Rossi", "Mario") + add("Bianchi", "Luca") + add("Verdi", "Anna");
const std::string BOOK = "Bianchi/Luca/a/p/9 Rossi/Mario/a/p/9 Verdi/Anna/a/p/9";

TEST(AddrbookPicture, TheBookInSurnameOrder) {
    std::string seven;
    for (const char* surname : {"A", "B", "C", "D", "E", "F", "G"}) seven += add(surname, "n");
    const PictureCase rows[] = {
        {"a1", "", 0, {{"@layout", "book:double_list"}, {"book", ""}}},
        {"a2",
         add("Rossi", "Mario"),
         LAST_COMMAND,
         {{"book", "Rossi/Mario/a/p/9*"}, {"@changed", "book"}}},
        // Every field in its place; each new person marked where it goes.
        {"a3",
         add("Rossi", "Mario") + "1 Bianchi Luca via_Po fabbro 011223\n",
         LAST_COMMAND,
         {{"book", "Bianchi/Luca/via_Po/fabbro/011223* Rossi/Mario/a/p/9"}}},
        {"a4",
         THREE,
         LAST_COMMAND,
         {{"book", "Bianchi/Luca/a/p/9 Rossi/Mario/a/p/9 Verdi/Anna/a/p/9*"}}},
        {"a5",
         THREE + add("Neri", "Ugo"),
         LAST_COMMAND,
         {{"book", "Bianchi/Luca/a/p/9 Neri/Ugo/a/p/9* Rossi/Mario/a/p/9 Verdi/Anna/a/p/9"}}},
        // Equal surnames in the order they came.
        {"a6",
         THREE + add("Rossi", "Anna"),
         LAST_COMMAND,
         {{"book", "Bianchi/Luca/a/p/9 Rossi/Mario/a/p/9 Rossi/Anna/a/p/9* Verdi/Anna/a/p/9"}}},
        // Deleting the first, a middle and the last person; nothing is marked.
        {"d1",
         THREE + "2 Bianchi Luca\n",
         LAST_COMMAND,
         {{"book", "Rossi/Mario/a/p/9 Verdi/Anna/a/p/9"}, {"@changed", ""}}},
        {"d2",
         THREE + "2 Rossi Mario\n",
         LAST_COMMAND,
         {{"book", "Bianchi/Luca/a/p/9 Verdi/Anna/a/p/9"}}},
        {"d3",
         THREE + "2 Verdi Anna\n",
         LAST_COMMAND,
         {{"book", "Bianchi/Luca/a/p/9 Rossi/Mario/a/p/9"}}},
        // The first of two with the same names; a name not there leaves the book.
        {"d4",
         THREE + add("Rossi", "Mario") + "2 Rossi Mario\n",
         LAST_COMMAND,
         {{"book", "Bianchi/Luca/a/p/9 Rossi/Mario/a/p/9 Verdi/Anna/a/p/9"}}},
        {"d5", THREE + "2 Rossi Anna\n", LAST_COMMAND, {{"book", BOOK}, {"@changed", ""}}},
        {"d6", add("Solo", "x") + "2 Solo x\n", LAST_COMMAND, {{"book", ""}}},
        // A person deleted and added again is new to the book.
        {"d7",
         THREE + "2 Rossi Mario\n" + add("Rossi", "Mario"),
         LAST_COMMAND,
         {{"book", "Bianchi/Luca/a/p/9 Rossi/Mario/a/p/9* Verdi/Anna/a/p/9"}}},
        // The descending print turns the links round and back: the book is as it was.
        {"p1", THREE + "5\n", LAST_COMMAND, {{"book", BOOK}, {"@changed", ""}}},
        {"p2", THREE + "4 3 Rossi Mario\n", LAST_COMMAND, {{"book", BOOK}, {"@changed", ""}}},
        // A long book: its first four, a count, its last two; a deletion brings
        // one more into view, and that is no change.
        {"l1",
         seven,
         LAST_COMMAND,
         {{"book", "A/n/a/p/9 B/n/a/p/9 C/n/a/p/9 D/n/a/p/9 ..1 F/n/a/p/9 G/n/a/p/9*"}}},
        {"l2",
         seven + "2 B n\n",
         LAST_COMMAND,
         {{"book", "A/n/a/p/9 C/n/a/p/9 D/n/a/p/9 E/n/a/p/9 F/n/a/p/9 G/n/a/p/9"},
          {"@changed", ""}}},
    };
    test_support::expect_pictures(addrbook::run_addrbook, rows);
}

TEST(AddrbookPicture, GraphvizTakesEveryStep) {
    if (!test_support::dot_available()) GTEST_SKIP() << "Graphviz dot is not installed";
    const std::string words[] = {"{a|b}", "<script>", "\"q\\N", "&amp;\xE0", "x>y<z&#65;"};
    std::string input = "1";
    for (const std::string& word : words) input += " " + word;
    input += "\n1 Z " + words[0] + " a b c 5\n2 Z " + words[0] + "\n";
    test_support::expect_dot_accepts(addrbook::run_addrbook, "addrbook", input, words);
}

}  // namespace
