// addrbook as a model: the book in surname order, a new person after every
// one of an equal or smaller surname; a deletion takes, and a look-up prints,
// the first person in book order with both the surname and the name typed.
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
        // std::string orders bytes as unsigned, as strcmp does.
        const auto at = std::upper_bound(
            book().begin(), book().end(), person[COGNOME],
            [](const std::string& key, const Row& row) { return key < row[COGNOME]; });
        insert(0, static_cast<std::size_t>(at - book().begin()), std::move(person));
    }

    // The look-up prints the person's line, or the text of a name not there.
    void look_up(const StepSeen& seen, const Row* person) {
        std::string expected(NOT_FOUND);
        if (person != nullptr) {
            expected = (*person)[COGNOME] + " " + (*person)[NOME] + " " + (*person)[INDIRIZZO] +
                       " " + (*person)[PROFESSIONE] + " " + (*person)[TEL_FIELD] + "\n";
        }
        if (!seen.output.ends_with(expected)) {
            model_fail("addrbook", seen.step,
                       "the look-up did not end by printing " + shown_line(expected));
        }
    }

    static std::string shown_line(const std::string& line) {
        return line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
    }
};

}  // namespace

std::unique_ptr<Model> addrbook_model() {
    return std::make_unique<AddrbookModel>();
}

}  // namespace fuzz
