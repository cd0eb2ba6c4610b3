// callswitch as a model: five subscribers typed at start-up, the IN queue, and
// the routing that sends a free subscriber's set-up to the OUT queue its own
// number's first two characters choose, and charges a busy subscriber's
// release by the letter of its call's queue; the prints of the table and the
// queues.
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
    CallswitchModel() : Model("callswitch", {}) {
        add_group("subscribers");
        add_group("in_queue");
        for (int q = 0; q < OUT_QUEUES; ++q)
            add_group(std::string("out_queues[") + char('A' + q) + "]");
    }

    bool step(const StepSeen& seen) override {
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
                    append(1, {std::move(sorgente), std::move(destinazione), decimal(type)});
                }
                if (seen.step.choice == 1) show_table(seen);
                if (seen.step.choice == 4) show_queue(seen);
                if (seen.step.choice == 5) show_out_queues(seen);
                if (seen.step.choice == 3) {
                    while (!in_queue().empty()) {
                        route(in_queue().front());
                        in_queue().pop_front();
                    }
                }
                break;
            case common::Step::END:
                if (rows_seen(0).empty()) return false;  // cut short: no command ran
                break;
        }
        return true;
    }

    bool wants_output() const override { return true; }

  private:
    std::deque<Row>& table() { return rows(0); }

    // `text` right-aligned in `width` columns, as %*s and %*d print it.
    static std::string right_aligned(const std::string& text, std::size_t width) {
        return std::string(width - std::min(width, text.size()), ' ') + text;
    }

    // Choice 1: each subscriber's number, units, state and the time stamp's
    // text (24 characters and its newline) of its call.
    void show_table(const StepSeen& seen) const {
        Printed printed;
        printed.text("\n");
        for (const Row& subscriber : rows_seen(0)) {
            printed.text(" sorgente: ").text(right_aligned(subscriber[NUMBER], 7));
            printed.text(", conteggio:").text(right_aligned(subscriber[UNITS_FIELD], 3));
            printed.text(", type: ").text(subscriber[TYPE]).text(",\t data: ").any(24).text("\n");
        }
        expect_printed("callswitch", seen, printed);
    }

    static void add_requests(Printed& printed, const std::deque<Row>& requests) {
        for (const Row& request : requests) {
            printed.text("\tSorgente=").text(request[SORGENTE]);
            printed.text(" \tDestinazione=").text(request[DESTINAZIONE]);
            printed.text(" \tType=").text(request[REQUEST_TYPE]).text("\n");
        }
    }

    // Choice 4: the IN queue, or nothing when it is empty.
    void show_queue(const StepSeen& seen) const {
        Printed printed;
        if (!rows_seen(1).empty()) printed.text("\nCoda IN : \n");
        add_requests(printed, rows_seen(1));
        expect_printed("callswitch", seen, printed);
    }

    // Choice 5: each OUT queue that holds requests, under its letter.
    void show_out_queues(const StepSeen& seen) const {
        Printed printed;
        for (int q = 0; q < OUT_QUEUES; ++q) {
            if (rows_seen(2 + q).empty()) continue;
            printed.text("\nCoda  : ").text(std::string(1, static_cast<char>('A' + q))).text(" ");
            add_requests(printed, rows_seen(2 + q));
        }
        expect_printed("callswitch", seen, printed);
    }
    std::deque<Row>& in_queue() { return rows(1); }

    void route(const Row& request) {
        int who = 0;
        while (who < SUBSCRIBERS && table()[who][NUMBER] != request[SORGENTE]) ++who;
        if (who == SUBSCRIBERS) return;  // no subscriber's number: dropped
        Row& subscriber = table()[who];
        if (subscriber[TYPE] == "0" && request[REQUEST_TYPE] == "1") {
            const std::string_view prefix = std::string_view(request[SORGENTE]).substr(0, 2);
            for (int q = 0; q < OUT_QUEUES; ++q) {
                if (prefix != PREFIXES[q]) continue;
                append(2 + q, request);
                subscriber[TYPE] = "1";
                queue_of_[who] = q;
            }
        } else if (subscriber[TYPE] == "1" && request[REQUEST_TYPE] == "0") {
            subscriber[UNITS_FIELD] =
                decimal(std::stoll(subscriber[UNITS_FIELD]) + UNITS[queue_of_[who]]);
            subscriber[TYPE] = "0";
        }
    }

    std::array<int, SUBSCRIBERS> queue_of_{};  // the OUT queue of each call in progress
};

}  // namespace

std::unique_ptr<Model> callswitch_model() {
    return std::make_unique<CallswitchModel>();
}

}  // namespace fuzz
