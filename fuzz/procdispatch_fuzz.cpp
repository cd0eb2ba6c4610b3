// Feeds arbitrary bytes to whole proctree and procstack dialogues in memory,
// then replays the same bytes as requests and dispatches on both programs'
// structures beside a plain model, checking queues, list, tree and stack.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dispatcher.h"
#include "entry.h"
#include "tree.h"

namespace {

using namespace procdispatch;
using Entries = std::vector<std::pair<std::int32_t, std::string>>;

void check(bool holds) {
    if (!holds) std::abort();
}

// Few keys, so ties are common, and both ends of the range.
constexpr std::int32_t KEYS[] = {INT_MIN, -3, -1, 0, 1, 2, 5, INT_MAX};

struct Model {
    struct Waiting {
        std::int32_t destinazione, selezione;
        std::string dati;
    };
    std::deque<Waiting> in_queues[QUEUE_COUNT];
    Entries out_queues[QUEUE_COUNT];
    Entries list;                              // ascending, ties in arrival order
    std::map<std::int32_t, std::string> tree;  // first text of each key
    Entries stack;                             // bottom first

    void dispatch() {
        for (bool took = true; took;) {
            took = false;
            for (int i = 0; i < QUEUE_COUNT; ++i) {
                if (in_queues[i].empty()) continue;
                took = true;
                const Waiting w = in_queues[i].front();
                in_queues[i].pop_front();
                out_queues[w.destinazione].emplace_back(w.selezione, w.dati);
                if (i % 2 != 0) {
                    auto at = list.begin();
                    while (at != list.end() && at->first <= w.selezione) ++at;
                    list.insert(at, {w.selezione, w.dati});
                } else {
                    tree.emplace(w.selezione, w.dati);
                    stack.emplace_back(w.selezione, w.dati);
                }
            }
        }
    }
};

template <class Entry>
Entries along_next(const Entry* first) {
    Entries result;
    for (; first != nullptr; first = first->next)
        result.emplace_back(first->selezione, first->dati->c_str());
    return result;
}

void check_list(const ListEntry* head, const Entries& expected) {
    check(along_next(head) == expected);
    check(head == nullptr || head->prev == nullptr);
    for (const ListEntry* e = head; e != nullptr && e->next != nullptr; e = e->next) {
        check(e->next->prev == e);
    }
}

template <class Selection>
void check_common(const DispatcherState<Selection>& state, const Model& model) {
    for (int i = 0; i < QUEUE_COUNT; ++i) {
        check(state.in_queues[i].empty());
        check(along_next(state.out_queues[i].head) == model.out_queues[i]);
    }
    check_list(state.list_head, model.list);
}

void replay_on_model(const std::uint8_t* data, std::size_t size) {
    DispatcherState<SelectionTree> tree_state;
    DispatcherState<SelectionStack> stack_state;
    Model model;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        if (byte >= 0xF0) {
            dispatch_all(tree_state);
            dispatch_all(stack_state);
            model.dispatch();
            check_common(tree_state, model);
            check_common(stack_state, model);
            Entries tree;
            common::walk_ascending(tree_state.selection.tree_root, [&](const TreeEntry& e) {
                tree.emplace_back(e.selezione, e.dati->c_str());
            });
            check(tree == Entries(model.tree.begin(), model.tree.end()));
            Entries stack = along_next(stack_state.selection.stack_top);
            check(stack == Entries(model.stack.rbegin(), model.stack.rend()));
            continue;
        }
        const int queue = byte % QUEUE_COUNT;
        const std::int32_t destinazione = (byte / QUEUE_COUNT) % QUEUE_COUNT;
        const std::int32_t selezione = KEYS[(i + byte / 3) % 8];
        const std::string dati = "r" + std::to_string(i);
        TypedRequest typed{destinazione, selezione, {}};
        typed.dati.assign(dati);
        enqueue_request(tree_state.in_queues[queue], tree_state.texts, typed);
        enqueue_request(stack_state.in_queues[queue], stack_state.texts, typed);
        model.in_queues[queue].push_back({destinazione, selezione, dati});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (common::RunFunction run : {run_proctree, run_procstack}) {
        common::Console console(input);
        common::TestClock clock(0);
        run(console, clock);
    }
    replay_on_model(data, size);
    return 0;
}
