// unitcharge as a model: the request queue, and the charging that adds each
// request's service units (2, 4, 8 or 5 for services 1 to 4) to its surname's
// total in that service's tree, kept in strcmp order.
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
    UnitchargeModel() : groups_(1 + SERVICES) {
        groups_[0].name = "request_queue";
        for (int k = 1; k <= SERVICES; ++k) groups_[k].name = "service_trees[" + decimal(k) + "]";
    }

    void step(const StepSeen& seen) override {
        Tokens tokens(seen.tokens);
        if (seen.step.kind == common::Step::CHOICE) {
            tokens.skip_menu(3);
            if (seen.step.choice == 1) {
                const std::int32_t code = tokens.number().value();
                if (code >= 1 && code <= SERVICES)
                    groups_[0].rows.push_back({decimal(code), tokens.word(SURNAME).value()});
            }
            if (seen.step.choice == 2) {
                for (const Row& request : groups_[0].rows)
                    charge(std::stoi(request[0]), request[1]);
                groups_[0].rows.clear();
            }
        }
        compare("unitcharge", seen, groups_);
    }

  private:
    void charge(int code, const std::string& surname) {
        std::deque<Row>& tree = groups_[code].rows;
        const auto at =
            std::lower_bound(tree.begin(), tree.end(), surname,
                             [](const Row& row, const std::string& key) { return row[0] < key; });
        if (at != tree.end() && (*at)[0] == surname) {
            (*at)[1] = decimal(std::stoll((*at)[1]) + UNITS[code - 1]);
        } else {
            tree.insert(at, Row{surname, decimal(UNITS[code - 1])});
        }
    }

    std::vector<ExpectedGroup> groups_;
};

}  // namespace

std::unique_ptr<Model> unitcharge_model() {
    return std::make_unique<UnitchargeModel>();
}

}  // namespace fuzz
