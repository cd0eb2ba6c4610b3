// Tests of the dispatchers' structures: the ordered list (order, ties, prev
// links), the selection tree (descending, first text wins), the selection
// stack (newest first), the dispatch in passes with its one text pool, and
// chains and sessions a million deep.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "procdispatch.h"
#include "structures/tree.h"

namespace {

using namespace procdispatch;

using Entries = std::vector<std::pair<std::int32_t, std::string>>;

// A side that held its entries through a bare pointer could be copied, and
// the copy would share them with the original: the contract refuses it,
// whatever verbs it has.
struct BarePointerSide {
    static constexpr common::MenuTexts PROGRAM_TEXTS{PROCSTACK_MENU};
    StackEntry* top = nullptr;
    void note(const Request&) {}
    void show(common::Console&) const {}
    void draw(common::Picture&) const {}
};
static_assert(!DispatchSide<BarePointerSide>);

// Owns the texts that the entries under test only refer to, as the
// dispatcher's pool does.
class Texts {
  public:
    Request request(std::int32_t key, const std::string& word) {
        DataText& text = texts_.emplace_back();
        text.assign(word);
        return Request{&text, 0, key, nullptr};
    }

  private:
    TextPool texts_;
};

template <class Entry>
Entries along_next(const Entry* first) {
    Entries result;
    for (; first != nullptr; first = first->next)
        result.emplace_back(first->selezione, first->dati->c_str());
    return result;
}

Entries descending(const TreeEntry* root) {
    Entries result;
    common::walk_descending(
        root, [&](const TreeEntry& e) { result.emplace_back(e.selezione, e.dati->c_str()); });
    return result;
}

// The list's links agree both ways, and its keys never decrease.
void expect_list_links_right(const OrderedList& list) {
    const ListEntry* head = list.head();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->prev, nullptr);
    for (const ListEntry* e = head; e->next != nullptr; e = e->next) {
        EXPECT_EQ(e->next->prev, e) << "after key " << e->selezione;
        EXPECT_LE(e->selezione, e->next->selezione);
    }
}

struct KeyCase {
    const char* name;
    std::vector<std::int32_t> keys;  // entered in this order, texts "t0", "t1", ...
    Entries list;                    // the list from its head
    Entries tree;                    // the tree, greatest key first
    Entries stack;                   // the stack from its top
};

const KeyCase KEY_CASES[] = {
    {"repeated key",
     {5, 9, 1, 5},
     {{1, "t2"}, {5, "t0"}, {5, "t3"}, {9, "t1"}},
     {{9, "t1"}, {5, "t0"}, {1, "t2"}},
     {{5, "t3"}, {1, "t2"}, {9, "t1"}, {5, "t0"}}},
    {"negative keys",
     {2, -3, 0},
     {{-3, "t1"}, {0, "t2"}, {2, "t0"}},
     {{2, "t0"}, {0, "t2"}, {-3, "t1"}},
     {{0, "t2"}, {-3, "t1"}, {2, "t0"}}},
    {"ends of the 32-bit range",
     {0, INT_MAX, INT_MIN, -1, INT_MIN, INT_MAX},
     {{INT_MIN, "t2"}, {INT_MIN, "t4"}, {-1, "t3"}, {0, "t0"}, {INT_MAX, "t1"}, {INT_MAX, "t5"}},
     {{INT_MAX, "t1"}, {0, "t0"}, {-1, "t3"}, {INT_MIN, "t2"}},
     {{INT_MAX, "t5"}, {INT_MIN, "t4"}, {-1, "t3"}, {INT_MIN, "t2"}, {INT_MAX, "t1"}, {0, "t0"}}},
    {"each key smaller than all before",
     {3, 2, 1},
     {{1, "t2"}, {2, "t1"}, {3, "t0"}},
     {{3, "t0"}, {2, "t1"}, {1, "t2"}},
     {{1, "t2"}, {2, "t1"}, {3, "t0"}}},
    {"all keys equal",
     {7, 7, 7},
     {{7, "t0"}, {7, "t1"}, {7, "t2"}},
     {{7, "t0"}},
     {{7, "t2"}, {7, "t1"}, {7, "t0"}}},
};

TEST(Structures, EachOrdersItsEntriesAsItShould) {
    for (const KeyCase& c : KEY_CASES) {
        Texts texts;
        OrderedList list;
        TreeSide tree;
        StackSide stack;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const Request request = texts.request(c.keys[i], "t" + std::to_string(i));
            insert_in_list(list, request);
            expect_list_links_right(list);
            tree.note(request);
            stack.note(request);
        }
        EXPECT_EQ(along_next(list.head()), c.list) << c.name;
        EXPECT_EQ(descending(tree.tree.root()), c.tree) << c.name;
        EXPECT_EQ(along_next(stack.stack.head()), c.stack) << c.name;
    }
}

TEST(OrderedList, ANewSmallestKeyBecomesTheHeadAndTheFormerHeadPointsBack) {
    Texts texts;
    OrderedList list;
    insert_in_list(list, texts.request(4, "a"));
    insert_in_list(list, texts.request(8, "b"));
    const ListEntry* former = list.head();
    insert_in_list(list, texts.request(-1, "c"));
    EXPECT_NE(list.head(), former);
    EXPECT_EQ(list.head()->next, former);
    EXPECT_EQ(former->prev, list.head());
    // An entry between two others is linked both ways to both.
    insert_in_list(list, texts.request(6, "d"));
    const ListEntry* middle = former->next;
    EXPECT_EQ(middle->selezione, 6);
    EXPECT_EQ(middle->prev, former);
    EXPECT_EQ(middle->next->prev, middle);
}

TEST(Structures, PrintsFollowTheirOwnLayout) {
    Texts texts;
    TreeSide tree;
    StackSide stack;
    OrderedList list;
    for (const Request& r : {texts.request(1, "uno"), texts.request(-2, "\xE8")}) {
        tree.note(r);
        stack.note(r);
        insert_in_list(list, r);
    }
    common::Console console("");
    tree.show(console);
    stack.show(console);
    show_list(console, list);
    EXPECT_EQ(console.output(),
              "ALBERO :\n\tSelezione=1 \tDati =uno \n\tSelezione=-2 \tDati =\xE8 \n"
              "PILA :\n\tSelezione=-2\tDati=\xE8 \n\tSelezione=1\tDati=uno \n"
              "LISTA :\n\tSelezione=-2\tDati=\xE8 \n\tSelezione=1\tDati=uno \n");
}

// ---- the dispatch ----

// Enters requests as the dialogue would: one new text each, in the state's pool.
struct Typed {
    int queue;
    std::int32_t destinazione;
    std::int32_t selezione;
    const char* dati;
};

template <class Side>
void enter_all(DispatchState<Side>& state, std::initializer_list<Typed> requests) {
    for (const Typed& t : requests) {
        TypedRequest typed{t.destinazione, t.selezione, {}};
        typed.dati.assign(t.dati);
        enqueue_request(state.in_queues[t.queue], state.texts, typed);
    }
}

std::vector<std::string> texts_of(const RequestQueue& queue) {
    std::vector<std::string> result;
    for (const Request* r = queue.links().head; r != nullptr; r = r->next) {
        result.emplace_back(r->dati->c_str());
    }
    return result;
}

TEST(Dispatch, TakesOneRequestPerQueuePerPassInQueueOrder) {
    DispatchState<StackSide> state;
    enter_all(state, {{8, 1, 1, "c0"},
                      {0, 1, 2, "a0"},
                      {3, 1, 3, "b0"},
                      {0, 1, 4, "a1"},
                      {8, 1, 5, "c1"},
                      {0, 1, 6, "a2"},
                      {0, 2, 7, "a3"}});
    dispatch_all(state);
    for (const RequestQueue& queue : state.in_queues) EXPECT_TRUE(queue.empty());
    EXPECT_EQ(texts_of(state.out_queues[1]),
              (std::vector<std::string>{"a0", "b0", "c0", "a1", "c1", "a2"}));
    EXPECT_EQ(texts_of(state.out_queues[2]), (std::vector<std::string>{"a3"}));
    // Parity of the input queue decides, not the key: queue 3 is odd, 0 and 8 even.
    EXPECT_EQ(along_next(state.list.head()), (Entries{{3, "b0"}}));
    EXPECT_EQ(along_next(state.side.stack.head()),
              (Entries{{7, "a3"}, {6, "a2"}, {5, "c1"}, {4, "a1"}, {1, "c0"}, {2, "a0"}}));
}

TEST(Dispatch, MovesTheRequestItselfAndItsEntryRefersToTheOnePooledText) {
    DispatchState<TreeSide> state;
    enter_all(state, {{0, 4, 1, "P1"}, {0, 4, 2, "P2"}, {1, 4, 3, "P3"}});
    ASSERT_EQ(state.texts.size(), 3u);
    const Request* p1 = state.in_queues[0].links().head;
    const Request* p3 = state.in_queues[1].links().head;
    EXPECT_EQ(p1->dati, &state.texts[0]);
    EXPECT_EQ(p3->dati, &state.texts[2]);
    dispatch_all(state);
    EXPECT_EQ(texts_of(state.out_queues[4]), (std::vector<std::string>{"P1", "P3", "P2"}));
    EXPECT_EQ(state.out_queues[4].links().head, p1);
    EXPECT_EQ(p1->next, p3);
    EXPECT_EQ(state.side.tree.root()->dati, &state.texts[0]);
    EXPECT_EQ(state.list.head()->dati, &state.texts[2]);
    EXPECT_EQ(state.texts.size(), 3u);  // the dispatch copies no text
}

TEST(Dispatch, ALaterDispatchTakesOnlyNewRequestsAndKeepsEverythingEarlier) {
    DispatchState<TreeSide> state;
    dispatch_all(state);  // nothing waiting: nothing changes
    EXPECT_EQ(state.list.head(), nullptr);
    EXPECT_EQ(state.side.tree.root(), nullptr);
    for (const RequestQueue& queue : state.out_queues) EXPECT_TRUE(queue.empty());

    enter_all(state, {{2, 5, 10, "first"}, {1, 5, 20, "odd"}});
    dispatch_all(state);
    enter_all(state, {{4, 5, 10, "again"}, {6, 5, 30, "new"}, {1, 5, 20, "odd2"}});
    dispatch_all(state);
    EXPECT_EQ(texts_of(state.out_queues[5]),
              (std::vector<std::string>{"odd", "first", "odd2", "again", "new"}));
    // Both requests with key 10 were delivered; the tree keeps the first one's text.
    EXPECT_EQ(descending(state.side.tree.root()), (Entries{{30, "new"}, {10, "first"}}));
    EXPECT_EQ(along_next(state.list.head()), (Entries{{20, "odd"}, {20, "odd2"}}));
}

// ---- a million deep ----

constexpr int DEPTH = 1000000;

// Counts the lines of a print and keeps its first and last.
struct Lines {
    std::size_t count = 0;
    std::string first, last;
};

Lines lines_of(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        if (lines.count++ == 0) lines.first = line;
        lines.last = line;
        start = end + 1;
    }
    return lines;
}

TEST(Deep, AMillionEntryChainPrintsAndIsFreedWithoutRecursion) {
    DataText text;
    text.assign("x");
    {
        // Keys in ascending order make a chain along `right`, noted one by one
        // (the index finds each one's place without walking the chain).
        TreeSide tree;
        Request request{&text, 0, 0, nullptr};
        for (int i = 0; i < DEPTH; ++i) {
            request.selezione = i;
            tree.note(request);
        }
        int depth = 0;
        for (const TreeEntry* e = tree.tree.root(); e != nullptr; e = e->right) ++depth;
        EXPECT_EQ(depth, DEPTH);
        EXPECT_TRUE(tree.tree.index_agrees());
        common::Console console("");
        tree.show(console);
        Lines lines = lines_of(console.output());
        EXPECT_EQ(lines.count, DEPTH + 1u);
        EXPECT_EQ(lines.first, "ALBERO :");
        EXPECT_EQ(lines.last, "\tSelezione=0 \tDati =x ");
    }
    {
        // Every key smaller than the ones before: each insertion is at the head.
        OrderedList list;
        StackSide stack;
        Request request{&text, 0, 0, nullptr};
        for (int i = DEPTH; i > 0; --i) {
            request.selezione = i;
            insert_in_list(list, request);
            stack.note(request);
        }
        common::Console console("");
        show_list(console, list);
        stack.show(console);
        Lines lines = lines_of(console.output());
        EXPECT_EQ(lines.count, 2 * (DEPTH + 1u));
        EXPECT_EQ(lines.last, "\tSelezione=1000000\tDati=x ");
    }
}

TEST(Deep, AMillionRequestSessionKeepsOneTextEachAndReleasesAll) {
    // Keys fall, so every list entry goes in at the head; the stack takes the
    // even queues' requests. The state releases all of it at the end.
    DispatchState<StackSide> state;
    TypedRequest typed;
    typed.dati.assign("payload");
    for (int i = 0; i < DEPTH; ++i) {
        typed.destinazione = i % QUEUE_COUNT;
        typed.selezione = DEPTH - i;
        enqueue_request(state.in_queues[i % QUEUE_COUNT], state.texts, typed);
    }
    dispatch_all(state);
    EXPECT_EQ(state.texts.size(), std::size_t{DEPTH});
    std::size_t delivered = 0;
    for (const RequestQueue& queue : state.out_queues) {
        for (const Request* r = queue.links().head; r != nullptr; r = r->next) ++delivered;
    }
    EXPECT_EQ(delivered, std::size_t{DEPTH});
    EXPECT_EQ(state.list.head()->selezione, 1);
    EXPECT_EQ(state.side.stack.head()->selezione, 2);
}

}  // namespace
