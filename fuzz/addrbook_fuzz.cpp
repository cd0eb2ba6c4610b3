// Feeds arbitrary bytes to a whole addrbook dialogue in memory, checking its
// book after every command (structure_check.h) and against a model of the
// program (models/addrbook_model.cpp), then replays the first bytes
// as operations on a book beside a plain model of it, checking the order, the
// unlinking and both prints.
//
// The replay costs the same for every input of its length or longer: at most
// MAX_OPERATIONS operations of three bytes, on a book of at most MAX_PEOPLE
// people (an addition to a full book is replayed as a deletion of the same
// name). After every operation the whole book is walked against the model.
// The prints, whose loops do nothing new past the third person, are
// checked the first time the book has each length up to PRINTED_LENGTH, and
// at the end: ascending, descending, and the book walked again, which the
// descending print takes apart and puts back together.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addrbook.h"
#include "console/clock.h"
#include "models/model_check.h"
#include "person.h"
#include "structure_check.h"

namespace {

constexpr std::size_t MAX_OPERATIONS = 64;
constexpr std::size_t MAX_PEOPLE = 8;
constexpr std::size_t PRINTED_LENGTH = 4;

// Few distinct names, so ties and duplicates are common.
constexpr std::string_view NAMES[] = {"A", "B", "a", "Rossi", "Ross", "\xE8", "Z", ""};
constexpr std::size_t NAME_COUNT = std::size(NAMES);

// A person of the model: the indices in NAMES of the surname and the name.
using Entry = std::pair<std::uint8_t, std::uint8_t>;
using Model = std::vector<Entry>;

void check(bool holds) {
    if (!holds) std::abort();
}

// NAMES as the book's fields hold them.
const addrbook::Word& word_of(std::uint8_t name) {
    static const auto words = [] {
        std::array<addrbook::Word, NAME_COUNT> all;
        for (std::size_t i = 0; i < NAME_COUNT; ++i) all[i].assign(NAMES[i]);
        return all;
    }();
    return words[name];
}

void append_lines(std::string& out, const Model& model, bool descending) {
    for (std::size_t i = 0; i < model.size(); ++i) {
        const auto [cognome, nome] = model[descending ? model.size() - 1 - i : i];
        out.append(NAMES[cognome]).append(" ").append(NAMES[nome]).append("   \n");
    }
}

// The book holds the model's people in the model's order, and nothing else.
void check_book(const addrbook::Person* book, const Model& model) {
    std::size_t at = 0;
    for (const addrbook::Person* p = book; p != nullptr; p = p->next, ++at) {
        check(at < model.size() && p->cognome == word_of(model[at].first) &&
              p->nome == word_of(model[at].second));
    }
    check(at == model.size());
}

// Ascending and descending against the model; then the book must be as it was.
void check_prints(common::Console& console, std::string& printed, const addrbook::Book& book,
                  const Model& model) {
    addrbook::print_ascending(console, book.head());
    addrbook::print_descending(console, book.head());
    console.flush();
    std::string expected;
    append_lines(expected, model, false);
    append_lines(expected, model, true);
    check(printed == expected);
    printed.clear();
    check_book(book.head(), model);
}

void replay_on_model(const std::uint8_t* data, std::size_t size) {
    addrbook::Book book;
    Model model;
    std::string printed;
    common::Console console("", [&](std::string_view piece) { printed.append(piece); });
    bool printed_at_length[PRINTED_LENGTH + 1] = {};
    for (std::size_t i = 0; i + 2 < size && i < 3 * MAX_OPERATIONS; i += 3) {
        const Entry wanted{static_cast<std::uint8_t>(data[i + 1] % NAME_COUNT),
                           static_cast<std::uint8_t>(data[i + 2] % NAME_COUNT)};
        const addrbook::Word& cognome = word_of(wanted.first);
        const addrbook::Word& nome = word_of(wanted.second);
        if (data[i] % 2 == 0 && model.size() < MAX_PEOPLE) {
            auto person = std::make_unique<addrbook::Person>();
            person->cognome = cognome;
            person->nome = nome;
            addrbook::link_by_surname(book, std::move(person));
            std::size_t at = 0;  // after every surname up to and including its own
            while (at < model.size() && NAMES[model[at].first] <= NAMES[wanted.first]) ++at;
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), wanted);
        } else {
            const std::unique_ptr<addrbook::Person> gone =
                addrbook::unlink_by_name(book, cognome, nome);
            std::size_t at = 0;
            while (at < model.size() && model[at] != wanted) ++at;
            check((gone != nullptr) == (at < model.size()));
            if (gone != nullptr) model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            bool still_there = false;
            for (const Entry& entry : model) still_there |= entry == wanted;
            check((addrbook::find_by_name(book, cognome, nome) != nullptr) == still_there);
        }
        check_book(book.head(), model);
        check(book.audit() == nullptr);
        if (model.size() <= PRINTED_LENGTH && !printed_at_length[model.size()]) {
            printed_at_length[model.size()] = true;
            check_prints(console, printed, book, model);
        }
    }
    check_prints(console, printed, book, model);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // Nothing reads the dialogue's output: it is dropped as it leaves the buffer.
        common::Console console(std::string_view(reinterpret_cast<const char*>(data), size),
                                [](std::string_view) {});
        const std::unique_ptr<fuzz::Model> model = fuzz::addrbook_model();
        fuzz::StructureCheck check(console, "addrbook", fuzz::model_for(size, *model));
        common::TestClock clock(0);
        addrbook::run_addrbook(console, clock);
    }
    replay_on_model(data, size);
    return 0;
}
