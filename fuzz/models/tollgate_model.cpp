// tollgate as a model: the barrier table typed at start-up, the current
// barrier's booth queues, the shared list in plate order (an equal plate after
// those already there), the exit queue, and the charge that takes each exit
// request's first vehicle of the same plate off the list and prints a toll of
// 70 per unit of the distance of the barrier typed at the exit.
#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "model_check.h"

namespace fuzz {
namespace {

constexpr int BARRIERS = 5;
constexpr std::size_t PLATE = 7;
constexpr std::int64_t TOLL_RATE = 70;

enum VehicleField { TARGA, INGRESSO, TEMPO };

class TollgateModel final : public Model {
  public:
    TollgateModel() : groups_(3) {
        groups_[0].name = "barriers";
        groups_[1].name = "exit_queue";
        groups_[2].name = "shared_list";
    }

    bool wants_output() const override { return true; }

    void step(const StepSeen& seen) override {
        Tokens tokens(seen.tokens);
        switch (seen.step.kind) {
            case common::Step::START_UP:
                start_up(tokens);
                break;
            case common::Step::CHOICE:
                tokens.skip_menu(6);
                if (seen.step.choice == 2) queue_at_booth(tokens);
                if (seen.step.choice == 3) sort_booths();
                if (seen.step.choice == 5) {
                    std::string plate = tokens.word(PLATE).value();
                    const std::int32_t entry =
                        tokens.number_except([](std::int32_t n) { return n < 0 || n >= BARRIERS; })
                            .value();
                    exits().push_back({std::move(plate), decimal(entry), ANY_VALUE});
                }
                if (seen.step.choice == 6) charge(seen);
                break;
            case common::Step::END:
                if (groups_[0].rows.empty()) return;
                break;
        }
        compare("tollgate", seen, groups_);
    }

  private:
    std::deque<Row>& exits() { return groups_[1].rows; }
    std::deque<Row>& shared() { return groups_[2].rows; }

    void start_up(Tokens& tokens) {
        current_ =
            tokens.number_except([](std::int32_t n) { return n < 0 || n >= BARRIERS; }).value();
        for (int i = 0; i < BARRIERS; ++i) {
            if (i == current_) {
                booths_ = tokens.number().value();
                distance_[i] = 0;
            } else {
                distance_[i] = tokens.number_except([](std::int32_t n) { return n == 0; }).value();
            }
            groups_[0].rows.push_back(
                {decimal(i), decimal(distance_[i]), decimal(i == current_ ? booths_ : 0)});
        }
    }

    // A booth's queue, its group made the first time a vehicle comes to it.
    std::deque<Row>& booth(std::int32_t number) {
        auto [at, made] = booth_groups_.try_emplace(number, 0);
        if (made) {
            at->second = groups_.size();
            groups_.push_back({"booth_queues[" + decimal(number) + "]", {}});
        }
        return groups_[at->second].rows;
    }

    void queue_at_booth(Tokens& tokens) {
        const std::int32_t number = tokens.number().value();
        if (number < 0 || number >= booths_) return;
        booth(number).push_back({tokens.word(PLATE).value(), decimal(current_), ANY_VALUE});
    }

    void sort_booths() {
        for (const auto& [number, group] : booth_groups_) {
            for (Row& vehicle : groups_[group].rows) {
                const auto at = std::upper_bound(
                    shared().begin(), shared().end(), vehicle[TARGA],
                    [](const std::string& key, const Row& row) { return key < row[TARGA]; });
                shared().insert(at, std::move(vehicle));
            }
            groups_[group].rows.clear();
        }
    }

    void charge(const StepSeen& seen) {
        std::string printed;
        std::size_t charged = 0;
        for (const Row& request : exits()) {
            const auto found =
                std::find_if(shared().begin(), shared().end(),
                             [&](const Row& vehicle) { return vehicle[TARGA] == request[TARGA]; });
            if (found == shared().end()) continue;
            const std::int64_t toll = distance_[std::stoi(request[INGRESSO])] * TOLL_RATE;
            printed = "L'utente con targa " + (*found)[TARGA] + " proveniente  da " +
                      (*found)[INGRESSO] + "  paga : " + decimal(toll) + "\n";
            // Each charge's toll line, in the order of the requests.
            const std::size_t at = seen.output.find(printed, charged);
            if (at == std::string_view::npos)
                model_fail("tollgate", seen.step, "no toll line, or a later one, reads " + printed);
            charged = at + printed.size();
            shared().erase(found);
        }
        exits().clear();
    }

    std::vector<ExpectedGroup> groups_;
    std::map<std::int32_t, std::size_t> booth_groups_;  // booth number: its group
    std::int32_t current_ = 0;
    std::int32_t booths_ = 0;
    std::array<std::int64_t, BARRIERS> distance_{};
};

}  // namespace

std::unique_ptr<Model> tollgate_model() {
    return std::make_unique<TollgateModel>();
}

}  // namespace fuzz
