// msgsend as a model: the routing table typed at start-up, three input queues
// of messages, and the sending that gives each message the destination its
// source's row holds for the queue it waited in, prints it, counts it for the
// row and forgets it; the prints of the table and of the queues.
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
    MsgsendModel() : Model("msgsend", named("input_queues", 0, QUEUES)) {
        add_group("routing_table");
    }

    bool wants_output() const override { return true; }

    bool step(const StepSeen& seen) override {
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
                if (seen.step.choice == 1) show_table(seen);
                if (seen.step.choice == 2) queue(tokens);
                if (seen.step.choice == 4) show_queues(seen);
                if (seen.step.choice == 3) send(seen);
                break;
            case common::Step::END:
                if (rows_seen(TABLE).empty()) return false;  // cut short: no command ran
                break;
        }
        return true;
    }

  private:
    static constexpr std::size_t TABLE = QUEUES;
    std::deque<Row>& table() { return rows(TABLE); }
    const Row& table_row(int r) const { return rows_seen(TABLE)[r]; }
    std::deque<Row>& queue(int q) { return rows(q); }

    // Choice 1: both rows, each with its count and its three destinations.
    void show_table(const StepSeen& seen) const {
        Printed printed;
        for (const Row& row : rows_seen(TABLE)) {
            printed.text("\n sorgente ").text(row[NUMBER]).text(": ").text(row[SOURCE]);
            printed.text("\t conteggio : ").text(row[COUNT]).text("\n destinazioni: ");
            for (int q = 0; q < QUEUES; ++q)
                printed.text("\t").number(q).text("-").text(row[DESTINATION_0 + q]).text(" ");
        }
        expect_printed("msgsend", seen, printed);
    }

    // Choice 4: each input queue that holds messages, under its number.
    void show_queues(const StepSeen& seen) const {
        Printed printed;
        for (int q = 0; q < QUEUES; ++q) {
            if (rows_seen(q).empty()) continue;
            printed.text("\nCoda Num : ").number(q);
            for (const Row& message : rows_seen(q)) {
                printed.text("\tSorgente=").text(message[SORGENTE]);
                printed.text(" \tDestinazione=").text(message[DESTINAZIONE]);
                printed.text(" \tInfo=").text(message[INFO_FIELD]).text("\n");
            }
        }
        expect_printed("msgsend", seen, printed);
    }

    // Choice 2: a queue number (one out of range ends the command), a source
    // that a row of the table holds (asked again otherwise), a destination,
    // an information.
    void queue(Tokens& tokens) {
        const std::int32_t number = tokens.number().value();
        if (number < 0 || number >= QUEUES) return;
        Row message(3);
        do {
            message[SORGENTE] = tokens.word(WORD).value();
        } while (message[SORGENTE] != table_row(0)[SOURCE] &&
                 message[SORGENTE] != table_row(1)[SOURCE]);
        message[DESTINAZIONE] = tokens.word(WORD).value();
        message[INFO_FIELD] = tokens.word(INFO).value();
        append(number, std::move(message));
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
};

}  // namespace

std::unique_ptr<Model> msgsend_model() {
    return std::make_unique<MsgsendModel>();
}

}  // namespace fuzz
