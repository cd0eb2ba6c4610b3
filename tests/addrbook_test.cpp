// Tests of addrbook: the ordered book, unlinking, both prints, and whole
// dialogues in memory and through the real program.
#include "addrbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "person.h"
#include "pipe_session.h"
#include "queue.h"

using addrbook::Person;
using common::Console;

namespace {

const std::string MENU =
    "\n MAIN MENU :\n\t\t1-aggiungi :\n\t\t2-cancella: \n\t\t3-ricerca: \n\t\t4-stampa "
    "crescente: \n\t\t5-stampa decrescente :\n\t\t0- EXIT \n";
const std::string CLOSING = "end computation";
const std::string ERROR = "numero errato \n";
const std::string EMPTY = "errore lista vuota \n";
const std::string NOT_FOUND = "errore nominativo non presente";
const std::string ADD_PROMPTS =
    "inserisci cognome:inserisci nome:inserisci indirizzo:inserisci professione:inserisci tel:";
const std::string NAME_PROMPTS = "inserisci cognome:inserisci nome:";

std::string run(std::string_view input) {
    Console console(input);
    addrbook::run_addrbook(console);
    return console.output();
}

// The input that adds a person: surname, first name, address, profession, phone.
std::string add(const std::string& cognome, const std::string& nome) {
    return "1 " + cognome + " " + nome + " via_" + nome + " prof " + "0" +
           std::to_string(cognome.size() * 100 + nome.size()) + "\n";
}
// The line the book prints for a person added by add().
std::string line(const std::string& cognome, const std::string& nome) {
    return cognome + " " + nome + " via_" + nome + " prof " + "0" +
           std::to_string(cognome.size() * 100 + nome.size()) + "\n";
}

// A book built directly from (cognome, nome) pairs by the list's own linking.
struct Book {
    Person* first = nullptr;
    explicit Book(const std::vector<std::pair<std::string, std::string>>& people) {
        for (const auto& [cognome, nome] : people) {
            Person* p = new Person;
            EXPECT_TRUE(p->cognome.assign(cognome));
            EXPECT_TRUE(p->nome.assign(nome));
            addrbook::link_by_surname(first, p);
        }
    }
    ~Book() { common::delete_chain(first); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Person* p = first; p != nullptr; p = p->next) {
            out.push_back(std::string(p->cognome.view()) + " " + std::string(p->nome.view()));
        }
        return out;
    }
};

addrbook::Word word(const char* text) {
    addrbook::Word w;
    w.assign(text);
    return w;
}

using Names = std::vector<std::string>;

TEST(Book, KeepsSurnameByteOrderAndTiesInOrderOfAdding) {
    struct Case {
        const char* id;
        std::vector<std::pair<std::string, std::string>> added;
        Names expected;
    };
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
        Book book({{"A", "a"}, {"B", "b"}, {"C", "c"}});
        Person* gone = addrbook::unlink_by_name(book.first, word(c.cognome), word(c.nome));
        EXPECT_EQ(gone != nullptr, c.found) << c.id;
        if (gone != nullptr) {
            EXPECT_EQ(gone->cognome.view(), c.cognome) << c.id;
            delete gone;
        }
        EXPECT_EQ(book.names(), c.left) << c.id;
    }
}

TEST(Book, DuplicatesGoInTheOrderTheyWereAdded) {
    Book book({{"Rossi", "Mario"}, {"Bianchi", "Luca"}, {"Rossi", "Mario"}});
    Person* earlier = book.first->next;
    Person* later = earlier->next;
    Person* gone = addrbook::unlink_by_name(book.first, word("Rossi"), word("Mario"));
    EXPECT_EQ(gone, earlier);
    delete gone;
    EXPECT_EQ(book.first->next, later);
    gone = addrbook::unlink_by_name(book.first, word("Rossi"), word("Mario"));
    EXPECT_EQ(gone, later);
    delete gone;
    EXPECT_EQ(book.names(), Names{"Bianchi Luca"});
    EXPECT_EQ(addrbook::unlink_by_name(book.first, word("Rossi"), word("Mario")), nullptr);
}

TEST(Book, DescendingPrintLeavesTheBookAsItWas) {
    for (const Names& added : {Names{}, Names{"A"}, Names{"A", "B"}, Names{"C", "A", "B", "D"}}) {
        std::vector<std::pair<std::string, std::string>> people;
        for (const std::string& s : added) people.push_back({s, "n"});
        Book book(people);
        const Names before = book.names();
        Console console("");
        addrbook::print_descending(console, book.first);
        std::string expected;
        for (auto it = before.rbegin(); it != before.rend(); ++it) expected += *it + "   \n";
        EXPECT_EQ(console.output(), expected);
        EXPECT_EQ(book.names(), before);
    }
}

TEST(Book, AMillionPeoplePrintBothWaysAndAreFreedWithoutRecursion) {
    constexpr int COUNT = 1'000'000;
    Console console("0");
    {
        addrbook::AddrbookState state;
        Person** link = &state.book;
        for (int i = 0; i < COUNT; ++i) {
            *link = new Person;
            (*link)->cognome.assign(i == 0 ? "first" : i == COUNT - 1 ? "last" : "x");
            link = &(*link)->next;
        }
        addrbook::print_ascending(console, state.book);
        addrbook::print_descending(console, state.book);
        EXPECT_EQ(state.book->cognome.view(), "first");  // links restored
    }                                                    // the destructor releases the whole chain
    const std::string& out = console.output();
    EXPECT_EQ(out.size(), 2u * ((COUNT - 2) * 6u + 10u + 9u));
    EXPECT_EQ(out.substr(0, 10), "first    \n");
    EXPECT_EQ(out.substr(out.size() - 10), "first    \n");
}

struct Transcript {
    const char* id;
    std::string input;
    std::string expected;
};

void expect_transcripts(const std::vector<Transcript>& cases) {
    for (const Transcript& c : cases) EXPECT_EQ(run(c.input), c.expected) << c.id;
}

TEST(Dialogue, EmptyBookAndTheMenu) {
    expect_transcripts({
        {"choice 0 closes without a newline", "0", MENU + CLOSING},
        {"choices 2 and 3 do nothing on an empty book", "2 3 0", MENU + MENU + MENU + CLOSING},
        {"choices 4 and 5 say the book is empty", "4 5 0",
         MENU + EMPTY + MENU + EMPTY + MENU + CLOSING},
        {"choices out of range and tokens that are no number", "6 -1 abc 1e3 2147483648 0",
         MENU + ERROR + MENU + ERROR + MENU + ERROR + MENU + ERROR + MENU + ERROR + MENU + CLOSING},
    });
}

TEST(Dialogue, AddPrintFindDelete) {
    const std::string three = add("Rossi", "Mario") + add("Bianchi", "Luca") + add("Rossi", "Anna");
    const std::string after_three = MENU + ADD_PROMPTS + MENU + ADD_PROMPTS + MENU + ADD_PROMPTS;
    expect_transcripts({
        {"both prints, ties in the order of adding", three + "4 5 0",
         after_three + MENU + line("Bianchi", "Luca") + line("Rossi", "Mario") +
             line("Rossi", "Anna") + MENU + line("Rossi", "Anna") + line("Rossi", "Mario") +
             line("Bianchi", "Luca") + MENU + CLOSING},
        {"a look-up prints only the person's line", three + "3 Rossi Anna 0",
         after_three + MENU + NAME_PROMPTS + line("Rossi", "Anna") + MENU + CLOSING},
        {"a look-up with another first name finds nobody", three + "3 Rossi Luca 0",
         after_three + MENU + NAME_PROMPTS + NOT_FOUND + MENU + CLOSING},
        {"deleting a person nobody has is silent", three + "2 Verdi Mario 4 0",
         after_three + MENU + NAME_PROMPTS + MENU + line("Bianchi", "Luca") +
             line("Rossi", "Mario") + line("Rossi", "Anna") + MENU + CLOSING},
        {"deleting the middle person", three + "2 Rossi Mario 4 0",
         after_three + MENU + NAME_PROMPTS + MENU + line("Bianchi", "Luca") +
             line("Rossi", "Anna") + MENU + CLOSING},
        {"deleting the only person empties the book",
         add("Rossi", "Mario") + "2 Rossi Mario 2 3 4 5 0",
         MENU + ADD_PROMPTS + MENU + NAME_PROMPTS + MENU + MENU + MENU + EMPTY + MENU + EMPTY +
             MENU + CLOSING},
        {"the same person twice: two deletions remove both",
         add("Rossi", "Mario") + add("Rossi", "Mario") + "2 Rossi Mario 4 2 Rossi Mario 4 0",
         MENU + ADD_PROMPTS + MENU + ADD_PROMPTS + MENU + NAME_PROMPTS + MENU +
             line("Rossi", "Mario") + MENU + NAME_PROMPTS + MENU + EMPTY + MENU + CLOSING},
    });
}

TEST(Dialogue, WordsThatDoNotFitAreRefusedWholeAtEveryPrompt) {
    const std::string w19(19, 'c'), w20(20, 'c'), t15(15, '9'), t16(16, '9');
    const std::string too_long_19 = " parola troppo lunga (massimo 19 caratteri)\n";
    const std::string too_long_15 = " parola troppo lunga (massimo 15 caratteri)\n";
    expect_transcripts({
        {"new person: every field at and past its limit",
         "1 " + w20 + " " + w19 + " " + w20 + " " + w19 + " " + w20 + " i p " + t16 + " " + t15 +
             " 4 0",
         MENU + "inserisci cognome:" + too_long_19 + "inserisci cognome:inserisci nome:" +
             too_long_19 + "inserisci nome:inserisci indirizzo:" + too_long_19 +
             "inserisci indirizzo:inserisci professione:inserisci tel:" + too_long_15 +
             "inserisci tel:" + MENU + w19 + " " + w19 + " i p " + t15 + "\n" + MENU + CLOSING},
        {"look-up and deletion refuse the long word and keep the surname typed",
         add("Rossi", "Mario") + "3 " + w20 + " Rossi " + w20 + " Mario 2 Rossi " + w20 +
             " Mario 4 0",
         MENU + ADD_PROMPTS + MENU + "inserisci cognome:" + too_long_19 +
             "inserisci cognome:inserisci nome:" + too_long_19 + "inserisci nome:" +
             line("Rossi", "Mario") + MENU + "inserisci cognome:inserisci nome:" + too_long_19 +
             "inserisci nome:" + MENU + EMPTY + MENU + CLOSING},
    });
}

TEST(Dialogue, EndOfInputAtAnyPromptEndsAtOnce) {
    const std::string book = add("Rossi", "Mario");
    const std::string booked = MENU + ADD_PROMPTS;
    expect_transcripts({
        {"at the menu", "", MENU},
        {"after a bad choice", "9", MENU + ERROR + MENU},
        {"at the surname of a new person", "1", MENU + "inserisci cognome:"},
        {"at the phone of a new person", "1 a b c d", MENU + ADD_PROMPTS},
        {"after a refused word", "1 " + std::string(30, 'x'),
         MENU + "inserisci cognome: parola troppo lunga (massimo 19 caratteri)\n"
                "inserisci cognome:"},
        {"at a deletion's first name", book + "2 Rossi", booked + MENU + NAME_PROMPTS},
        {"at a look-up's surname", book + "3", booked + MENU + "inserisci cognome:"},
    });
}

TEST(Program, PipedSessionEndsCleanly) {
    const std::string program = std::string(BIN_DIR) + "/addrbook";
    struct Case {
        const char* id;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"a whole session with choice 0", add("Zeta", "z") + add("alfa", "a") + "5 3 alfa b 0",
         MENU + ADD_PROMPTS + MENU + ADD_PROMPTS + MENU + line("alfa", "a") + line("Zeta", "z") +
             MENU + NAME_PROMPTS + NOT_FOUND + MENU + CLOSING},
        {"input ending at a prompt", "1 Rossi\r\n\tMario",
         MENU + "inserisci cognome:inserisci nome:inserisci indirizzo:"},
    };
    for (const Case& c : cases) {
        test_support::PipeResult result = test_support::run_piped(program, c.input);
        EXPECT_EQ(result.output, c.expected) << c.id;
        EXPECT_EQ(result.errors, "") << c.id;
        EXPECT_EQ(result.exit_status, 0) << c.id;
    }
}

TEST(Program, ShowsEachPromptBeforeWaiting) {
    test_support::PipeDriver driver(std::string(BIN_DIR) + "/addrbook");
    EXPECT_EQ(driver.read_until(MENU), MENU);
    driver.send("1\n");
    EXPECT_EQ(driver.read_until("inserisci cognome:"), "inserisci cognome:");
    driver.send("Rossi Mario via prof 123\n");
    EXPECT_EQ(driver.read_until(MENU),
              "inserisci nome:inserisci indirizzo:inserisci "
              "professione:inserisci tel:" +
                  MENU);
    driver.send("3\n");
    EXPECT_EQ(driver.read_until("inserisci cognome:"), "inserisci cognome:");
    driver.send("Rossi\n");
    EXPECT_EQ(driver.read_until("inserisci nome:"), "inserisci nome:");
    driver.send("Mario\n");
    EXPECT_EQ(driver.read_until(MENU), "Rossi Mario via prof 123\n" + MENU);
    driver.send("0\n");
    std::string rest;
    EXPECT_EQ(driver.finish(&rest), 0);
    EXPECT_EQ(rest, CLOSING);
}

}  // namespace
