// tollgate as a model: the barrier table typed at start-up, the current
// barrier's booth queues, the shared list in plate order (an equal plate after
// those already there), the exit queue, and the charge that takes each exit
// request's first vehicle of the same plate off the list and prints a toll of
// 70 per unit of the distance of the barrier typed at the exit; the prints of
// the barrier table and of the shared list.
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
    TollgateModel() : Model("tollgate", {}) {
        add_group("barriers");
        add_group("exit_queue", TARGA);
        add_group("shared_list", TARGA);
    }

    bool wants_output() const override { return true; }

    bool step(const StepSeen& seen) override {
        Tokens tokens(seen.tokens);
        switch (seen.step.kind) {
            case common::Step::START_UP:
                start_up(tokens);
                break;
            case common::Step::CHOICE:
                tokens.skip_menu(6);
                if (seen.step.choice == 1) show_table(seen);
                if (seen.step.choice == 2) queue_at_booth(tokens);
                if (seen.step.choice == 3) sort_booths();
                if (seen.step.choice == 5) {
                    std::string plate = tokens.word(PLATE).value();
                    const std::int32_t entry =
                        tokens.number_except([](std::int32_t n) { return n < 0 || n >= BARRIERS; })
                            .value();
                    append(1, {std::move(plate), decimal(entry), ANY_VALUE});
                }
                if (seen.step.choice == 4) show_shared(seen);
                if (seen.step.choice == 6) charge(seen);
                break;
            case common::Step::END:
                if (rows_seen(0).empty()) return false;  // cut short: no command ran
                break;
        }
        return true;
    }

  private:
    std::deque<Row>& exits() { return rows(1); }
    std::deque<Row>& shared() { return rows(2); }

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
            rows(0).push_back(
                {decimal(i), decimal(distance_[i]), decimal(i == current_ ? booths_ : 0)});
        }
    }

    // A booth queue's group, made the first time a vehicle comes to it.
    std::size_t booth(std::int32_t number) {
        auto [at, made] = booth_groups_.try_emplace(number, 0);
        if (made) at->second = add_group("booth_queues[" + decimal(number) + "]", TARGA);
        return at->second;
    }

    void queue_at_booth(Tokens& tokens) {
        const std::int32_t number = tokens.number().value();
        if (number < 0 || number >= booths_) return;
        const std::size_t group = booth(number);
        append(group, {tokens.word(PLATE).value(), decimal(current_), ANY_VALUE});
    }

    void sort_booths() {
        for (const auto& [number, group] : booth_groups_) {
            for (Row& vehicle : rows(group)) {
                const auto at = std::upper_bound(shared().begin(), shared().end(), vehicle[TARGA],
                                                 [](const std::string& key, const Row& row) {
                                                     return bytes_before(key, row[TARGA]);
                                                 });
                shared().insert(at, std::move(vehicle));
            }
            rows(group).clear();
        }
    }

    // Choice 1: every barrier's distance, then the current barrier's booths.
    void show_table(const StepSeen& seen) const {
        Printed printed;
        printed.text("\n casello \t distanza dall'attuale barriera \n");
        for (int i = 0; i < BARRIERS; ++i)
            printed.text("\t").number(i).text(" \t ").number(distance_[i]).text("\n ");
        printed.text("\n numero di caselli nell'attuale barriera \xE8 ").number(booths_);
        expect_printed("tollgate", seen, printed.text(" \n"));
    }

    // Choice 4: the shared list in its order, each vehicle with its entry time,
    // a time stamp's text of 24 characters and its newline; nothing when empty.
    void show_shared(const StepSeen& seen) const {
        Printed printed;
        const std::deque<Row>& vehicles = rows_seen(2);
        if (!vehicles.empty()) printed.text("\n Lista Cond :\n");
        for (const Row& vehicle : vehicles) {
            printed.text("\tTarga=").text(vehicle[TARGA]).text(" \tIngresso =");
            printed.text(vehicle[INGRESSO]).text(" \tTempo ingresso=").any(24).text("\n\n");
        }
        expect_printed("tollgate", seen, printed);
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
