// addrbook as a model: the book in surname order, a new person after every
// one of an equal or smaller surname; a deletion takes, and a look-up prints,
// the first person in book order with both the surname and the name typed;
// the prints of the whole book, first to last and last to first.
#include <algorithm>
#include <string>

#include "model_check.h"

namespace fuzz {
namespace {

constexpr std::int32_t HIGHEST_CHOICE = 5;
constexpr std::size_t WORD = 19;  // surname, name, address, profession
constexpr std::size_t TEL = 15;
constexpr std::string_view NOT_FOUND = "errore nominativo non presente";

enum Field { COGNOME, NOME, INDIRIZZO, PROFESSIONE, TEL_FIELD };

class AddrbookModel final : public Model {
  public:
    AddrbookModel() : Model("addrbook", {}) { add_group("book", COGNOME); }

    bool wants_output() const override { return true; }

    bool step(const StepSeen& seen) override {
        Tokens tokens(seen.tokens);
        if (seen.step.kind != common::Step::CHOICE) return true;
        tokens.skip_menu(HIGHEST_CHOICE);
        if (seen.step.choice == 1) add(tokens);
        // On an empty book a deletion and a look-up ask nothing.
        if ((seen.step.choice == 2 || seen.step.choice == 3) && !book().empty()) {
            const std::string cognome = tokens.word(WORD).value();
            const std::string nome = tokens.word(WORD).value();
            const auto found = std::find_if(book().begin(), book().end(), [&](const Row& person) {
                return person[COGNOME] == cognome && person[NOME] == nome;
            });
            if (seen.step.choice == 2 && found != book().end()) {
                erase(0, static_cast<std::size_t>(found - book().begin()));
            }
            if (seen.step.choice == 3) look_up(seen, found == book().end() ? nullptr : &*found);
        }
        if (seen.step.choice == 4 || seen.step.choice == 5) print(seen, seen.step.choice == 5);
        return true;
    }

  private:
    const std::deque<Row>& book() const { return rows_seen(0); }

    void add(Tokens& tokens) {
        Row person(5);
        person[COGNOME] = tokens.word(WORD).value();
        person[NOME] = tokens.word(WORD).value();
        person[INDIRIZZO] = tokens.word(WORD).value();
        person[PROFESSIONE] = tokens.word(WORD).value();
        person[TEL_FIELD] = tokens.word(TEL).value();
        const auto at = std::upper_bound(
            book().begin(), book().end(), person[COGNOME],
            [](const std::string& key, const Row& row) { return bytes_before(key, row[COGNOME]); });
        insert(0, static_cast<std::size_t>(at - book().begin()), std::move(person));
    }

    static void add_line(Printed& printed, const Row& person) {
        printed.text(person[COGNOME]).text(" ").text(person[NOME]).text(" ");
        printed.text(person[INDIRIZZO]).text(" ").text(person[PROFESSIONE]).text(" ");
        printed.text(person[TEL_FIELD]).text("\n");
    }

    // The look-up prints the person's line, or the text of a name not there.
    void look_up(const StepSeen& seen, const Row* person) const {
        Printed printed;
        if (person != nullptr) {
            add_line(printed, *person);
        } else {
            printed.text(NOT_FOUND);
        }
        expect_printed("addrbook", seen, printed);
    }

    // Choices 4 and 5: every person, in book order or the reverse.
    void print(const StepSeen& seen, bool descending) const {
        Printed printed;
        if (book().empty()) printed.text("errore lista vuota \n");
        for (std::size_t i = 0; i < book().size(); ++i)
            add_line(printed, book()[descending ? book().size() - 1 - i : i]);
        expect_printed("addrbook", seen, printed);
    }
};

}  // namespace

std::unique_ptr<Model> addrbook_model() {
    return std::make_unique<AddrbookModel>();
}

}  // namespace fuzz
