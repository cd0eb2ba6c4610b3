// msgsend as a model: the routing table typed at start-up, three input queues
// of messages, and the sending that gives each message the destination its
// source's row holds for the queue it waited in, prints it, counts it for the
// row and forgets it.
#include <string>

#include "model_check.h"

namespace fuzz {
namespace {

constexpr std::size_t WORD = 9;  // a source or a destination
constexpr std::size_t INFO = 255;
constexpr int QUEUES = 3;

// The picture's routing table: a row's number, source, count and three
// destinations; each input queue's messages: source, destination, information.
enum RowField { NUMBER, SOURCE, COUNT, DESTINATION_0 };
enum MessageField { SORGENTE, DESTINAZIONE, INFO_FIELD };

class MsgsendModel final : public Model {
  public:
    MsgsendModel() : groups_(1 + QUEUES) {
        groups_[0].name = "routing_table";
        for (int q = 0; q < QUEUES; ++q) groups_[1 + q].name = "input_queues[" + decimal(q) + "]";
    }

    bool wants_output() const override { return true; }

    void step(const StepSeen& seen) override {
        Tokens tokens(seen.tokens);
        switch (seen.step.kind) {
            case common::Step::START_UP:
                for (int r = 0; r < 2; ++r) {
                    Row& row = table().emplace_back(Row{decimal(r), "", "0", "", "", ""});
                    row[SOURCE] = tokens.word(WORD).value();
                    for (int q = 0; q < QUEUES; ++q)
                        row[DESTINATION_0 + q] = tokens.word(WORD).value();
                }
                break;
            case common::Step::CHOICE:
                tokens.skip_menu(4);
                if (seen.step.choice == 2) queue(tokens);
                if (seen.step.choice == 3) send(seen);
                break;
            case common::Step::END:
                if (table().empty()) return;  // the table was cut short: no command ran
                break;
        }
        compare("msgsend", seen, groups_);
    }

  private:
    std::deque<Row>& table() { return groups_[0].rows; }
    std::deque<Row>& queue(int q) { return groups_[1 + q].rows; }

    // Choice 2: a queue number (one out of range ends the command), a source
    // that a row of the table holds (asked again otherwise), a destination,
    // an information.
    void queue(Tokens& tokens) {
        const std::int32_t number = tokens.number().value();
        if (number < 0 || number >= QUEUES) return;
        Row message(3);
        do {
            message[SORGENTE] = tokens.word(WORD).value();
        } while (message[SORGENTE] != table()[0][SOURCE] &&
                 message[SORGENTE] != table()[1][SOURCE]);
        message[DESTINAZIONE] = tokens.word(WORD).value();
        message[INFO_FIELD] = tokens.word(INFO).value();
        queue(number).push_back(std::move(message));
    }

    // Choice 3: in passes, queue 0 first, one message a queue a pass; each is
    // printed with the destination that the first row of its source holds
    // for the queue it waited in, and counted for that row.
    void send(const StepSeen& seen) {
        std::string printed;
        for (bool took = true; took;) {
            took = false;
            for (int q = 0; q < QUEUES; ++q) {
                if (queue(q).empty()) continue;
                took = true;
                const Row message = std::move(queue(q).front());
                queue(q).pop_front();
                Row& row = message[SORGENTE] == table()[0][SOURCE] ? table()[0] : table()[1];
                row[COUNT] = decimal(std::stoll(row[COUNT]) + 1);
                printed += "\nsorgente : " + message[SORGENTE] +
                           "\ndestinazione : " + row[DESTINATION_0 + q] +
                           "\ninfo : " + message[INFO_FIELD] + "\n";
            }
        }
        // The routed destination lives only in what is printed.
        if (!seen.output.ends_with(printed)) {
            model_fail("msgsend", seen.step,
                       "the sending printed other messages than these:" + printed);
        }
    }

    std::vector<ExpectedGroup> groups_;
};

}  // namespace

std::unique_ptr<Model> msgsend_model() {
    return std::make_unique<MsgsendModel>();
}

}  // namespace fuzz
