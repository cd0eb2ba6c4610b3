// portpoll and codepoll as models: numbered input queues of requests, and the
// polling that takes one request a queue a pass, queue 1 first, and files it
// after every record of an equal or smaller key: portpoll the request itself
// into the list of its output port, by priority; codepoll a copy without its
// origin into the one list, by product code. Choice 1 prints a list as it
// must stand.
#include <string>

#include "model_check.h"

namespace fuzz {
namespace {

constexpr std::int32_t HIGHEST_CHOICE = 3;

// Where the first record of a key greater than `key` stands in `list`, whose
// records hold their key as a number in field `field`.
std::size_t after_equal_keys(const std::deque<Row>& list, std::size_t field, std::int64_t key) {
    std::size_t at = list.size();
    while (at > 0 && std::stoll(list[at - 1][field]) > key) --at;
    return at;
}

// portpoll: ten input queues (1 to 10) of requests (priority, output port,
// data) and ten output lists by port (0 to 9), each in priority order.
class PortpollModel final : public Model {
  public:
    PortpollModel() : Model("portpoll", named("input_queues", 1, QUEUES)) {
        for (int port = 0; port < PORTS; ++port)
            add_group("output_lists[" + decimal(port) + "]", PRIORITA);
    }

    bool step(const StepSeen& seen) override {
        Tokens tokens(seen.tokens);
        if (seen.step.kind != common::Step::CHOICE) return true;
        tokens.skip_menu(HIGHEST_CHOICE);
        if (seen.step.choice == 1) show(seen, tokens);
        if (seen.step.choice == 2) enter(tokens);
        if (seen.step.choice == 3) poll();
        return true;
    }

    bool wants_output() const override { return true; }

  private:
    static constexpr int QUEUES = 10;
    static constexpr int PORTS = 10;
    static constexpr std::size_t DATI = 255;
    enum Field { PRIORITA, PORTA, DATI_FIELD };

    // Choice 2: a queue number (one outside 1 to 10 ends the command), an
    // output port (asked again outside 0 to 9), a priority, the data.
    void enter(Tokens& tokens) {
        const std::int32_t number = tokens.number().value();
        if (number < 1 || number > QUEUES) return;
        const std::int32_t port =
            tokens.number_except([](std::int32_t p) { return p < 0 || p >= PORTS; }).value();
        const std::int32_t priority = tokens.number().value();
        append(number - 1, {decimal(priority), decimal(port), tokens.word(DATI).value()});
    }

    // Choice 1: a port's list (a number outside 0 to 9 ends the command).
    void show(const StepSeen& seen, Tokens& tokens) const {
        const std::int32_t port = tokens.number().value();
        Printed printed;
        if (port < 0 || port >= PORTS) {
            printed.text(" numero errato");
        } else if (rows_seen(QUEUES + port).empty()) {
            printed.text("ERRORE LISTA VUOTA\n");
        } else {
            printed.text("n");
            for (const Row& request : rows_seen(QUEUES + port)) {
                printed.text("\tPriorita'=").text(request[PRIORITA]);
                printed.text(" \tPorta di uscita =").text(request[PORTA]);
                printed.text(" \tDati=").text(request[DATI_FIELD]).text("  \n");
            }
        }
        expect_printed("portpoll", seen, printed);
    }

    void poll() {
        for (bool took = true; took;) {
            took = false;
            for (int q = 0; q < QUEUES; ++q) {
                if (rows_seen(q).empty()) continue;
                took = true;
                Row request = std::move(rows(q).front());
                rows(q).pop_front();
                const std::size_t list = QUEUES + std::stoul(request[PORTA]);
                const std::size_t at =
                    after_equal_keys(rows_seen(list), PRIORITA, std::stoll(request[PRIORITA]));
                insert(list, at, std::move(request));
            }
        }
    }
};

// codepoll: three input queues (1 to 3) of requests (code, product,
// information, origin) and one output list of copies (code, product,
// information) in code order.
class CodepollModel final : public Model {
  public:
    CodepollModel() : Model("codepoll", named("input_queues", 1, QUEUES)) {
        add_group("output_list", CODICE);
    }

    bool step(const StepSeen& seen) override {
        Tokens tokens(seen.tokens);
        if (seen.step.kind != common::Step::CHOICE) return true;
        tokens.skip_menu(HIGHEST_CHOICE);
        if (seen.step.choice == 1) show(seen);
        if (seen.step.choice == 2) enter(tokens);
        if (seen.step.choice == 3) poll();
        return true;
    }

    bool wants_output() const override { return true; }

  private:
    static constexpr int QUEUES = 3;
    static constexpr std::size_t OUTPUT = QUEUES;
    static constexpr std::size_t PRODOTTO = 39;
    static constexpr std::size_t INFO = 254;
    static constexpr std::size_t PROVENIENZA = 20;
    enum Field { CODICE, PRODOTTO_FIELD, INFO_FIELD, PROVENIENZA_FIELD };

    // Choice 2: a queue number (one outside 1 to 3 ends the command), then
    // code, product, information and origin, asked in this order.
    void enter(Tokens& tokens) {
        const std::int32_t number = tokens.number().value();
        if (number < 1 || number > QUEUES) return;
        Row request(4);
        request[CODICE] = decimal(tokens.number().value());
        request[PRODOTTO_FIELD] = tokens.word(PRODOTTO).value();
        request[INFO_FIELD] = tokens.word(INFO).value();
        request[PROVENIENZA_FIELD] = tokens.word(PROVENIENZA).value();
        append(number - 1, std::move(request));
    }

    // Choice 1: the list of copies.
    void show(const StepSeen& seen) const {
        Printed printed;
        if (rows_seen(OUTPUT).empty())
            printed.text("ERRORE LISTA VUOTA\n");
        else
            printed.text("n:\n");
        for (const Row& entry : rows_seen(OUTPUT)) {
            printed.text("\tCod=").text(entry[CODICE]).text(" \tProd=").text(entry[PRODOTTO_FIELD]);
            printed.text(" \tInfo=").text(entry[INFO_FIELD]).text("  \n");
        }
        expect_printed("codepoll", seen, printed);
    }

    void poll() {
        for (bool took = true; took;) {
            took = false;
            for (int q = 0; q < QUEUES; ++q) {
                if (rows_seen(q).empty()) continue;
                took = true;
                Row copy = std::move(rows(q).front());
                rows(q).pop_front();
                copy.pop_back();  // the origin stays behind
                const std::size_t at =
                    after_equal_keys(rows_seen(OUTPUT), CODICE, std::stoll(copy[CODICE]));
                insert(OUTPUT, at, std::move(copy));
            }
        }
    }
};

}  // namespace

std::unique_ptr<Model> portpoll_model() {
    return std::make_unique<PortpollModel>();
}

std::unique_ptr<Model> codepoll_model() {
    return std::make_unique<CodepollModel>();
}

}  // namespace fuzz
