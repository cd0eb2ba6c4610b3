// learnbridge as a model: ten ports' IN and OUT queues and the address table.
// The bridge takes one frame a port a pass, learns its source on its arrival
// port (the first port an address is seen on stays), and sends it to the
// learned port of its destination, or, unlearned, to every other port.
#include <algorithm>
#include <string>

#include "model_check.h"

namespace fuzz {
namespace {

constexpr int PORTS = 10;
constexpr std::size_t ADDRESS = 7;
constexpr std::size_t INFO = 255;

enum FrameField { SOURCE, DESTINATION };

class LearnbridgeModel final : public Model {
  public:
    LearnbridgeModel() : groups_(2 * PORTS + 1) {
        for (int p = 0; p < PORTS; ++p) {
            groups_[p].name = "in[" + decimal(p) + "]";
            groups_[PORTS + p].name = "out[" + decimal(p) + "]";
        }
        groups_[2 * PORTS].name = "address_table";
    }

    void step(const StepSeen& seen) override {
        Tokens tokens(seen.tokens);
        if (seen.step.kind == common::Step::CHOICE) {
            tokens.skip_menu(5);
            if (seen.step.choice == 2) {
                const std::int32_t port = tokens.number().value();
                if (port >= 0 && port < PORTS) {
                    std::string source = tokens.word(ADDRESS).value();
                    std::string destination = tokens.word(ADDRESS).value();
                    in(port).push_back(
                        {std::move(source), std::move(destination), tokens.word(INFO).value()});
                }
            }
            if (seen.step.choice == 3) run_bridge();
        }
        compare("learnbridge", seen, groups_);
    }

  private:
    std::deque<Row>& in(int port) { return groups_[port].rows; }
    std::deque<Row>& out(int port) { return groups_[PORTS + port].rows; }
    std::deque<Row>& table() { return groups_[2 * PORTS].rows; }

    // The learned port of `address`, or -1.
    int port_of(const std::string& address) {
        for (const Row& entry : table()) {
            if (entry[0] == address) return std::stoi(entry[1]);
        }
        return -1;
    }

    void run_bridge() {
        for (bool took = true; took;) {
            took = false;
            for (int p = 0; p < PORTS; ++p) {
                if (in(p).empty()) continue;
                took = true;
                const Row frame = std::move(in(p).front());
                in(p).pop_front();
                if (port_of(frame[SOURCE]) < 0) {
                    const auto at = std::lower_bound(
                        table().begin(), table().end(), frame[SOURCE],
                        [](const Row& row, const std::string& key) { return row[0] < key; });
                    table().insert(at, Row{frame[SOURCE], decimal(p)});
                }
                const int to = port_of(frame[DESTINATION]);
                if (to >= 0) {
                    out(to).push_back(frame);
                } else {
                    for (int q = 0; q < PORTS; ++q) {
                        if (q != p) out(q).push_back(frame);
                    }
                }
            }
        }
    }

    std::vector<ExpectedGroup> groups_;
};

}  // namespace

std::unique_ptr<Model> learnbridge_model() {
    return std::make_unique<LearnbridgeModel>();
}

}  // namespace fuzz
