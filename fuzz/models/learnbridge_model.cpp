// learnbridge as a model: ten ports' IN and OUT queues and the address table.
// The bridge takes one frame a port a pass, learns its source on its arrival
// port (the first port an address is seen on stays), prints the port it sends
// it to, and sends it to the learned port of its destination, or, unlearned,
// to every other port. The table prints in byte order, the queues port by port.
#include <algorithm>
#include <string>

#include "model_check.h"

namespace fuzz {
namespace {

constexpr int PORTS = 10;
constexpr std::size_t ADDRESS = 7;
constexpr std::size_t INFO = 255;

enum FrameField { SOURCE, DESTINATION, INFO_FIELD };
constexpr std::size_t TABLE = 2 * PORTS;  // the group of the address table

class LearnbridgeModel final : public Model {
  public:
    LearnbridgeModel() : Model("learnbridge", named("in", 0, PORTS)) {
        for (int p = 0; p < PORTS; ++p) add_group("out[" + decimal(p) + "]");
        add_group("address_table", 0);
    }

    bool wants_output() const override { return true; }

    bool step(const StepSeen& seen) override {
        Tokens tokens(seen.tokens);
        if (seen.step.kind == common::Step::CHOICE) {
            tokens.skip_menu(5);
            if (seen.step.choice == 2) {
                const std::int32_t port = tokens.number().value();
                if (port >= 0 && port < PORTS) {
                    std::string source = tokens.word(ADDRESS).value();
                    std::string destination = tokens.word(ADDRESS).value();
                    append(port,
                           {std::move(source), std::move(destination), tokens.word(INFO).value()});
                }
            }
            if (seen.step.choice == 1) show_table(seen);
            if (seen.step.choice == 3) run_bridge(seen);
            if (seen.step.choice == 4) show_queues(seen, 0);
            if (seen.step.choice == 5) show_queues(seen, PORTS);
        }
        return true;
    }

  private:
    std::deque<Row>& in(int port) { return rows(port); }
    std::deque<Row>& table() { return rows(TABLE); }

    // The learned port of `address`, or -1.
    int port_of(const std::string& address) {
        for (const Row& entry : table()) {
            if (entry[0] == address) return std::stoi(entry[1]);
        }
        return -1;
    }

    // Choice 1: every learned address in byte order with its port.
    void show_table(const StepSeen& seen) {
        Printed printed;
        if (rows_seen(TABLE).empty()) printed.text("ERRORE ALBERO VUOTO\n");
        for (const Row& entry : rows_seen(TABLE)) {
            printed.text("\tUtente=").text(entry[0]).text(" \tPorta associata =").text(entry[1]);
            printed.text(" \n");
        }
        expect_printed("learnbridge", seen, printed);
    }

    // Choices 4 and 5: each port's queue that holds frames, under its number.
    void show_queues(const StepSeen& seen, std::size_t first) {
        Printed printed;
        for (int p = 0; p < PORTS; ++p) {
            const std::deque<Row>& frames = rows_seen(first + p);
            if (frames.empty()) continue;
            printed.text("\nCoda Num : ").number(p);
            for (const Row& frame : frames) {
                printed.text("\tSource=").text(frame[SOURCE]);
                printed.text(" \tDestination=").text(frame[DESTINATION]);
                printed.text(" \tInfo=").text(frame[INFO_FIELD]).text("\n");
            }
        }
        expect_printed("learnbridge", seen, printed);
    }

    // Choice 3: each frame's port, or -1 for a flood, printed as it is sent.
    void run_bridge(const StepSeen& seen) {
        Printed printed;
        for (bool took = true; took;) {
            took = false;
            for (int p = 0; p < PORTS; ++p) {
                if (in(p).empty()) continue;
                took = true;
                const Row frame = std::move(in(p).front());
                in(p).pop_front();
                if (port_of(frame[SOURCE]) < 0) {
                    const auto at = std::lower_bound(table().begin(), table().end(), frame[SOURCE],
                                                     [](const Row& row, const std::string& key) {
                                                         return bytes_before(row[0], key);
                                                     });
                    table().insert(at, Row{frame[SOURCE], decimal(p)});
                }
                const int to = port_of(frame[DESTINATION]);
                printed.text("\n ").number(to);
                if (to >= 0) {
                    append(PORTS + to, frame);
                } else {
                    for (int q = 0; q < PORTS; ++q) {
                        if (q != p) append(PORTS + q, frame);
                    }
                }
            }
        }
        expect_printed("learnbridge", seen, printed);
    }
};

}  // namespace

std::unique_ptr<Model> learnbridge_model() {
    return std::make_unique<LearnbridgeModel>();
}

}  // namespace fuzz
