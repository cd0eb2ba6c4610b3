// Feeds arbitrary bytes to a whole addrbook dialogue in memory, then replays
// the first bytes as operations on a book beside a plain model of it, checking
// the order, the unlinking and both prints.
//
// The replay costs the same for every input of its length or longer: at most
// MAX_OPERATIONS operations of three bytes, on a book of at most MAX_PEOPLE
// people (an addition to a full book is replayed as a deletion of the same
// name). After every operation the whole book is walked against the model;
// the prints, whose result depends on the book's length and entries alone,
// are checked the first time the book reaches each length, and at the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addrbook.h"
#include "clock.h"
#include "list.h"
#include "person.h"

namespace {

using Model = std::vector<std::pair<std::string, std::string>>;

constexpr std::size_t MAX_OPERATIONS = 64;
constexpr std::size_t MAX_PEOPLE = 8;

void check(bool holds) {
    if (!holds) std::abort();
}

// Few distinct names, so ties and duplicates are common.
std::string_view name_of(std::uint8_t byte) {
    static constexpr std::string_view NAMES[] = {"A", "B", "a", "Rossi", "Ross", "\xE8", "Z", ""};
    return NAMES[byte & 7];
}

std::string expected_lines(const Model& model, bool descending) {
    std::string out;
    for (std::size_t i = 0; i < model.size(); ++i) {
        const auto& [cognome, nome] = model[descending ? model.size() - 1 - i : i];
        out += cognome + " " + nome + "   \n";
    }
    return out;
}

// The book holds the model's people in the model's order, and nothing else.
void check_book(const addrbook::Person* book, const Model& model) {
    std::size_t at = 0;
    for (const addrbook::Person* p = book; p != nullptr; p = p->next, ++at) {
        check(at < model.size() && p->cognome.view() == model[at].first &&
              p->nome.view() == model[at].second);
    }
    check(at == model.size());
}

// Ascending, descending (which turns every link round and back) and ascending
// again, against the model.
void check_prints(common::Console& console, std::string& printed, addrbook::Person* book,
                  const Model& model) {
    addrbook::print_ascending(console, book);
    addrbook::print_descending(console, book);
    addrbook::print_ascending(console, book);
    console.flush();
    const std::string ascending = expected_lines(model, false);
    check(printed == ascending + expected_lines(model, true) + ascending);
    printed.clear();
}

void replay_on_model(const std::uint8_t* data, std::size_t size) {
    addrbook::Person* book = nullptr;
    Model model;
    std::string printed;
    common::Console console("", [&](std::string_view piece) { printed.append(piece); });
    bool printed_at_length[MAX_PEOPLE + 1] = {};
    for (std::size_t i = 0; i + 2 < size && i < 3 * MAX_OPERATIONS; i += 3) {
        const std::string_view cognome = name_of(data[i + 1]), nome = name_of(data[i + 2]);
        addrbook::Word wanted_cognome, wanted_nome;
        wanted_cognome.assign(cognome);
        wanted_nome.assign(nome);
        if (data[i] % 2 == 0 && model.size() < MAX_PEOPLE) {
            auto* person = new addrbook::Person;
            person->cognome = wanted_cognome;
            person->nome = wanted_nome;
            addrbook::link_by_surname(book, person);
            std::size_t at = 0;
            while (at < model.size() && model[at].first <= cognome) ++at;
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at),
                         {std::string(cognome), std::string(nome)});
        } else {
            addrbook::Person* gone = addrbook::unlink_by_name(book, wanted_cognome, wanted_nome);
            std::size_t at = 0;
            while (at < model.size() && (model[at].first != cognome || model[at].second != nome))
                ++at;
            check((gone != nullptr) == (at < model.size()));
            if (gone != nullptr) model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            delete gone;
            bool still_there = false;
            for (const auto& [c, n] : model) still_there |= c == cognome && n == nome;
            check((addrbook::find_by_name(book, wanted_cognome, wanted_nome) != nullptr) ==
                  still_there);
        }
        check_book(book, model);
        if (!printed_at_length[model.size()]) {
            printed_at_length[model.size()] = true;
            check_prints(console, printed, book, model);
        }
    }
    check_prints(console, printed, book, model);
    common::delete_chain(book);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // Nothing reads the dialogue's output: it is dropped as it leaves the buffer.
        common::Console console(std::string_view(reinterpret_cast<const char*>(data), size),
                                [](std::string_view) {});
        common::TestClock clock(0);
        addrbook::run_addrbook(console, clock);
    }
    replay_on_model(data, size);
    return 0;
}
