// Tests of the pictures: the model's cut, the text and Graphviz views, and the
// watch's marks, on small structures built here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "picture/picture.h"
#include "picture/picture_views.h"
#include "picture/watch.h"
#include "structures/queue.h"

using common::Limits;
using common::Picture;
using common::RecordFields;
using common::Shape;
using common::Step;

namespace {

// A record of every chain: singly linked through `next`, doubly through `prev` too.
struct Rec {
    int key = 0;
    std::string word;
    Rec* next = nullptr;
    Rec* prev = nullptr;
};

struct Node {
    int key = 0;
    std::string word;
    Node* left = nullptr;
    Node* right = nullptr;
};

const auto KEY = [](RecordFields& fields, const Rec& rec) { fields.number("k", rec.key); };
const auto TREE_KEY = [](RecordFields& fields, const Node& node) { fields.number("k", node.key); };

// Records with keys 1 to n, linked both ways in that order (next and prev).
std::vector<Rec> linked(int n) {
    std::vector<Rec> records(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        records[i].key = i + 1;
        if (i > 0) {
            records[i - 1].next = &records[i];
            records[i].prev = &records[i - 1];
        }
    }
    return records;
}

// A binary search tree of `keys`, inserted in their order.
struct Tree {
    std::deque<Node> nodes;
    Node* root = nullptr;
    void insert(int key, std::string word = {}) {
        Node* added = &nodes.emplace_back(Node{key, std::move(word)});
        Node** link = &root;
        while (*link != nullptr) link = key < (*link)->key ? &(*link)->left : &(*link)->right;
        *link = added;
    }
};

// The text view without its title line.
std::string text_body(const Picture& picture, bool utf8 = false) {
    std::string out;
    common::render_text(picture, "fix", Step{Step::CHOICE, 2, 1}, utf8, out);
    return out.substr(out.find('\n') + 1);
}

// "[k=from] -> ... -> [k=to]"
std::string keys(int from, int to, std::string_view link = " -> ") {
    std::string shown;
    for (int k = from; k <= to; ++k) {
        if (k > from) shown.append(link);
        shown.append("[k=").append(std::to_string(k)).append("]");
    }
    return shown;
}

// ---- the cut ----

TEST(PictureCut, ChainsShowTheirFirstAndLastRecordsAndCountTheOthers) {
    enum Maker { LIST, QUEUE, STACK, DOUBLE };
    struct Case {
        const char* id;
        Maker maker;
        int length;
        Limits limits;
        std::string expected;
    };
    const Limits whole{.whole = true};
    const Case cases[] = {
        {"c1", LIST, 0, {}, "x  empty\n"},
        {"c2", QUEUE, 0, {}, "x  empty\n"},
        {"c3", LIST, 6, {}, "x  head -> " + keys(1, 6) + " -> null\n"},
        {"c4",
         LIST,
         7,
         {},
         "x  head -> " + keys(1, 4) + " -> ... 1 more ... -> " + keys(6, 7) + " -> null\n"},
        // The walk reaches the end exactly: still an exact count and the null end.
        {"c5",
         LIST,
         256,
         {},
         "x  head -> " + keys(1, 4) + " -> ... 250 more ... -> " + keys(255, 256) + " -> null\n"},
        // One more than the walk: a lower bound, and no end drawn.
        {"c6", LIST, 257, {}, "x  head -> " + keys(1, 4) + " -> ... over 252 more ...\n"},
        {"c7", QUEUE, 6, {}, "x  head -> " + keys(1, 6) + " <- tail\n"},
        {"c8", QUEUE, 7, {}, "x  head -> " + keys(1, 4) + " -> ... 2 more ... -> [k=7] <- tail\n"},
        // A queue knows its length and tail: exact far past the walk.
        {"c9",
         QUEUE,
         1000,
         {},
         "x  head -> " + keys(1, 4) + " -> ... 995 more ... -> [k=1000] <- tail\n"},
        {"c10",
         STACK,
         7,
         {},
         "x  top -> " + keys(1, 4) + " -> ... 1 more ... -> " + keys(6, 7) + " -> null\n"},
        {"c11",
         DOUBLE,
         7,
         {},
         "x  head -> " + keys(1, 4, " <-> ") + " <-> ... 1 more ... <-> " + keys(6, 7, " <-> ") +
             " -> null\n"},
        {"c12", LIST, 1000, whole, "x  head -> " + keys(1, 1000) + " -> null\n"},
        {"c13", QUEUE, 1000, whole, "x  head -> " + keys(1, 1000) + " <- tail\n"},
        {"c14", DOUBLE, 300, whole, "x  head -> " + keys(1, 300, " <-> ") + " -> null\n"},
        {"c15",
         LIST,
         4,
         {.first = 1, .last = 1, .walk = 3},
         "x  head -> [k=1] -> ... over 2 more ...\n"},
        {"c16",
         LIST,
         3,
         {.first = 1, .last = 1, .walk = 3},
         "x  head -> [k=1] -> ... 1 more ... -> [k=3] -> null\n"},
    };
    for (const Case& c : cases) {
        std::vector<Rec> records = linked(c.length);
        const Rec* head = records.empty() ? nullptr : &records[0];
        common::Queue<Rec> queue;
        for (Rec& rec : records) queue.append(&rec);
        Picture picture(c.limits);
        switch (c.maker) {
            case LIST:
                picture.list("x", -1, head, KEY);
                break;
            case QUEUE:
                picture.queue("x", -1, queue, KEY);
                break;
            case STACK:
                picture.list("x", -1, head, KEY, Shape::STACK);
                break;
            case DOUBLE:
                picture.double_list("x", -1, head, KEY);
                break;
        }
        EXPECT_EQ(text_body(picture), c.expected) << c.id;
    }
}

// With keys only, a check may still want every field of some records: those
// of the groups it names, from the place it gives on.
TEST(PictureCut, KeysOnlySparesTheRecordsTheCheckWantsWhole) {
    struct FromTwoOfB final : common::EveryField {
        std::uint32_t from(std::string_view group) const override {
            return group == "b[1]" ? 2 : NONE;
        }
    } every;
    std::vector<Rec> records = linked(4);
    for (Rec& rec : records) rec.word = "w" + std::to_string(rec.key);
    const auto fields = [](RecordFields& f, const Rec& rec) {
        f.number("k", rec.key, common::SORT_KEY).text("w", rec.word);
    };
    Picture picture(Limits{.whole = true, .keys_only = true, .every_field = &every});
    picture.list("a", -1, &records[0], fields);
    picture.list("b", 1, &records[0], fields);
    std::vector<std::uint32_t> counts;
    for (const common::PictureGroup& group : picture.groups()) {
        for (std::uint32_t i = 0; i < group.node_count; ++i)
            counts.push_back(picture.nodes(group)[i].field_count);
    }
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{1, 1, 1, 1, 1, 1, 2, 2}));
}

TEST(PictureCut, ATreeShowsTheNodesNearestItsRootAndCountsTheRest) {
    struct Case {
        const char* id;
        std::vector<int> keys;  // inserted in this order
        Limits limits;
        std::uint32_t shown;
        std::uint64_t hidden;
        bool at_least;
    };
    // A perfect tree of 31 keys: levels 0 to 3 hold 15 nodes, level 4 the 16 leaves.
    std::vector<int> perfect;
    for (int step = 16; step >= 1; step /= 2) {
        for (int k = step; k <= 31; k += 2 * step) perfect.push_back(k);
    }
    std::vector<int> rising;  // every node a right child: a chain 300 deep
    for (int k = 1; k <= 300; ++k) rising.push_back(k);
    const Case cases[] = {
        {"t1", {}, {}, 0, 0, false},
        {"t2", {5}, {}, 1, 0, false},
        {"t3", std::vector<int>(perfect.begin(), perfect.begin() + 15), {}, 15, 0, false},
        {"t4", perfect, {}, 15, 16, false},
        {"t5", perfect, {.whole = true}, 31, 0, false},
        // The walk stops at 256 nodes: 241 of them hidden, and one more seen waiting.
        {"t6", rising, {}, 15, 242, true},
        {"t7", rising, {.whole = true}, 300, 0, false},
    };
    for (const Case& c : cases) {
        Tree tree;
        for (int k : c.keys) tree.insert(k);
        Picture picture(c.limits);
        picture.tree("t", -1, tree.root, TREE_KEY);
        const common::PictureGroup& group = picture.groups().at(0);
        EXPECT_EQ(group.node_count, c.shown) << c.id;
        EXPECT_EQ(group.hidden, c.hidden) << c.id;
        EXPECT_EQ(group.hidden_at_least, c.at_least) << c.id;
        // Nearest the root: no hidden node is shallower than a shown one.
        std::set<const void*> shown;
        for (std::uint32_t i = 0; i < group.node_count; ++i) {
            shown.insert(picture.nodes(group)[i].id);
        }
        std::vector<std::pair<const Node*, int>> level{{tree.root, 0}};
        int deepest_shown = -1, shallowest_hidden = 1 << 30;
        for (std::size_t i = 0; i < level.size() && tree.root != nullptr; ++i) {
            const auto [node, depth] = level[i];
            if (shown.count(node) != 0) {
                deepest_shown = std::max(deepest_shown, depth);
            } else {
                shallowest_hidden = std::min(shallowest_hidden, depth);
            }
            if (node->left != nullptr) level.emplace_back(node->left, depth + 1);
            if (node->right != nullptr) level.emplace_back(node->right, depth + 1);
        }
        EXPECT_LE(deepest_shown, shallowest_hidden) << c.id;
    }
    // The perfect tree cut after level 3: each shown leaf-parent has two cut branches.
    Tree tree;
    for (int k : perfect) tree.insert(k);
    Picture picture;
    picture.tree("t", -1, tree.root, TREE_KEY);
    const std::string text = text_body(picture);
    std::size_t cuts = 0;
    for (std::size_t at = text.find("-- ...\n"); at != std::string::npos;
         at = text.find("-- ...\n", at + 1)) {
        ++cuts;
    }
    EXPECT_EQ(cuts, 16u) << text;
    EXPECT_TRUE(text.ends_with("\n  ... 16 more ...\n")) << text;
    Tree deep;
    for (int k : rising) deep.insert(k);
    Picture deep_picture;
    deep_picture.tree("t", -1, deep.root, TREE_KEY);
    EXPECT_TRUE(text_body(deep_picture).ends_with("\n  ... over 242 more ...\n"));
}

// ---- the text view ----

// Every kind of group once, two of them marked as changed.
Picture small_picture(std::vector<Rec>& records, Tree& tree) {
    Picture picture;
    struct Row {
        int casello, distanza;
        const char* nome;
    };
    static const Row rows[] = {{0, 5, "Forl\xEC"}, {1, 120, "Reggio_Calabria"}};
    picture.table("barriers");
    for (const Row& row : rows) {
        picture.record(&row)
            .number("casello", row.casello)
            .number("distanza", row.distanza)
            .text("nome", row.nome);
    }
    records = linked(7);
    records[0].word = "a";
    records[1].word = "b";
    common::Queue<Rec> queue;
    queue.append(&records[0]);
    queue.append(&records[1]);
    picture.queue("q", -1, queue, [](RecordFields& fields, const Rec& rec) {
        fields.number("k", rec.key).text("w", rec.word);
    });
    picture.list("shared", -1, static_cast<const Rec*>(nullptr), KEY);
    common::Queue<Rec> one;
    one.append(&records[2]);
    for (int i = 0; i < 10; ++i) {
        picture.queue("in", i, i == 4 ? one : common::Queue<Rec>{}, KEY);
    }
    picture.queue("out", 7, common::Queue<Rec>{}, KEY);
    records[3].next = nullptr;
    picture.list("s", -1, &records[3], KEY, Shape::STACK);
    records[4].prev = nullptr;
    records[5].next = nullptr;
    picture.double_list("d", -1, &records[4], KEY);
    for (int k : {4, 2, 6, 3, 7}) tree.insert(k);
    picture.tree("t", -1, tree.root, TREE_KEY);
    picture.set_changed(1, true);  // the table's second row
    picture.set_changed(4, true);  // in[4]'s record
    return picture;
}

TEST(PictureText, DrawsEveryShapeInUtf8AndInAscii) {
    std::vector<Rec> records;
    Tree tree;
    const Picture picture = small_picture(records, tree);
    struct Case {
        bool utf8;
        std::string expected;
    };
    const Case cases[] = {
        {false,
         "-- fix - step 1 - choice 2 -- (* changed by this step)\n"
         "barriers\n"
         "  casello  distanza  nome\n"
         "  0        5         Forl\xEC\n"
         "  1        120       Reggio_Calabria *\n"
         "q  head -> [k=1, w=a] -> [k=2, w=b] <- tail\n"
         "shared  empty\n"
         "in[0-3]  empty\n"
         "in[4]  head -> [k=3]* <- tail\n"
         "in[5-9]  empty\n"
         "out[7]  empty\n"
         "s  top -> [k=4] -> null\n"
         "d  head -> [k=5] <-> [k=6] -> null\n"
         "t\n"
         "          ,-- [k=7]\n"
         "      ,-- [k=6]\n"
         "  root [k=4]\n"
         "      |   ,-- [k=3]\n"
         "      `-- [k=2]\n"},
        {true,
         "\u2500\u2500 fix \u00B7 step 1 \u00B7 choice 2 \u2500\u2500 (* changed by this step)\n"
         "barriers\n"
         "  casello  distanza  nome\n"
         "  0        5         Forl\u00EC\n"
         "  1        120       Reggio_Calabria *\n"
         "q  head \u2192 [k=1, w=a] \u2192 [k=2, w=b] \u2190 tail\n"
         "shared  empty\n"
         "in[0-3]  empty\n"
         "in[4]  head \u2192 [k=3]* \u2190 tail\n"
         "in[5-9]  empty\n"
         "out[7]  empty\n"
         "s  top \u2192 [k=4] \u2192 null\n"
         "d  head \u2192 [k=5] \u21C4 [k=6] \u2192 null\n"
         "t\n"
         "          \u250C\u2500\u2500 [k=7]\n"
         "      \u250C\u2500\u2500 [k=6]\n"
         "  root [k=4]\n"
         "      \u2502   \u250C\u2500\u2500 [k=3]\n"
         "      \u2514\u2500\u2500 [k=2]\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        common::render_text(picture, "fix", Step{Step::CHOICE, 2, 1}, c.utf8, out);
        EXPECT_EQ(out, c.expected) << (c.utf8 ? "UTF-8" : "ASCII");
    }
    // The other steps' titles.
    std::string start, end;
    common::render_text(Picture(), "fix", Step{Step::START_UP, 0, 0}, false, start);
    common::render_text(Picture(), "fix", Step{Step::END, 0, 9}, false, end);
    EXPECT_EQ(start, "-- fix - step 0 - start-up -- (* changed by this step)\n");
    EXPECT_EQ(end, "-- fix - step 9 - end -- (* changed by this step)\n");
}

TEST(PictureText, ATreeCutShowsWhereItsBranchesGoOn) {
    Tree tree;
    for (int k : {4, 2, 6, 1, 3, 5, 7}) tree.insert(k);
    Picture picture(Limits{.tree = 3});
    picture.tree("t", -1, tree.root, TREE_KEY);
    EXPECT_EQ(text_body(picture),
              "t\n"
              "          ,-- ...\n"
              "      ,-- [k=6]\n"
              "      |   `-- ...\n"
              "  root [k=4]\n"
              "      |   ,-- ...\n"
              "      `-- [k=2]\n"
              "          `-- ...\n"
              "  ... 4 more ...\n");
}

// A doubly linked list is drawn joined both ways only where `prev` says so:
// a broken back link shows, in the text and in the graph.
TEST(PictureViews, ABrokenPrevLinkShows) {
    std::vector<Rec> records = linked(3);
    records[2].prev = &records[0];  // should name records[1]
    Picture picture;
    picture.double_list("d", -1, &records[0], KEY);
    EXPECT_EQ(text_body(picture), "d  head -> [k=1] <-> [k=2] -> [k=3] -> null\n");
    std::string dot;
    common::render_dot(picture, "fix", Step{}, "", 0, dot);
    // Written forward along the row, drawn backward.
    const std::string back = " [xlabel=\"prev\", style=dashed, constraint=false, dir=back]";
    EXPECT_NE(dot.find("n0_0 -> n0_2" + back), std::string::npos) << dot;
    EXPECT_NE(dot.find("n0_0 -> n0_1" + back), std::string::npos) << dot;
}

TEST(PictureText, ControlBytesNeverReachTheTerminalRaw) {
    struct Case {
        const char* id;
        std::string word;
        std::string utf8;
        std::string ascii;
    };
    const Case cases[] = {
        {"b1", "a\x1B[31mb", "a\u241B[31mb", "a?[31mb"},
        {"b2", "\t\n\r", "\u2409\u240A\u240D", "???"},
        {"b3", std::string("\0\x01\x1F", 3), "\u2400\u2401\u241F", "???"},
        {"b4", "x\x7F", "x\u2421", "x?"},
        // Latin-1 letters: UTF-8 for a UTF-8 terminal, the bytes as they are otherwise.
        {"b5", "\xE0\xE8\xFF\xA0", "\u00E0\u00E8\u00FF\u00A0", "\xE0\xE8\xFF\xA0"},
        // C1 controls (0x9B is CSI): never as such, not even UTF-8 encoded.
        {"b6", "\x80\x9B\x9F", "\uFFFD\uFFFD\uFFFD", "???"},
    };
    for (const Case& c : cases) {
        Rec rec{1, c.word};
        for (const bool utf8 : {true, false}) {
            Picture picture;
            picture.list("l", -1, &rec,
                         [](RecordFields& fields, const Rec& r) { fields.text("w", r.word); });
            picture.table("t");
            picture.record(&rec).text(c.word, "v");  // a label goes the same way
            const std::string& shown = utf8 ? c.utf8 : c.ascii;
            const std::string to = utf8 ? " \u2192 " : " -> ";
            EXPECT_EQ(text_body(picture, utf8),
                      "l  head" + to + "[w=" + shown + "]" + to + "null\nt\n  " + shown + "\n  v\n")
                << c.id << (utf8 ? " UTF-8" : " ASCII");
        }
    }
}

// ---- the marks ----

struct Watched {
    int rows[2] = {5, 7};
    common::Queue<Rec> a, b;
};

void draw_watched(Picture& picture, const Watched& state) {
    picture.table("rows");
    for (const int& row : state.rows) picture.record(&row).number("v", row);
    picture.queue("a", -1, state.a, KEY);
    picture.queue("b", -1, state.b, KEY);
}

TEST(PictureMarks, NewMovedAndChangedRecordsAreMarkedAndNothingElse) {
    std::vector<Rec> r = linked(10);
    for (Rec& rec : r) rec.next = nullptr;
    Watched state;
    state.a.append(&r[0]);
    state.a.append(&r[1]);
    std::set<const void*> marked;
    common::WatchOptions options;  // no view: the check sees every picture
    options.program = "fix";
    common::Watch watch(options, [&](const Picture& picture, const Step&) {
        marked.clear();
        for (const common::PictureGroup& group : picture.groups()) {
            for (std::uint32_t i = 0; i < group.node_count; ++i) {
                const common::PictureNode& node = picture.nodes(group)[i];
                if (node.changed) marked.insert(node.id);
            }
        }
    });
    common::Console console("");
    struct Case {
        const char* id;
        std::function<void()> change;
        std::set<const void*> expected;
    };
    const Case cases[] = {
        {"m1", [] {}, {&state.rows[0], &state.rows[1], &r[0], &r[1]}},  // all new
        {"m2", [&] { state.a.append(&r[2]); }, {&r[2]}},
        {"m3", [] {}, {}},
        {"m4", [&] { state.b.append(state.a.take()); }, {&r[0]}},  // moved from a to b
        {"m5", [&] { state.rows[1] = 8; }, {&state.rows[1]}},
        // a: r1 to r8, cut after r4 with r8 as its tail; r5 to r7 hidden.
        {"m6",
         [&] {
             for (int i = 3; i <= 8; ++i) state.a.append(&r[i]);
         },
         {&r[3], &r[4], &r[8]}},
        // r1 moves on to b; r5 comes into view in a, which grew by nothing.
        {"m7", [&] { state.b.append(state.a.take()); }, {&r[1]}},
        // a grows: its new tail is new.
        {"m8", [&] { state.a.append(&r[9]); }, {&r[9]}},
        // Taken and dropped: the record behind it comes into view unmarked.
        {"m9", [&] { state.a.take(); }, {}},
    };
    for (const Case& c : cases) {
        c.change();
        draw_watched(watch.begin(console, Step::CHOICE, 1), state);
        watch.end(console, Step::CHOICE, 1);
        EXPECT_EQ(marked, c.expected) << c.id;
    }
}

// ---- the Graphviz view ----

bool dot_installed() {
    return std::system("command -v dot > /dev/null 2>&1") == 0;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs `dot -Tsvg` on `graph`; the SVG, and dot's status and complaints.
struct Svg {
    int status;
    std::string svg, errors;
};
Svg run_dot(const std::string& graph, std::string_view format = "svg") {
    const std::string base = ::testing::TempDir() + "picture_test_" + std::to_string(getpid());
    { std::ofstream(base + ".dot", std::ios::binary) << graph; }
    const std::string command = "dot -T" + std::string(format) + " '" + base + ".dot' > '" + base +
                                ".svg' 2> '" + base + ".err'";
    Svg result{std::system(command.c_str()), read_file(base + ".svg"), read_file(base + ".err")};
    for (const char* suffix : {".dot", ".svg", ".err"}) std::remove((base + suffix).c_str());
    return result;
}

std::size_t count(std::string_view text, std::string_view part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

void append_utf8(unsigned code, std::string& out) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | code >> 6));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | code >> 12));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// The texts of an SVG's <text> elements, their XML escapes undone.
std::multiset<std::string> svg_texts(const std::string& svg) {
    std::multiset<std::string> texts;
    for (std::size_t at = svg.find("<text"); at != std::string::npos;
         at = svg.find("<text", at + 1)) {
        const std::size_t from = svg.find('>', at) + 1;
        const std::string_view escaped(svg.data() + from, svg.find("</text>", from) - from);
        std::string text;
        for (std::size_t i = 0; i < escaped.size(); ++i) {
            if (escaped[i] != '&') {
                text.push_back(escaped[i]);
                continue;
            }
            const std::size_t end = escaped.find(';', i);
            const std::string_view entity = escaped.substr(i + 1, end - i - 1);
            if (entity == "amp") text.push_back('&');
            if (entity == "lt") text.push_back('<');
            if (entity == "gt") text.push_back('>');
            if (entity == "quot") text.push_back('"');
            if (entity == "apos") text.push_back('\'');
            if (entity.starts_with("#x")) {
                append_utf8(std::stoul(std::string(entity.substr(2)), nullptr, 16), text);
            } else if (entity.starts_with("#")) {
                append_utf8(std::stoul(std::string(entity.substr(1))), text);
            }
            i = end;
        }
        texts.insert(text);
    }
    return texts;
}

// A picture of every shape, each record holding words from `words`.
Picture dot_picture(const std::vector<std::string>& words, std::vector<Rec>& records, Tree& tree) {
    Picture picture;
    const auto word = [](RecordFields& fields, const Rec& rec) {
        fields.text("word", rec.word).text("Tempo ingresso", "x");
    };
    picture.table("table");
    for (std::size_t i = 0; i < words.size(); ++i) {
        picture.record(&words[i]).number("n", static_cast<std::int64_t>(i)).text("word", words[i]);
    }
    records = linked(static_cast<int>(words.size()));
    for (std::size_t i = 0; i < words.size(); ++i) records[i].word = words[i];
    common::Queue<Rec> queue;  // records 0 to 8: cut, with 8 as its tail
    for (int i = 0; i < 9; ++i) {
        records[i].next = nullptr;
        queue.append(&records[i]);
    }
    picture.queue("queue", 3, queue, word);
    picture.list("list", -1, &records[9], word);  // records 9 to the last: cut
    records[12].prev = nullptr;                   // then 12 to 14, doubly linked
    records[14].next = nullptr;
    picture.double_list("double", -1, &records[12], word);
    picture.list("stack", -1, static_cast<const Rec*>(nullptr), word, Shape::STACK);
    for (std::size_t i = 0; i < 5; ++i) tree.insert(static_cast<int>((i * 3) % 5), words[i]);
    picture.tree("tree", -1, tree.root, [](RecordFields& fields, const Node& node) {
        fields.number("k", node.key, common::SORT_KEY).text("word", node.word);
    });
    picture.set_changed(2, true);
    return picture;
}

TEST(PictureDot, TypedWordsAreShownAsTypedAndChangeNoShape) {
    if (!dot_installed()) GTEST_SKIP() << "Graphviz dot is not installed";
    const std::vector<std::string> typed = {
        "{",        "}",      "|",        "<",        ">",      "\"",        "\\",
        "&",        "{a|b}",  "<script>", "-->",      "end\\",  "&lt;x&gt;", "&#65;&amp;",
        "a\\nb\\N", "\\G\\l", "\xE0\xE8", "x\x1B[0m", "\"\\\"", "'quoted'",  "a\\",
    };
    std::vector<std::string> plain;
    for (std::size_t i = 0; i < typed.size(); ++i) plain.push_back("w" + std::to_string(i));

    std::vector<Rec> typed_records, plain_records;
    Tree typed_tree, plain_tree;
    std::string typed_graph, plain_graph;
    common::render_dot(dot_picture(typed, typed_records, typed_tree), "fix",
                       Step{Step::CHOICE, 2, 1}, "", 0, typed_graph);
    common::render_dot(dot_picture(plain, plain_records, plain_tree), "fix",
                       Step{Step::CHOICE, 2, 1}, "", 0, plain_graph);
    const Svg typed_svg = run_dot(typed_graph);
    const Svg plain_svg = run_dot(plain_graph);
    ASSERT_EQ(plain_svg.status, 0) << plain_svg.errors;
    ASSERT_EQ(typed_svg.status, 0) << typed_svg.errors << typed_graph;
    EXPECT_EQ(typed_svg.errors, plain_svg.errors);
    for (const char* kind : {"class=\"cluster\"", "class=\"node\"", "class=\"edge\""}) {
        EXPECT_EQ(count(typed_svg.svg, kind), count(plain_svg.svg, kind)) << kind;
    }
    EXPECT_EQ(count(plain_svg.svg, "class=\"cluster\""), 6u);

    // Every word as typed, Latin-1 as UTF-8, a control byte as its picture,
    // and in as many places as its plain counterpart.
    const std::multiset<std::string> typed_texts = svg_texts(typed_svg.svg);
    const std::multiset<std::string> plain_texts = svg_texts(plain_svg.svg);
    for (std::size_t i = 0; i < typed.size(); ++i) {
        std::string shown;
        common::append_latin1_as_utf8(typed[i], false, shown);
        EXPECT_GE(typed_texts.count(shown), 1u) << typed[i];
        EXPECT_EQ(typed_texts.count(shown), plain_texts.count(plain[i])) << typed[i];
    }
    EXPECT_EQ(typed_svg.svg.find('\x1B'), std::string::npos);
    EXPECT_NE(typed_svg.svg.find("&lt;script&gt;"), std::string::npos);
}

// Where dot puts each node: its centre, from `dot -Tplain` (y grows upwards).
struct Place {
    double x, y;
};
std::map<std::string, Place> places(const std::string& plain) {
    std::map<std::string, Place> found;
    std::istringstream lines(plain);
    std::string kind, name;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        Place place{};
        if (words >> kind >> name >> place.x >> place.y && kind == "node") found[name] = place;
    }
    return found;
}

// Every tree drawn top down as a textbook draws it: each child under its
// parent, and the nodes left to right in key order, so that a left child,
// alone or not, and all its subtree stand left of its parent, a right one
// right of it. After a queue, as the programs draw them.
TEST(PictureDot, ATreeIsDrawnTopDownWithEveryLeftChildOnTheLeft) {
    if (!dot_installed()) GTEST_SKIP() << "Graphviz dot is not installed";
    std::vector<int> ascending(40);
    for (int k = 0; k < 40; ++k) ascending[static_cast<std::size_t>(k)] = k + 1;
    struct Case {
        const char* id;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"t1", {50, 30, 70, 20, 40, 60, 80}},       // both children everywhere
        {"t2", {50, 30, 20, 10}},                   // lone left children
        {"t3", {50, 70, 60, 65}},                   // lone right, lone left, lone right
        {"t4", {5, 3, 8, 1, 4, 7, 9, 2, 6}},        // a bit of everything
        {"t5", ascending},                          // a chain, cut after 15 nodes
        {"t6", {40, 39, 38, 37, 36, 35, 1, 2, 3}},  // down left, then right
    };
    for (const Case& c : cases) {
        Tree tree;
        for (const int key : c.keys) tree.insert(key);
        std::vector<Rec> waiting = linked(3);
        common::Queue<Rec> queue;
        for (Rec& rec : waiting) queue.append(&rec);
        Picture picture;
        picture.queue("q", -1, queue, KEY);
        picture.tree("t", -1, tree.root, TREE_KEY);
        std::string graph;
        common::render_dot(picture, "fix", Step{}, "", 0, graph);
        const Svg plain = run_dot(graph, "plain");
        ASSERT_EQ(plain.status, 0) << c.id;
        EXPECT_EQ(plain.errors, "") << c.id;
        const std::map<std::string, Place> at = places(plain.svg);

        const common::PictureGroup& group = picture.groups()[1];
        const common::PictureNode* nodes = picture.nodes(group);
        auto place = [&](std::int32_t i) { return at.at("n1_" + std::to_string(i)); };
        std::vector<std::pair<std::int64_t, double>> by_key;  // key, x
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(group.node_count); ++i) {
            by_key.emplace_back(picture.fields(nodes[i])[0].number, place(i).x);
            for (const std::int32_t child : {nodes[i].left, nodes[i].right}) {
                if (child < 0) continue;
                EXPECT_LT(place(child).y, place(i).y) << c.id << " node " << i;
                const bool left = child == nodes[i].left;
                EXPECT_EQ(place(child).x < place(i).x, left) << c.id << " node " << i;
            }
        }
        std::sort(by_key.begin(), by_key.end());
        for (std::size_t k = 1; k < by_key.size(); ++k) {
            EXPECT_LT(by_key[k - 1].second, by_key[k].second)
                << c.id << ": key " << by_key[k].first << " is not right of the one before it";
        }
        if (group.hidden > 0) {
            EXPECT_TRUE(at.contains("c1")) << c.id;  // "... N more ..."
        }
        EXPECT_GT(at.at("g0").y, at.at("g1").y) << c.id;  // the queue above the tree
    }
}

// A table is one block: the labels once, as its header, then a line a row,
// the changed row's cells filled.
TEST(PictureDot, ATableIsDrawnOnceWithItsRowsUnderOneHeader) {
    if (!dot_installed()) GTEST_SKIP() << "Graphviz dot is not installed";
    const int values[] = {5, 10, 0, 7, 27};
    Picture picture;
    picture.table("barriers");
    for (int i = 0; i < 5; ++i) {
        picture.record(&values[i]).number("casello", i).number("distanza", values[i]);
    }
    picture.set_changed(3, true);
    std::string graph;
    common::render_dot(picture, "fix", Step{}, "", 0, graph);
    const Svg svg = run_dot(graph);
    ASSERT_EQ(svg.status, 0);
    EXPECT_EQ(svg.errors, "");
    const std::multiset<std::string> texts = svg_texts(svg.svg);
    EXPECT_EQ(texts.count("casello"), 1u);
    EXPECT_EQ(texts.count("distanza"), 1u);
    for (const char* value : {"5", "10", "0", "7", "27", "1", "2", "3", "4"}) {
        EXPECT_GE(texts.count(value), 1u) << value;
    }
    EXPECT_EQ(count(svg.svg, "class=\"node\""), 2u);    // the name and the table
    EXPECT_EQ(count(svg.svg, "fill=\"#ffe08a\""), 2u);  // the changed row's two cells
}

TEST(PictureDot, TheDialogueHeadsItsGraphAsCommentLines) {
    struct Case {
        const char* id;
        Step step;
        std::string dialogue;
        std::uint64_t left_out;  // bytes past what a step keeps
        std::string expected;    // everything before "digraph"
    };
    const Case cases[] = {
        {"d1", {Step::START_UP, 0, 0}, "", 0, "// step 0: start-up\n"},
        {"d2", {Step::CHOICE, 3, 4}, "a\nb\n", 0, "// step 4: choice 3\n//|a\n//|b\n"},
        {"d3", {Step::END, 0, 7}, "menu\t0\nEND", 0, "// step 7: end\n//|menu\t0\n//+END\n"},
        {"d4", {Step::CHOICE, 1, 2}, "\n\n x", 0, "// step 2: choice 1\n//|\n//|\n//+ x\n"},
        {"d5", {Step::CHOICE, 1, 2}, "citt\xE0\n", 0, "// step 2: choice 1\n//|citt\u00E0\n"},
        // A step that printed more than it keeps: what was left out says so.
        {"d7",
         {Step::CHOICE, 4, 3},
         "a\nbc",
         12,
         "// step 3: choice 4\n//|a\n//|bc\n//|\u2026 12 more bytes of this step's dialogue "
         "\u2026\n"},
        // A carriage return, an ESC or a CSI would hide or redraw a line of the file
        // shown at a terminal.
        {"d6",
         {Step::CHOICE, 1, 2},
         "a\rb\x1B\x9B\n",
         0,
         "// step 2: choice 1\n//|a\u240Db\u241B\uFFFD\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        common::render_dot(Picture(), "fix", c.step, c.dialogue, c.left_out, out);
        EXPECT_EQ(out.substr(0, out.find("digraph")), c.expected) << c.id;
        EXPECT_TRUE(out.ends_with("}\n")) << c.id;
    }
}

// A step's copy of the dialogue keeps its first `limit` bytes and counts the rest.
TEST(PictureDot, AStepKeepsItsDialogueUpToTheLimit) {
    common::Transcript transcript;
    transcript.limit = 4;
    transcript.add("ab");
    transcript.add("cdef");
    transcript.add("g");
    EXPECT_EQ(transcript.text, "abcd");
    EXPECT_EQ(transcript.left_out, 3u);
    transcript.clear();
    transcript.add("xy");
    EXPECT_EQ(transcript.text, "xy");
    EXPECT_EQ(transcript.left_out, 0u);
}

}  // namespace

// A step is named by the menu's own words for its choice and the values typed
// for it; the menus below are the programs' own layouts.
TEST(PictureDot, AStepIsNamedByItsMenuItemAndItsValues) {
    const std::string tollgate =
        "\n MAIN MENU':\n\t\t1- VISUALIZZA TABELLA .\n\t\t3- SMISTA \n\t\t5- OUT CASELLO "
        "GENERICO.\n\t\t0- EXIT.";
    const std::string unitcharge = "\n\t\t1- inserici in coda\n\t\t3 -stampa \n\t\t0- EXIT.";
    const std::string addrbook = "\n MAIN MENU :\n\t\t1-aggiungi :\n\t\t2-cancella: \n";
    const std::string long_values = " " + std::string(50, 'a') + " " + std::string(20, 'b');
    struct Case {
        const char* id;
        Step step;
        const std::string& menu;
        std::string values, name;
    };
    const Case cases[] = {
        {"menu words, values",
         {Step::CHOICE, 5},
         tollgate,
         " AB123CD 0",
         "5 OUT CASELLO GENERICO \xB7 AB123CD 0"},
        {"blank and dot trimmed", {Step::CHOICE, 1}, tollgate, "", "1 VISUALIZZA TABELLA"},
        {"trailing blank", {Step::CHOICE, 3}, tollgate, "", "3 SMISTA"},
        {"blank before the dash", {Step::CHOICE, 3}, unitcharge, "", "3 stampa"},
        {"colon trimmed", {Step::CHOICE, 2}, addrbook, " Rossi Anna", "2 cancella \xB7 Rossi Anna"},
        {"no line for the choice", {Step::CHOICE, 7}, tollgate, " x", "choice 7 \xB7 x"},
        {"10 is not 1", {Step::CHOICE, 10}, unitcharge, "", "choice 10"},
        {"start-up keeps its name", {Step::START_UP}, tollgate, " 2 5", "start-up"},
        {"the end keeps its name", {Step::END}, tollgate, "", "end"},
        {"long values cut at a blank",
         {Step::CHOICE, 1},
         unitcharge,
         long_values,
         "1 inserici in coda \xB7 " + std::string(50, 'a') + " ..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::step_name(c.step, c.menu, c.values), c.name) << c.id;
    }
}
