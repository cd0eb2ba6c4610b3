// callswitch as a model: five subscribers typed at start-up, the IN queue, and
// the routing that sends a free subscriber's set-up to the OUT queue its own
// number's first two characters choose, and charges a busy subscriber's
// release by the letter of its call's queue.
#include <array>
#include <string>

#include "model_check.h"

namespace fuzz {
namespace {

constexpr int SUBSCRIBERS = 5;
constexpr int OUT_QUEUES = 4;
constexpr std::array<std::string_view, OUT_QUEUES> PREFIXES = {"72", "31", "42", "00"};
constexpr std::array<int, OUT_QUEUES> UNITS = {1, 1, 2, 2};

enum SubscriberField { NUMBER, UNITS_FIELD, TYPE, DATA };
enum RequestField { SORGENTE, DESTINAZIONE, REQUEST_TYPE };

class CallswitchModel final : public Model {
  public:
    CallswitchModel() : groups_(2 + OUT_QUEUES) {
        groups_[0].name = "subscribers";
        groups_[1].name = "in_queue";
        for (int q = 0; q < OUT_QUEUES; ++q)
            groups_[2 + q].name = std::string("out_queues[") + char('A' + q) + "]";
    }

    void step(const StepSeen& seen) override {
        Tokens tokens(seen.tokens);
        switch (seen.step.kind) {
            case common::Step::START_UP:
                for (int i = 0; i < SUBSCRIBERS; ++i)
                    table().push_back({tokens.word(7).value(), "0", "0", ANY_VALUE});
                break;
            case common::Step::CHOICE:
                tokens.skip_menu(5);
                if (seen.step.choice == 2) {
                    const std::int32_t type = tokens.number().value();
                    std::string sorgente = tokens.word(6).value();
                    std::string destinazione = tokens.word(12).value();
                    in_queue().push_back(
                        {std::move(sorgente), std::move(destinazione), decimal(type)});
                }
                if (seen.step.choice == 3) {
                    while (!in_queue().empty()) {
                        route(in_queue().front());
                        in_queue().pop_front();
                    }
                }
                break;
            case common::Step::END:
                if (table().empty()) return;
                break;
        }
        compare("callswitch", seen, groups_);
    }

  private:
    std::deque<Row>& table() { return groups_[0].rows; }
    std::deque<Row>& in_queue() { return groups_[1].rows; }

    void route(const Row& request) {
        int who = 0;
        while (who < SUBSCRIBERS && table()[who][NUMBER] != request[SORGENTE]) ++who;
        if (who == SUBSCRIBERS) return;  // no subscriber's number: dropped
        Row& subscriber = table()[who];
        if (subscriber[TYPE] == "0" && request[REQUEST_TYPE] == "1") {
            const std::string_view prefix = std::string_view(request[SORGENTE]).substr(0, 2);
            for (int q = 0; q < OUT_QUEUES; ++q) {
                if (prefix != PREFIXES[q]) continue;
                groups_[2 + q].rows.push_back(request);
                subscriber[TYPE] = "1";
                queue_of_[who] = q;
            }
        } else if (subscriber[TYPE] == "1" && request[REQUEST_TYPE] == "0") {
            subscriber[UNITS_FIELD] =
                decimal(std::stoll(subscriber[UNITS_FIELD]) + UNITS[queue_of_[who]]);
            subscriber[TYPE] = "0";
        }
    }

    std::vector<ExpectedGroup> groups_;
    std::array<int, SUBSCRIBERS> queue_of_{};  // the OUT queue of each call in progress
};

}  // namespace

std::unique_ptr<Model> callswitch_model() {
    return std::make_unique<CallswitchModel>();
}

}  // namespace fuzz
