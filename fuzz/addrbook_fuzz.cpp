// Feeds arbitrary bytes to a whole addrbook dialogue in memory, then replays
// the same bytes as operations on a book beside a plain model of it, checking
// the order, the unlinking and both prints after every step.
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

void check(bool holds) {
    if (!holds) std::abort();
}

// Few distinct names, so ties and duplicates are common.
std::string name_of(std::uint8_t byte) {
    static const char* const NAMES[] = {"A", "B", "a", "Rossi", "Ross", "\xE8", "Z", ""};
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

void replay_on_model(const std::uint8_t* data, std::size_t size) {
    addrbook::Person* book = nullptr;
    Model model;
    for (std::size_t i = 0; i + 2 < size; i += 3) {
        const std::string cognome = name_of(data[i + 1]), nome = name_of(data[i + 2]);
        addrbook::Word wanted_cognome, wanted_nome;
        wanted_cognome.assign(cognome);
        wanted_nome.assign(nome);
        if (data[i] % 2 == 0) {
            auto* person = new addrbook::Person;
            person->cognome = wanted_cognome;
            person->nome = wanted_nome;
            addrbook::link_by_surname(book, person);
            std::size_t at = 0;
            while (at < model.size() && model[at].first <= cognome) ++at;
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), {cognome, nome});
        } else {
            addrbook::Person* gone = addrbook::unlink_by_name(book, wanted_cognome, wanted_nome);
            std::size_t at = 0;
            while (at < model.size() && model[at] != std::pair(cognome, nome)) ++at;
            check((gone != nullptr) == (at < model.size()));
            if (gone != nullptr) model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            delete gone;
            bool still_there = false;
            for (const auto& entry : model) still_there |= entry == std::pair(cognome, nome);
            check((addrbook::find_by_name(book, wanted_cognome, wanted_nome) != nullptr) ==
                  still_there);
        }
        common::Console console("");
        addrbook::print_ascending(console, book);
        addrbook::print_descending(console, book);
        addrbook::print_ascending(console, book);
        const std::string ascending = expected_lines(model, false);
        check(console.output() == ascending + expected_lines(model, true) + ascending);
    }
    common::delete_chain(book);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    common::Console console(std::string_view(reinterpret_cast<const char*>(data), size));
    common::TestClock clock(0);
    addrbook::run_addrbook(console, clock);
    replay_on_model(data, size);
    return 0;
}
