// Tests of KeyIndex, the B-tree beside the lists and trees: for keys that are
// integers, short texts and long texts sharing their first eight bytes, taken
// in and out in every order, it answers as a std::map of the same keys does
// (the record of a key, its neighbours below and above) and stays a sound
// B-tree, deep enough for every split, borrow and merge to happen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "structures/key_index.h"
#include "structures/text.h"

namespace {

template <class Key>
struct Record {
    Key key;
};

// The keys 0 .. n-1 as each kind of key, in the same order.
template <class Key>
Key make_key(int v);
template <>
std::int32_t make_key<std::int32_t>(int v) {
    return v * 3 - 10000;  // negatives too
}
template <>
common::Text<8> make_key<common::Text<8>>(int v) {
    const std::string digits = std::to_string(v);
    common::Text<8> key;
    key.assign((std::string(6 - digits.size(), '0') + digits).c_str());
    return key;
}
template <>
common::Text<20> make_key<common::Text<20>>(int v) {  // one probe for eight keys in a row
    const std::string digits = std::to_string(v / 8);
    common::Text<20> key;
    key.assign((std::string(8 - digits.size(), '0') + digits + std::string(v % 8, 'x')).c_str());
    return key;
}

template <class Key>
int order_of(const Key& a, const Key& b) {
    return common::key_order(a, b);
}

enum class Order { RANDOM, ASCENDING, DESCENDING, OUTSIDE_IN };

std::vector<int> arranged(int n, Order order, std::mt19937& random) {
    std::vector<int> values(static_cast<std::size_t>(n));
    std::iota(values.begin(), values.end(), 0);
    switch (order) {
        case Order::RANDOM:
            std::shuffle(values.begin(), values.end(), random);
            break;
        case Order::ASCENDING:
            break;
        case Order::DESCENDING:
            std::reverse(values.begin(), values.end());
            break;
        case Order::OUTSIDE_IN:  // 0, n-1, 1, n-2, ...: both ends of every node
            for (int i = 0; i < n; ++i) values[i] = i % 2 == 0 ? i / 2 : n - 1 - i / 2;
            break;
    }
    return values;
}

struct Case {
    const char* what;
    Order in;
    Order out;
};

const Case CASES[] = {
    {"in random, out random", Order::RANDOM, Order::RANDOM},
    {"in ascending, out ascending", Order::ASCENDING, Order::ASCENDING},
    {"in ascending, out descending", Order::ASCENDING, Order::DESCENDING},
    {"in descending, out random", Order::DESCENDING, Order::RANDOM},
    {"in outside-in, out outside-in", Order::OUTSIDE_IN, Order::OUTSIDE_IN},
    {"in random, out ascending", Order::RANDOM, Order::ASCENDING},
};

template <class Key>
void run_case(const Case& c) {
    using Rec = Record<Key>;
    using Index = common::KeyIndex<Rec, common::KeyOf<Rec, &Rec::key>>;
    struct Less {
        bool operator()(const Key& a, const Key& b) const { return order_of(a, b) < 0; }
    };
    constexpr int N = 12000;  // four levels of nodes for every kind of key
    std::mt19937 random(26);
    std::vector<std::unique_ptr<Rec>> records;
    for (int v = 0; v < N; ++v) records.push_back(std::make_unique<Rec>(Rec{make_key<Key>(v)}));
    Index index;
    std::map<Key, Rec*, Less> model;

    // The index's answers for key v against the model's.
    auto agrees = [&](int v) {
        const Key& key = records[v]->key;
        const auto place = index.place(key);
        const auto at = model.lower_bound(key);
        const bool there = at != model.end() && !Less{}(key, at->first);
        Rec* below = at == model.begin() ? nullptr : std::prev(at)->second;
        const auto past = there ? std::next(at) : at;
        Rec* above = past == model.end() ? nullptr : past->second;
        return place.found == (there ? at->second : nullptr) && place.below == below &&
               place.above == above && index.find(key) == place.found;
    };
    auto sound = [&](int step) {
        ASSERT_EQ(index.check(), nullptr) << c.what << " at " << step;
        ASSERT_EQ(index.size(), model.size()) << c.what << " at " << step;
        for (int probe = 0; probe < 40; ++probe) {
            const int v = static_cast<int>(random() % N);
            ASSERT_TRUE(agrees(v)) << c.what << ", key " << v << " at " << step;
        }
    };

    int step = 0;
    for (int v : arranged(N, c.in, random)) {
        Rec* record = records[v].get();
        const auto place = index.insert(record->key, [&] { return record; });
        ASSERT_EQ(place.found, nullptr) << c.what;
        model.emplace(record->key, record);
        ASSERT_EQ(index.insert(record->key, [] { return nullptr; }).found, record);  // held once
        if (++step % 997 == 0) sound(step);
    }
    sound(step);
    // Out again, all but a few; every other key is looked for before and after.
    const std::vector<int> out = arranged(N, c.out, random);
    for (std::size_t i = 0; i + 5 < out.size(); ++i) {
        const int v = out[i];
        ASSERT_EQ(index.erase(records[v]->key), records[v].get()) << c.what;
        model.erase(records[v]->key);
        ASSERT_EQ(index.erase(records[v]->key), nullptr) << c.what;  // gone, nothing else changes
        if (i % 2 == 0) {
            ASSERT_TRUE(agrees(v)) << c.what;
        }
        if (++step % 997 == 0) sound(step);
    }
    sound(step);
    // The few left, then in again: the index is whole after emptying to a leaf.
    for (int v : arranged(N, Order::RANDOM, random)) {
        if (model.count(records[v]->key) != 0) continue;
        index.insert(records[v]->key, [&] { return records[v].get(); });
        model.emplace(records[v]->key, records[v].get());
        if (model.size() == N / 2) break;
    }
    sound(step);
}

TEST(KeyIndex, AnswersAsAnOrderedMapThroughEveryInsertAndErase) {
    for (const Case& c : CASES) {
        SCOPED_TRACE("integer keys");
        run_case<std::int32_t>(c);
    }
    for (const Case& c : CASES) {
        SCOPED_TRACE("eight-byte texts");
        run_case<common::Text<8>>(c);
    }
    for (const Case& c : CASES) {
        SCOPED_TRACE("long texts, eight to a probe");
        run_case<common::Text<20>>(c);
    }
}

TEST(KeyIndex, ReplacesARecordInPlaceAndSeesARecordMovedBehindItsBack) {
    using Rec = Record<std::int32_t>;
    common::KeyIndex<Rec, common::KeyOf<Rec, &Rec::key>> index;
    Rec a{5}, b{5}, c{7};
    index.insert(5, [&] { return &a; });
    index.insert(7, [&] { return &c; });
    index.replace(5, &b);
    EXPECT_EQ(index.find(5), &b);
    EXPECT_EQ(index.place(7).below, &b);
    EXPECT_EQ(index.check(), nullptr);
    c.key = 3;  // a key changed behind the index's back
    EXPECT_NE(index.check(), nullptr);
}

}  // namespace
