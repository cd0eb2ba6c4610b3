// Unit tests of msgsend's operations: route look-up, queueing by copy, the
// sending in passes, the counters, and very long queues.
#include "msgsend.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "console/console.h"
#include "routing.h"
#include "structures/queue.h"

using msgsend::Message;
using msgsend::MsgsendState;
using msgsend::Word;

namespace {

// A word that does not fit its field fails the test here, with the text shown, rather than later
// as a puzzling mismatch.
Word word(const char* text) {
    Word w;
    EXPECT_TRUE(w.assign(text)) << text;
    return w;
}

// A Text<256> takes at most 255 bytes, far more than the short texts used in this file.
common::Text<256> info(const char* text) {
    common::Text<256> t;
    t.assign(text);
    return t;
}

// Row 0: S1 -> A0 A1 A2; row 1: `second` -> E0 E1 E2.
void fill_table(MsgsendState& state, const char* second = "S2") {
    // Column 0 is the source and columns 1 to 3 are the destinations for queues 0 to 2, hence the
    // j + 1 below. Counters are not touched, so filling a table again keeps its counts.
    const char* names[2][4] = {{"S1", "A0", "A1", "A2"}, {second, "E0", "E1", "E2"}};
    for (int k = 0; k < 2; ++k) {
        state.routing_table[k].sorgente = word(names[k][0]);
        for (int j = 0; j < 3; ++j) state.routing_table[k].destinazioni[j] = word(names[k][j + 1]);
    }
}

Message make_message(const char* source, const char* destination, const char* text) {
    Message m;
    m.sorgente = word(source);
    m.destinazione = word(destination);
    m.info = info(text);
    return m;
}

// The destination is always "typed", so output shows whether a message was routed: a known source
// replaces it with a table entry, an unknown one leaves it.
void queue(MsgsendState& state, int number, const char* source, const char* text) {
    state.input_queues[number].append_copy(make_message(source, "typed", text));
}

TEST(Msgsend, FindRouteRowMatchesWholeWordsByteForByte) {
    MsgsendState state;
    fill_table(state, "S\xE8");
    struct Case {
        const char* source;
        int row;  // -1: no row
    };
    // Besides exact matches, these cover another case, a prefix and a longer word. \xC8 is the
    // Latin-1 capital of \xE8, so accented letters are not folded either. S2 is absent because row
    // 1 was renamed.
    const Case cases[] = {
        {"S1", 0},   {"S\xE8", 1},  {"s1", -1}, {"S", -1},
        {"S12", -1}, {"S\xC8", -1}, {"", -1},   {"S2", -1},
    };
    for (const Case& c : cases) {
        Message message;
        message.sorgente = word(c.source);
        // An empty result becomes -1, which no row can have, so one comparison covers both found
        // and not found.
        std::optional<int> row = msgsend::find_route_row(state.routing_table, message);
        EXPECT_EQ(row.value_or(-1), c.row) << c.source;
    }
    // With two equal sources the lower row must win, which decides both the route and the counter
    // used when sending.
    fill_table(state, "S1");  // the same source in both rows
    Message tie;
    tie.sorgente = word("S1");
    EXPECT_EQ(msgsend::find_route_row(state.routing_table, tie), 0);
}

TEST(Msgsend, TheQueuedCopyKeepsItsWordsWhenTheInputRecordIsReused) {
    msgsend::MessageQueue queue;
    Message input = make_message("S1", "D", "payload");
    queue.append_copy(input);
    input = make_message("XX", "YY", "ZZ");
    // take hands ownership of the message to the caller, so it lives on outside the queue until
    // this pointer goes.
    std::unique_ptr<Message> queued = queue.take();
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->sorgente.view(), "S1");
    EXPECT_EQ(queued->destinazione.view(), "D");
    EXPECT_EQ(queued->info.view(), "payload");
    EXPECT_EQ(queued->next, nullptr);
}

TEST(Msgsend, SendTakesOnePerQueuePerPassAndEmptiesThemAll) {
    MsgsendState state;
    fill_table(state);
    queue(state, 0, "S1", "a");
    queue(state, 0, "S2", "b");
    queue(state, 0, "S1", "c");
    queue(state, 2, "S2", "d");
    common::Console console("");
    msgsend::send_and_delete_messages(console, state);
    // Pass one takes a from queue 0 and d from queue 2, pass two takes b, pass three takes c. The
    // queue number picks the destination: S2 goes to E2 from queue 2 but to E0 from queue 0.
    EXPECT_EQ(console.output(),
              "\nsorgente : S1\ndestinazione : A0\ninfo : a\n"
              "\nsorgente : S2\ndestinazione : E2\ninfo : d\n"
              "\nsorgente : S2\ndestinazione : E0\ninfo : b\n"
              "\nsorgente : S1\ndestinazione : A0\ninfo : c\n");
    EXPECT_EQ(state.routing_table[0].conteggio, 2);
    EXPECT_EQ(state.routing_table[1].conteggio, 2);
    for (const auto& q : state.input_queues) EXPECT_TRUE(q.empty());

    // Queues drained by a send take new messages from their head again.
    queue(state, 2, "S1", "e");
    msgsend::send_and_delete_messages(console, state);
    // Counters carry over between sends: a and c made 2, and e makes 3.
    EXPECT_EQ(state.routing_table[0].conteggio, 3);
    EXPECT_TRUE(state.input_queues[2].empty());
}

TEST(Msgsend, MessageOfNoRowIsSentAsTypedAndCountedNowhere) {
    // The dialogue never queues one; the sending still touches nothing outside the rows.
    MsgsendState state;
    fill_table(state);
    queue(state, 1, "nobody", "x");
    common::Console console("");
    msgsend::send_and_delete_messages(console, state);
    // With no row to route by, the destination stays as typed and neither counter moves, yet the
    // message still leaves its queue.
    EXPECT_EQ(console.output(), "\nsorgente : nobody\ndestinazione : typed\ninfo : x\n");
    EXPECT_EQ(state.routing_table[0].conteggio, 0);
    EXPECT_EQ(state.routing_table[1].conteggio, 0);
    EXPECT_TRUE(state.input_queues[1].empty());
}

TEST(Msgsend, CounterKeepsCountingPastTheSigned32BitRange) {
    MsgsendState state;
    fill_table(state);
    // Starts at the largest signed 32-bit value, 2147483647, so that a single message takes the
    // count to 2147483648, which a 32-bit int cannot hold.
    state.routing_table[1].conteggio = INT32_MAX;
    queue(state, 0, "S2", "x");
    common::Console console("");
    msgsend::send_and_delete_messages(console, state);
    msgsend::show_routing_table(console, state.routing_table);
    // Searches instead of comparing everything, since the console also holds the sent message and
    // row 0.
    EXPECT_NE(console.output().find("\n sorgente 1: S2\t conteggio : 2147483648\n"),
              std::string::npos)
        << console.output();
}

// Showing, sending or freeing by recursion would nest a million calls deep and could exhaust the
// stack, so this length checks that each of them copes with a long chain.
TEST(Msgsend, AMillionWaitingMessagesPrintSendAndAreFreed) {
    constexpr int COUNT = 1000000;
    const std::string line = "\tSorgente=S1 \tDestinazione=typed \tInfo=m\n";
    const std::string sent_text = "\nsorgente : S1\ndestinazione : A1\ninfo : m\n";
    // The first round leaves all the messages for the destructor to free; the second drains the
    // queue by sending.
    for (bool send : {false, true}) {
        MsgsendState state;  // its destructor frees whatever is left
        fill_table(state);
        const Message typed = make_message("S1", "typed", "m");
        for (int i = 0; i < COUNT; ++i) state.input_queues[1].append_copy(typed);
        common::Console console("");
        msgsend::show_messages(console, state.input_queues[1].links().head);
        // All lines are alike, so the total size shows that none was lost or repeated, without
        // building a second huge string.
        EXPECT_EQ(console.output().size(), line.size() * COUNT);
        if (send) {
            // A console of its own keeps the listing out of the size measured for the sending.
            common::Console sending("");
            msgsend::send_and_delete_messages(sending, state);
            EXPECT_EQ(sending.output().size(), sent_text.size() * COUNT);
            EXPECT_EQ(state.routing_table[0].conteggio, COUNT);
        }
    }
}

}  // namespace
