// unitcharge as a model: the request queue, and the charging that adds each
// request's service units (2, 4, 8 or 5 for services 1 to 4) to its surname's
// total in that service's tree, kept in strcmp order; the print of the four
// trees, each surname with its total in that order.
#include <algorithm>
#include <array>
#include <string>

#include "model_check.h"

namespace fuzz {
namespace {

constexpr int SERVICES = 4;
constexpr std::array<std::int64_t, SERVICES> UNITS = {2, 4, 8, 5};
constexpr std::size_t SURNAME = 19;

class UnitchargeModel final : public Model {
  public:
    UnitchargeModel() : Model("unitcharge", {}) {
        add_group("request_queue");
        for (int k = 1; k <= SERVICES; ++k) add_group("service_trees[" + decimal(k) + "]", 0);
    }

    bool step(const StepSeen& seen) override {
        Tokens tokens(seen.tokens);
        if (seen.step.kind == common::Step::CHOICE) {
            tokens.skip_menu(3);
            if (seen.step.choice == 1) {
                const std::int32_t code = tokens.number().value();
                if (code >= 1 && code <= SERVICES)
                    append(0, {decimal(code), tokens.word(SURNAME).value()});
            }
            if (seen.step.choice == 2) {
                for (const Row& request : rows(0)) charge(std::stoi(request[0]), request[1]);
                rows(0).clear();
            }
            if (seen.step.choice == 3) print(seen);
        }
        return true;
    }

    bool wants_output() const override { return true; }

  private:
    // Choice 3: tree by tree, its surnames in order, or a line for an empty one.
    void print(const StepSeen& seen) const {
        Printed printed;
        for (int k = 1; k <= SERVICES; ++k) {
            const std::deque<Row>& tree = rows_seen(k);
            if (tree.empty()) {
                printed.text("\nERRORE  ALBERO ").number(k).text("  VUOTO\n");
                continue;
            }
            printed.text("\nAlbero numero ").number(k).text(" :\n");
            for (const Row& subscriber : tree) {
                printed.text("\t\til cognome e'  ").text(subscriber[0]);
                printed.text("\til numero di scatti e'  ").text(subscriber[1]).text("\n");
            }
        }
        expect_printed("unitcharge", seen, printed);
    }

    void charge(int code, const std::string& surname) {
        std::deque<Row>& tree = rows(code);
        const auto at = std::lower_bound(
            tree.begin(), tree.end(), surname,
            [](const Row& row, const std::string& key) { return bytes_before(row[0], key); });
        if (at != tree.end() && (*at)[0] == surname) {
            (*at)[1] = decimal(std::stoll((*at)[1]) + UNITS[code - 1]);
        } else {
            tree.insert(at, Row{surname, decimal(UNITS[code - 1])});
        }
    }
};

}  // namespace

std::unique_ptr<Model> unitcharge_model() {
    return std::make_unique<UnitchargeModel>();
}

}  // namespace fuzz
