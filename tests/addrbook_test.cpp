// Tests of addrbook: the ordered book, unlinking, both prints, and whole
// dialogues in memory and through the real program.
#include "addrbook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "person.h"
#include "pipe_session.h"
#include "shared_texts.h"
#include "transcript.h"

using addrbook::Person;
using common::Console;
using namespace test_support::texts;

namespace {

// Checks the address book at three levels: linking, unlinking and printing called directly, whole
// dialogues compared with exact transcripts, and the built executable driven through pipes. The
// constants below are the texts the book must print, and add() and line() build the matching input
// and output for one person. A dialogue row is therefore a string of typed tokens beside the
// menus, prompts and lines they must produce, in order. The direct tests fill their books through
// link_by_surname, so they depend on its ordering as well.
const std::string MENU =
    "\n MAIN MENU :\n\t\t1-aggiungi :\n\t\t2-cancella: \n\t\t3-ricerca: \n\t\t4-stampa "
    "crescente: \n\t\t5-stampa decrescente :\n\t\t0- EXIT \n";
// The book closes and refuses a menu choice in words of its own.
const std::string BOOK_CLOSING = "end computation";
const std::string BOOK_MENU_ERROR = "numero errato \n";
const std::string EMPTY = "errore lista vuota \n";
// Has no newline of its own; the next menu begins with one, so the two join correctly in a
// transcript.
const std::string NOT_FOUND = "errore nominativo non presente";
// Typed words are not echoed and the prompts carry no newline, so five prompts answered in turn
// appear as one run of text.
const std::string ADD_PROMPTS =
    "inserisci cognome:inserisci nome:inserisci indirizzo:inserisci professione:inserisci tel:";
// Deletion and look-up ask the same two questions, so both use this text.
const std::string NAME_PROMPTS = "inserisci cognome:inserisci nome:";

// The input that adds a person: surname, first name, address, profession, phone.
std::string add(const std::string& cognome, const std::string& nome) {
    // Every field is one word without blanks, because a blank would end it and feed the rest to
    // the next prompt. The phone is derived from the name lengths: Rossi Mario gives 5 * 100 + 5,
    // so 0505, and Bianchi Luca gives 0704.
    return "1 " + cognome + " " + nome + " via_" + nome + " prof " + "0" +
           std::to_string(cognome.size() * 100 + nome.size()) + "\n";
}
// The line the book prints for a person added by add().
std::string line(const std::string& cognome, const std::string& nome) {
    // Must build the same address, profession and phone as add(), or every transcript using the
    // pair fails. For Rossi Mario the line is "Rossi Mario via_Mario prof 0505".
    return cognome + " " + nome + " via_" + nome + " prof " + "0" +
           std::to_string(cognome.size() * 100 + nome.size()) + "\n";
}

// A book built directly from (cognome, nome) pairs by the list's own linking.
struct Book {
    addrbook::Book list;
    // People are linked in the order given, which is what lets a test tell ties apart. Only the
    // two names are filled; address, profession and phone stay empty.
    explicit Book(const std::vector<std::pair<std::string, std::string>>& people) {
        for (const auto& [cognome, nome] : people) {
            auto p = std::make_unique<Person>();
            // A name that does not fit fails here, rather than surfacing later as a puzzling
            // order.
            EXPECT_TRUE(p->cognome.assign(cognome));
            EXPECT_TRUE(p->nome.assign(nome));
            addrbook::link_by_surname(list, std::move(p));
        }
    }
    // Walks the chain from the head and copies the names out, so the result can still be compared
    // after the book has changed.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Person* p = list.head(); p != nullptr; p = p->next) {
            out.push_back(std::string(p->cognome.view()) + " " + std::string(p->nome.view()));
        }
        return out;
    }
};

// Wraps a literal in the type that unlink_by_name takes; the names passed here are short enough to
// fit.
addrbook::Word word(const char* text) {
    addrbook::Word w;
    w.assign(text);
    return w;
}

using Names = std::vector<std::string>;

// Each case adds people in one order and expects another. In the last one M 5 arrives after N 4
// but must land right behind M 1, its equal, and before N.
TEST(Book, KeepsSurnameByteOrderAndTiesInOrderOfAdding) {
    struct Case {
        const char* id;
        std::vector<std::pair<std::string, std::string>> added;
        Names expected;
    };
    // The order is that of unsigned bytes: Z (0x5A) comes before a (0x61), and 0xC8 after z
    // (0x7A). Comparing signed characters would make 0xC8 negative and put that surname first.
    const Case cases[] = {
        {"ties keep order of adding, nome plays no part",
         {{"Rossi", "Mario"}, {"Bianchi", "Luca"}, {"Rossi", "Anna"}},
         {"Bianchi Luca", "Rossi Mario", "Rossi Anna"}},
        {"upper case before lower case", {{"alfa", "a"}, {"Zeta", "z"}}, {"Zeta z", "alfa a"}},
        {"accented letters after every plain one",
         {{"\xC8rcole", "e"}, {"zz", "z"}, {"Aa", "a"}},
         {"Aa a", "zz z", "\xC8rcole e"}},
        {"a prefix before the longer surname",
         {{"Rossini", "g"}, {"Rossi", "m"}},
         {"Rossi m", "Rossini g"}},
        {"new first, new last, new in the middle",
         {{"M", "1"}, {"A", "2"}, {"Z", "3"}, {"N", "4"}, {"M", "5"}},
         {"A 2", "M 1", "M 5", "N 4", "Z 3"}},
    };
    for (const Case& c : cases) {
        Book book(c.added);
        EXPECT_EQ(book.names(), c.expected) << c.id;
    }
}

// Covers removal at the head, in the middle and at the end, where different links need repair, and
// two misses that each match only one of the names.
TEST(Book, UnlinksTheFirstPersonWithBothNamesAndKeepsTheRest) {
    struct Case {
        const char* id;
        const char* cognome;
        const char* nome;
        bool found;
        Names left;
    };
    const Case cases[] = {
        {"first", "A", "a", true, {"B b", "C c"}},
        {"middle", "B", "b", true, {"A a", "C c"}},
        {"last", "C", "c", true, {"A a", "B b"}},
        {"right surname, other first name", "B", "x", false, {"A a", "B b", "C c"}},
        {"first name of another surname", "A", "b", false, {"A a", "B b", "C c"}},
    };
    for (const Case& c : cases) {
        // Built afresh for each case, since a successful unlink changes the book.
        Book book({{"A", "a"}, {"B", "b"}, {"C", "c"}});
        // The result owns the person taken out, and is null when nobody has both names.
        const auto gone = addrbook::unlink_by_name(book.list, word(c.cognome), word(c.nome));
        EXPECT_EQ(gone != nullptr, c.found) << c.id;
        // Keeps a failed expectation above from turning into a null dereference, so the remaining
        // cases still run.
        if (gone != nullptr) {
            EXPECT_EQ(gone->cognome.view(), c.cognome) << c.id;
        }
        EXPECT_EQ(book.names(), c.left) << c.id;
    }
}

TEST(Book, DuplicatesGoInTheOrderTheyWereAdded) {
    Book book({{"Rossi", "Mario"}, {"Bianchi", "Luca"}, {"Rossi", "Mario"}});
    // Bianchi sorts first, so the two equal Rossi records are second and third. Their addresses
    // are kept because their names cannot tell them apart.
    const Person* earlier = book.list.head()->next;
    const Person* later = earlier->next;
    auto gone = addrbook::unlink_by_name(book.list, word("Rossi"), word("Mario"));
    EXPECT_EQ(gone.get(), earlier);
    EXPECT_EQ(book.list.head()->next, later);
    // Assigning to `gone` releases the first record, so `earlier` must not be followed from here
    // on; only `later` is compared below.
    gone = addrbook::unlink_by_name(book.list, word("Rossi"), word("Mario"));
    EXPECT_EQ(gone.get(), later);
    EXPECT_EQ(book.names(), Names{"Bianchi Luca"});
    EXPECT_EQ(addrbook::unlink_by_name(book.list, word("Rossi"), word("Mario")), nullptr);
}

// The print reads a book it may not write, and leaves it as it was.
TEST(Book, DescendingPrintLeavesTheBookAsItWas) {
    // Sizes zero, one, two and four, plus a book with a repeated surname, cover the lengths at
    // which reversing a chain tends to go wrong.
    for (const Names& added :
         {Names{}, Names{"A"}, Names{"A", "B"}, Names{"C", "A", "B", "D"}, Names{"B", "A", "B"}}) {
        std::vector<std::pair<std::string, std::string>> people;
        for (const std::string& s : added) people.push_back({s, "n"});
        Book book(people);
        const Names before = book.names();
        Console console("");
        // The const reference makes the compiler prove that the print needs no write access to the
        // book.
        const addrbook::Book& read_only = book.list;
        addrbook::print_descending(console, read_only.head());
        std::string expected;
        // The three blanks are the separators before the empty address, profession and phone:
        // surname A gives "A n", three blanks and a newline.
        for (auto it = before.rbegin(); it != before.rend(); ++it) expected += *it + "   \n";
        EXPECT_EQ(console.output(), expected);
        EXPECT_EQ(book.names(), before);
    }
}

// Guards against work that grows badly with length: recursion over the chain could exhaust the
// stack, and walking past all ties on every insertion would take about half a trillion steps.
TEST(Book, AMillionPeoplePrintBothWaysAndAreFreedWithoutRecursion) {
    constexpr int COUNT = 1'000'000;
    Console console("0");
    {
        addrbook::AddrbookState state;
        for (int i = 0; i < COUNT; ++i) {
            auto person = std::make_unique<Person>();
            // "first" < "last" < "x" in byte order, so although "last" is added at the end it
            // belongs second, and both ends of each print are known.
            person->cognome.assign(i == 0 ? "first" : i == COUNT - 1 ? "last" : "x");
            addrbook::link_by_surname(state.book, std::move(person));
        }
        addrbook::print_ascending(console, state.book.head());
        addrbook::print_descending(console, state.book.head());
        EXPECT_EQ(state.book.head()->cognome.view(), "first");
    }  // the book releases the whole chain
    const std::string& out = console.output();
    // Four blanks and a newline follow each surname, so an x line has 6 characters, "first" 10 and
    // "last" 9. One print is 999,998 * 6 + 19 = 6,000,007 characters, and the two together
    // 12,000,014.
    EXPECT_EQ(out.size(), 2u * ((COUNT - 2) * 6u + 10u + 9u));
    EXPECT_EQ(out.substr(0, 10), "first    \n");
    // The descending print comes second and ends with the lowest surname, so the whole output
    // closes with the line it opened with.
    EXPECT_EQ(out.substr(out.size() - 10), "first    \n");
}

// ---- whole dialogues ----

TEST(Dialogue, EmptyBookAndTheMenu) {
    // Each choice is preceded by a menu, so n choices before the 0 give n + 1 menus. In t2 a
    // deletion that asked for names would swallow the 3 as a surname and break the count.
    const test_support::Transcript rows[] = {
        // Choice 0 closes, without a newline.
        {"t1", "0", MENU + BOOK_CLOSING},
        // Choices 2 and 3 ask nothing and say nothing on an empty book.
        {"t2", "2 3 0", MENU + MENU + MENU + BOOK_CLOSING},
        // Choices 4 and 5 say the book is empty.
        {"t3", "4 5 0", MENU + EMPTY + MENU + EMPTY + MENU + BOOK_CLOSING},
        // Choices 1 to 5: just past either end, and tokens that are no number.
        {"t4", "6 -1 abc 1e3 2147483648 0",
         MENU + BOOK_MENU_ERROR + MENU + BOOK_MENU_ERROR + MENU + BOOK_MENU_ERROR + MENU +
             BOOK_MENU_ERROR + MENU + BOOK_MENU_ERROR + MENU + BOOK_CLOSING},
    };
    test_support::expect_transcripts(addrbook::run_addrbook, rows);
}

TEST(Dialogue, AddPrintFindDelete) {
    // Shared start of t5 to t9. The book then reads Bianchi Luca, Rossi Mario, Rossi Anna, with
    // Mario ahead of Anna only because he was added first.
    const std::string three = add("Rossi", "Mario") + add("Bianchi", "Luca") + add("Rossi", "Anna");
    const std::string after_three = MENU + ADD_PROMPTS + MENU + ADD_PROMPTS + MENU + ADD_PROMPTS;
    // Deletion never reports its outcome, so t8 and t9 print the book afterwards to show what was
    // removed. A failed look-up, as in t7, does say so.
    const test_support::Transcript rows[] = {
        // Both prints, ties in the order of adding.
        {"t5", three + "4 5 0",
         after_three + MENU + line("Bianchi", "Luca") + line("Rossi", "Mario") +
             line("Rossi", "Anna") + MENU + line("Rossi", "Anna") + line("Rossi", "Mario") +
             line("Bianchi", "Luca") + MENU + BOOK_CLOSING},
        // A look-up prints only the person's line.
        {"t6", three + "3 Rossi Anna 0",
         after_three + MENU + NAME_PROMPTS + line("Rossi", "Anna") + MENU + BOOK_CLOSING},
        // A look-up with another first name finds nobody.
        {"t7", three + "3 Rossi Luca 0",
         after_three + MENU + NAME_PROMPTS + NOT_FOUND + MENU + BOOK_CLOSING},
        // Deleting a person nobody has is silent.
        {"t8", three + "2 Verdi Mario 4 0",
         after_three + MENU + NAME_PROMPTS + MENU + line("Bianchi", "Luca") +
             line("Rossi", "Mario") + line("Rossi", "Anna") + MENU + BOOK_CLOSING},
        // Deleting the middle person.
        {"t9", three + "2 Rossi Mario 4 0",
         after_three + MENU + NAME_PROMPTS + MENU + line("Bianchi", "Luca") +
             line("Rossi", "Anna") + MENU + BOOK_CLOSING},
        // Deleting the only person empties the book.
        {"t10", add("Rossi", "Mario") + "2 Rossi Mario 2 3 4 5 0",
         MENU + ADD_PROMPTS + MENU + NAME_PROMPTS + MENU + MENU + MENU + EMPTY + MENU + EMPTY +
             MENU + BOOK_CLOSING},
        // The same person twice: two deletions remove both.
        {"t11", add("Rossi", "Mario") + add("Rossi", "Mario") + "2 Rossi Mario 4 2 Rossi Mario 4 0",
         MENU + ADD_PROMPTS + MENU + ADD_PROMPTS + MENU + NAME_PROMPTS + MENU +
             line("Rossi", "Mario") + MENU + NAME_PROMPTS + MENU + EMPTY + MENU + BOOK_CLOSING},
    };
    test_support::expect_transcripts(addrbook::run_addrbook, rows);
}

TEST(Dialogue, WordsThatDoNotFitAreRefusedWholeAtEveryPrompt) {
    // Names and address hold 19 characters and the phone 15; w20 and t16 are one over. A refused
    // word must be consumed entirely, since a leftover character would answer the repeated prompt.
    const std::string w19(19, 'c'), w20(20, 'c'), t15(15, '9'), t16(16, '9');
    const test_support::Transcript rows[] = {
        // A new person: every field just past its limit, then at it.
        {"t12",
         "1 " + w20 + " " + w19 + " " + w20 + " " + w19 + " " + w20 + " i p " + t16 + " " + t15 +
             " 4 0",
         MENU + "inserisci cognome:" + too_long(19) + "inserisci cognome:inserisci nome:" +
             too_long(19) + "inserisci nome:inserisci indirizzo:" + too_long(19) +
             "inserisci indirizzo:inserisci professione:inserisci tel:" + too_long(15) +
             "inserisci tel:" + MENU + w19 + " " + w19 + " i p " + t15 + "\n" + MENU +
             BOOK_CLOSING},
        // Look-up and deletion refuse the long word and keep the surname typed.
        {"t13",
         add("Rossi", "Mario") + "3 " + w20 + " Rossi " + w20 + " Mario 2 Rossi " + w20 +
             " Mario 4 0",
         MENU + ADD_PROMPTS + MENU + "inserisci cognome:" + too_long(19) +
             "inserisci cognome:inserisci nome:" + too_long(19) + "inserisci nome:" +
             line("Rossi", "Mario") + MENU + "inserisci cognome:inserisci nome:" + too_long(19) +
             "inserisci nome:" + MENU + EMPTY + MENU + BOOK_CLOSING},
    };
    test_support::expect_transcripts(addrbook::run_addrbook, rows);
}

TEST(Dialogue, EndOfInputAnywhereEndsQuietly) {
    // Every prompt, a refused word, a refused choice, both prints, a look-up
    // that finds and one that does not, both deletions, and the empty book.
    const std::string session = "1 " + std::string(30, 'x') + " Rossi Mario via prof 1\n" +
                                add("Bianchi", "Luca") + "9 x 4 5 3 Rossi Mario 3 Rossi Luca " +
                                "2 Verdi Anna 2 Rossi Mario 2 Bianchi Luca 4 2 3 0";
    const test_support::Transcript rows[] = {
        {"t14", session,
         MENU + "inserisci cognome:" + too_long(19) + ADD_PROMPTS + MENU + ADD_PROMPTS + MENU +
             BOOK_MENU_ERROR + MENU + BOOK_MENU_ERROR + MENU + line("Bianchi", "Luca") +
             "Rossi Mario via prof 1\n" + MENU + "Rossi Mario via prof 1\n" +
             line("Bianchi", "Luca") + MENU + NAME_PROMPTS + "Rossi Mario via prof 1\n" + MENU +
             NAME_PROMPTS + NOT_FOUND + MENU + NAME_PROMPTS + MENU + NAME_PROMPTS + MENU +
             NAME_PROMPTS + MENU + EMPTY + MENU + MENU + MENU + BOOK_CLOSING},
    };
    test_support::expect_transcripts(addrbook::run_addrbook, rows);
    // The same session serves again for input that stops early, which is why it visits so many
    // different prompts and outcomes.
    test_support::expect_quiet_end_after_every_token(addrbook::run_addrbook, session, BOOK_CLOSING);
}

// ---- the real program on pipes ----

const std::string PROGRAM = std::string(BIN_DIR) + "/addrbook";

TEST(Executable, PipedSessionEndsCleanly) {
    // In t15 the descending print puts alfa before Zeta, as lower case sorts higher. In t16 the
    // input runs out at the third prompt, so the output stops there without the closing words.
    const test_support::Transcript rows[] = {
        // A whole session with choice 0.
        {"t15", add("Zeta", "z") + add("alfa", "a") + "5 3 alfa b 0",
         MENU + ADD_PROMPTS + MENU + ADD_PROMPTS + MENU + line("alfa", "a") + line("Zeta", "z") +
             MENU + NAME_PROMPTS + NOT_FOUND + MENU + BOOK_CLOSING},
        // Input ending at a prompt, after blanks of every kind.
        {"t16", "1 Rossi\r\n\tMario",
         MENU + "inserisci cognome:inserisci nome:inserisci indirizzo:"},
    };
    for (const test_support::Transcript& row : rows) {
        test_support::PipeResult result = test_support::run_piped(PROGRAM, row.input);
        EXPECT_EQ(result.output, row.expected) << "row " << row.id;
        // Nothing may reach standard error, and the exit status must be 0 even when the input ends
        // in mid-question.
        EXPECT_EQ(result.errors, "") << "row " << row.id;
        EXPECT_EQ(result.exit_status, 0) << "row " << row.id;
    }
}

// Output to a pipe is normally held in a buffer, so a prompt left unflushed would leave both sides
// waiting for each other.
TEST(Executable, EveryPromptIsVisibleBeforeTheProgramWaits) {
    // Each step pairs the text that must have appeared with the input sent next. The second step
    // answers all five questions at once, so the other four prompts and the menu arrive together
    // in the third.
    const test_support::Step steps[] = {
        {MENU, "1\n"},
        {"inserisci cognome:", "Rossi Mario via prof 123\n"},
        {"inserisci nome:inserisci indirizzo:inserisci professione:inserisci tel:" + MENU, "3\n"},
        {"inserisci cognome:", "Rossi\n"},
        {"inserisci nome:", "Mario\n"},
        {"Rossi Mario via prof 123\n" + MENU, "0\n"},
        {BOOK_CLOSING, ""},
    };
    test_support::expect_steps(PROGRAM, steps);
}

}  // namespace
