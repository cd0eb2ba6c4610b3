// Feeds arbitrary bytes to a whole proctree or procstack dialogue in memory
// (the first byte chooses the program: odd for procstack), checking its
// structures after every command (structure_check.h), then replays the
// first bytes as requests and dispatches on both programs' structures beside a
// plain model, checking queues, list, tree and stack.
//
// The replay reads at most MAX_STEPS bytes, so a run costs the same for every
// input of that length or longer: each byte adds a request and each check
// walks all of them, which over a whole input of a few kilobytes would grow
// with the square of its length. The model names a request by the step that
// made it and holds no more than MAX_STEPS of them in fixed arrays; the checks
// compare the structures with it in place, entry by entry. The replay ends
// with a dispatch and a check of whatever was queued after the last one.
// Before each dispatch the input queues' print, and after it the prints of
// the output queues, the list, the tree and the stack, are checked against
// the text the model gives.
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "entry.h"
#include "procdispatch.h"
#include "structure_check.h"

namespace {

using namespace procdispatch;

constexpr std::size_t MAX_STEPS = 64;

void check(bool holds) {
    if (!holds) std::abort();
}

// Few keys, ascending, so ties are common, and both ends of the range.
constexpr std::int32_t KEYS[] = {INT_MIN, -3, -1, 0, 1, 2, 5, INT_MAX};
constexpr std::size_t KEY_COUNT = std::size(KEYS);

// The text of the request made at each step: "r" and the step's index.
const std::array<std::string, MAX_STEPS>& request_texts() {
    static const auto texts = [] {
        std::array<std::string, MAX_STEPS> all;
        for (std::size_t i = 0; i < MAX_STEPS; ++i) {
            char text[8] = "r";
            const char* end = std::to_chars(text + 1, text + sizeof text, i).ptr;
            all[i].assign(text, static_cast<std::size_t>(end - text));
        }
        return all;
    }();
    return texts;
}

// Requests, named by the step that made them, in order; `first` skips those
// taken from the front.
struct Requests {
    std::uint8_t at[MAX_STEPS];
    std::size_t first = 0, end = 0;

    bool empty() const { return first == end; }
    void push_back(std::uint8_t request) { at[end++] = request; }
    std::uint8_t take() { return at[first++]; }
    const std::uint8_t* begin() const { return at + first; }
    const std::uint8_t* finish() const { return at + end; }
};

struct Model {
    static_assert(MAX_STEPS <= 256, "a request's step must fit in a byte");
    static constexpr int NONE = -1;

    std::int32_t destinazione[MAX_STEPS];
    std::uint8_t key[MAX_STEPS];  // index in KEYS
    Requests in_queues[QUEUE_COUNT];
    Requests out_queues[QUEUE_COUNT];
    Requests list;        // ascending by key, ties in arrival order
    int tree[KEY_COUNT];  // the first request of each key, or NONE
    Requests stack;       // bottom first

    Model() { std::fill(std::begin(tree), std::end(tree), NONE); }

    void dispatch() {
        for (bool took = true; took;) {
            took = false;
            for (int i = 0; i < QUEUE_COUNT; ++i) {
                if (in_queues[i].empty()) continue;
                took = true;
                const std::uint8_t r = in_queues[i].take();
                out_queues[destinazione[r]].push_back(r);
                if (i % 2 != 0) {
                    std::size_t at = list.end;
                    while (at > list.first && key[list.at[at - 1]] > key[r]) {
                        list.at[at] = list.at[at - 1];
                        --at;
                    }
                    list.at[at] = r;
                    ++list.end;
                } else {
                    if (tree[key[r]] == NONE) tree[key[r]] = r;
                    stack.push_back(r);
                }
            }
        }
    }
};

// An entry of the structures holds the key and the text of request `r`.
template <class Entry>
bool holds(const Entry& entry, const Model& model, std::uint8_t r) {
    return entry.selezione == KEYS[model.key[r]] && entry.dati->view() == request_texts()[r];
}

// The chain from `first` along `next` holds the requests from `expected` to
// `end`, in order, and nothing else.
template <class Entry, class Iterator>
void check_chain(const Entry* first, const Model& model, Iterator expected, Iterator end) {
    for (; first != nullptr; first = first->next, ++expected) {
        check(expected != end && holds(*first, model, *expected));
    }
    check(expected == end);
}

void check_list(const ListEntry* head, const Model& model) {
    check_chain(head, model, model.list.begin(), model.list.finish());
    check(head == nullptr || head->prev == nullptr);
    for (const ListEntry* e = head; e != nullptr && e->next != nullptr; e = e->next) {
        check(e->next->prev == e);
    }
}

template <class Side>
void check_common(const DispatchState<Side>& state, const Model& model) {
    for (int i = 0; i < QUEUE_COUNT; ++i) {
        check(state.in_queues[i].empty());
        check_chain(state.out_queues[i].links().head, model, model.out_queues[i].begin(),
                    model.out_queues[i].finish());
    }
    check_list(state.list.head(), model);
}

// The tree, walked in ascending order, holds each key the model has once,
// with the text of its first request. `pending` is the walk's stack.
void check_tree(const TreeEntry* root, const Model& model, std::vector<const TreeEntry*>& pending) {
    pending.clear();
    std::size_t key = 0;
    const TreeEntry* node = root;
    while (node != nullptr || !pending.empty()) {
        for (; node != nullptr; node = node->left) pending.push_back(node);
        node = pending.back();
        pending.pop_back();
        while (key < KEY_COUNT && model.tree[key] == Model::NONE) ++key;
        check(key < KEY_COUNT && holds(*node, model, static_cast<std::uint8_t>(model.tree[key])));
        ++key;
        node = node->right;
    }
    while (key < KEY_COUNT && model.tree[key] == Model::NONE) ++key;
    check(key == KEY_COUNT);
}

// The prints, as the model gives them: one line an entry of the list, the
// stack, the tree (greatest key first) or a queue; each structure's own
// header, or its text when it is empty.
void add_entry(std::string& out, const Model& model, std::uint8_t r, std::string_view between) {
    out.append("\tSelezione=").append(std::to_string(KEYS[model.key[r]])).append(between);
    out.append(request_texts()[r]).append(" \n");
}

template <class Iterator>
void add_entries(std::string& out, const Model& model, Iterator first, Iterator end,
                 std::string_view header, std::string_view empty_text) {
    out.append(first == end ? empty_text : header);
    for (; first != end; ++first) add_entry(out, model, *first, "\tDati=");
}

void add_tree(std::string& out, const Model& model) {
    std::size_t key = KEY_COUNT;
    while (key > 0 && model.tree[key - 1] == Model::NONE) --key;
    out.append(key == 0 ? "ERRORE ALBERO VUOTO\n" : "ALBERO :\n");
    for (; key > 0; --key) {
        if (model.tree[key - 1] == Model::NONE) continue;
        add_entry(out, model, static_cast<std::uint8_t>(model.tree[key - 1]), " \tDati =");
    }
}

void add_queues(std::string& out, const Model& model, const Requests (&queues)[QUEUE_COUNT],
                bool waiting) {
    for (int i = 0; i < QUEUE_COUNT; ++i) {
        if (queues[i].empty()) continue;
        out.append("\nCoda Num : ").append(std::to_string(i)).append("\n");
        for (const std::uint8_t r : std::span(queues[i].begin(), queues[i].finish())) {
            out.append("Selezione=").append(std::to_string(KEYS[model.key[r]]));
            out.append(waiting ? " \tDati=" : "\tDati=").append(request_texts()[r]);
            if (waiting)
                out.append(" \tDestinazione=").append(std::to_string(model.destinazione[r]));
            out.append(" \n");
        }
    }
}

struct Replay {
    DispatchState<TreeSide> tree_state;
    DispatchState<StackSide> stack_state;
    Model model;
    std::vector<const TreeEntry*> pending;
    std::string printed, expected;
    common::Console console{"", [this](std::string_view piece) { printed.append(piece); }};

    // Both programs' prints of `show` against `expected`, which it empties.
    template <class Show>
    void check_print(const Show& show) {
        show(tree_state);
        console.flush();
        check(printed == expected);
        printed.clear();
        show(stack_state);
        console.flush();
        check(printed == expected);
        printed.clear();
        expected.clear();
    }

    void dispatch_and_check() {
        add_queues(expected, model, model.in_queues, true);
        check_print([&](const auto& state) { show_in_queues(console, state.in_queues); });
        dispatch_all(tree_state);
        dispatch_all(stack_state);
        model.dispatch();
        check_common(tree_state, model);
        check_common(stack_state, model);
        check_tree(tree_state.side.tree.root(), model, pending);
        check_chain(stack_state.side.stack.head(), model,
                    std::make_reverse_iterator(model.stack.finish()),
                    std::make_reverse_iterator(model.stack.begin()));

        add_queues(expected, model, model.out_queues, false);
        check_print([&](const auto& state) { show_out_queues(console, state.out_queues); });
        add_entries(expected, model, model.list.begin(), model.list.finish(), "LISTA :\n",
                    "ERRORE LISTA VUOTA\n");
        check_print([&](const auto& state) { show_list(console, state.list); });
        add_tree(expected, model);
        tree_state.side.show(console);
        add_entries(expected, model, std::make_reverse_iterator(model.stack.finish()),
                    std::make_reverse_iterator(model.stack.begin()), "PILA :\n",
                    "ERRORE PILA VUOTA\n");
        stack_state.side.show(console);
        console.flush();
        check(printed == expected);
        printed.clear();
        expected.clear();
    }
};

void replay_on_model(const std::uint8_t* data, std::size_t size) {
    Replay replay;
    Model& model = replay.model;
    const std::size_t end = std::min(size, MAX_STEPS);
    for (std::size_t i = 0; i < end; ++i) {
        const std::uint8_t byte = data[i];
        if (byte >= 0xF0) {
            replay.dispatch_and_check();
            continue;
        }
        const int queue = byte % QUEUE_COUNT;
        const auto r = static_cast<std::uint8_t>(i);
        model.destinazione[r] = (byte / QUEUE_COUNT) % QUEUE_COUNT;
        model.key[r] = static_cast<std::uint8_t>((i + byte / 3) % KEY_COUNT);
        TypedRequest typed{model.destinazione[r], KEYS[model.key[r]], {}};
        typed.dati.assign(request_texts()[r]);
        enqueue_request(replay.tree_state.in_queues[queue], replay.tree_state.texts, typed);
        enqueue_request(replay.stack_state.in_queues[queue], replay.stack_state.texts, typed);
        model.in_queues[queue].push_back(r);
    }
    replay.dispatch_and_check();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    {
        // Nothing reads the dialogue's output: it is dropped as it leaves the buffer.
        common::Console console(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                                [](std::string_view) {});
        fuzz::StructureCheck check(console, data[0] & 1 ? "procstack" : "proctree");
        common::TestClock clock(0);
        const common::RunFunction run = data[0] & 1 ? run_procstack : run_proctree;
        run(console, clock);
    }
    replay_on_model(data, size);
    return 0;
}
