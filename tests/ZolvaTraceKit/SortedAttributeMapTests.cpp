/*
 * Checks SortedAttributeMap from outside, with std::map as the reference for ordering, lookup,
 * erasure and return values. The contents() and reversed() helpers flatten either container into a
 * vector of pairs, so one comparison covers keys, values and order. Small fixed maps pin the exact
 * rules, a seeded random run looks for disagreements on larger ones, and two bulk tests cover
 * equality and descending inserts. The last test goes through TelemetryAttributes and the JSON
 * encoder, where key order shows in the output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Platform/Foundation/JsonWriter.h"
#include "ZolvaTraceKit/TelemetrySpan.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace {

using zolva::tracekit::SortedAttributeMap;
using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetryAttributeValue;
using Reference = std::map<std::string, int, std::less<>>;
using Map = SortedAttributeMap<int>;

// Checked at compile time because reversed() and the std::prev calls below need iterators that can
// step backwards.
static_assert(std::bidirectional_iterator<Map::iterator>);
static_assert(std::bidirectional_iterator<Map::const_iterator>);

std::vector<std::pair<std::string, int>> contents(const Map& m) { return {m.begin(), m.end()}; }
std::vector<std::pair<std::string, int>> contents(const Reference& m) { return {m.begin(), m.end()}; }

std::vector<std::pair<std::string, int>> reversed(const Map& m) { return {m.rbegin(), m.rend()}; }
std::vector<std::pair<std::string, int>> reversed(const Reference& m) { return {m.rbegin(), m.rend()}; }

TEST(SortedAttributeMapTests, OrdersKeysByteWiseAndKeepsTheFirstInsert) {
  // Six entries go in and five remain: the second "b" is dropped and the value 1 stays. Bytes
  // compare as unsigned, so "B" (0x42) sorts before "a" (0x61) and 0xC3 comes last; a signed
  // comparison would put 0xC3 ahead of "B".
  Map m{{"b", 1}, {"a", 2}, {"b", 3}, {"\xc3\xa9", 4}, {"B", 5}, {"", 6}};
  const std::vector<std::pair<std::string, int>> expected{{"", 6}, {"B", 5}, {"a", 2}, {"b", 1}, {"\xc3\xa9", 4}};
  EXPECT_EQ(contents(m), expected);

  EXPECT_FALSE(m.emplace("a", 9).second);
  EXPECT_FALSE(m.try_emplace("a", 9).second);
  EXPECT_FALSE(m.insert({"a", 9}).second);
  EXPECT_EQ(m.at("a"), 2);
  // Returns false because the key exists, yet unlike the three calls above it replaces the value.
  EXPECT_FALSE(m.insert_or_assign("a", 9).second);
  EXPECT_EQ(m.at("a"), 9);
  m["c"] = 7;
  EXPECT_EQ(m.at(std::string_view("c")), 7);
  // operator[] inserts an absent key with the value 0, whereas at() throws for one.
  EXPECT_EQ(m["zz"], 0);
  EXPECT_THROW((void)m.at("missing"), std::out_of_range);
}

TEST(SortedAttributeMapTests, LookupAndBoundsMatchStdMap) {
  const Map m{{"k1", 1}, {"k3", 3}, {"k5", 5}};
  const Reference r{{"k1", 1}, {"k3", 3}, {"k5", 5}};
  // The probes fall before the first key, on keys, in the gaps and past the last key. For "k2"
  // both bounds are at index 1; for "k3" the lower bound is 1 and the upper bound 2.
  for (const std::string key : {"", "k0", "k1", "k2", "k3", "k5", "k6"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(m.contains(key), r.contains(key));
    EXPECT_EQ(m.count(key), r.count(key));
    EXPECT_EQ(std::distance(m.begin(), m.lower_bound(key)), std::distance(r.begin(), r.lower_bound(key)));
    EXPECT_EQ(std::distance(m.begin(), m.upper_bound(key)), std::distance(r.begin(), r.upper_bound(key)));
    EXPECT_EQ(m.find(key) == m.end(), r.find(key) == r.end());
  }
  EXPECT_EQ(std::prev(m.end())->first, "k5");
}

TEST(SortedAttributeMapTests, EraseReturnsTheNextElement) {
  Map m{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
  auto next = m.erase(m.find("b"));
  EXPECT_EQ(next->first, "c");
  EXPECT_EQ(m.erase("zz"), 0u);
  EXPECT_EQ(m.erase("d"), 1u);
  // The end of the range is excluded, so only "a" goes and the returned iterator points at "c".
  next = m.erase(m.begin(), m.find("c"));
  EXPECT_EQ(next->first, "c");
  EXPECT_EQ(contents(m), (std::vector<std::pair<std::string, int>>{{"c", 3}}));
}

// Random operations against std::map, on maps large enough to use the second run. Keys are drawn
// from a bounded range so that lookups hit existing keys too.
TEST(SortedAttributeMapTests, RandomOperationsMatchStdMap) {
  std::mt19937 random(20240611);
  // With 50 possible keys most operations hit an existing entry; with 5000 many of them miss and
  // the map grows larger.
  for (const int keyRange : {50, 600, 5000}) {
    SCOPED_TRACE(keyRange);
    Map m;
    Reference r;
    std::uniform_int_distribution<int> key(0, keyRange - 1);
    std::uniform_int_distribution<int> op(0, 9);
    for (int step = 0; step < 6000; ++step) {
      const std::string k = "key." + std::to_string(key(random));
      switch (op(random)) {
        case 0:
        case 1:
        case 2: EXPECT_EQ(m.emplace(k, step).second, r.emplace(k, step).second); break;
        case 3: EXPECT_EQ(m.insert_or_assign(k, step).second, r.insert_or_assign(k, step).second); break;
        case 4: m[k] += 1, r[k] += 1; break;
        case 5: EXPECT_EQ(m.erase(k), r.erase(k)); break;
        case 6: {
          auto a = m.find(k);
          auto b = r.find(k);
          // Must be an ASSERT: the code below checks only a against end() before it dereferences
          // both iterators.
          ASSERT_EQ(a == m.end(), b == r.end());
          if (a != m.end()) {
            EXPECT_EQ(a->second, b->second);
            auto an = m.erase(a);
            auto bn = r.erase(b);
            ASSERT_EQ(an == m.end(), bn == r.end());
            if (an != m.end()) {
              EXPECT_EQ(an->first, bn->first);
            }
          }
          break;
        }
        default: {
          auto a = m.lower_bound(k);
          auto b = r.lower_bound(k);
          ASSERT_EQ(a == m.end(), b == r.end());
          if (a != m.end()) {
            EXPECT_EQ(a->first, b->first);
            EXPECT_EQ(a->second, b->second);
          }
          if (a != m.begin()) {
            // Stepping back from begin() is undefined, hence the guard. When a is end(), this
            // compares the last entries.
            EXPECT_EQ(std::prev(a)->first, std::prev(b)->first);
          }
        }
      }
      ASSERT_EQ(m.size(), r.size());
    }
    EXPECT_EQ(contents(m), contents(r));
    EXPECT_EQ(reversed(m), reversed(r));
    // Built in one go from sorted input, so it shares none of the insert and erase history of m,
    // yet must compare equal.
    const Map copy(r.begin(), r.end());
    EXPECT_TRUE(copy == m);
  }
}

TEST(SortedAttributeMapTests, EqualityIgnoresHowTheMapWasBuilt) {
  Map appended;
  Map shuffled;
  std::vector<int> order(3000);
  for (int i = 0; i < 3000; ++i) {
    order[static_cast<std::size_t>(i)] = i;
    // Zero padding makes byte order agree with numeric order, so each key here lands at the end of
    // the map.
    appended.emplace(fmt::format("k{:05}", i), i);
  }
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (int i : order) shuffled.emplace(fmt::format("k{:05}", i), i);
  EXPECT_TRUE(appended == shuffled);
  // The key already exists, so the size stays 3000 and only a value differs; equality has to look
  // at values too.
  shuffled["k00001"] = -1;
  EXPECT_FALSE(appended == shuffled);
}

// Keys in descending order are the worst case for a plain sorted array (every insert moves every
// element); at O(n²) this test would run for minutes instead of about a second.
TEST(SortedAttributeMapTests, DescendingInsertsKeepOrder) {
  Map m;
  for (int i = 30000; i > 0; --i) m.emplace(fmt::format("k{:07}", i), i);
  ASSERT_EQ(m.size(), 30000u);
  int expected = 1;
  for (const auto& [key, value] : m) {
    // FAIL() leaves the test at the first mismatch instead of reporting thousands of shifted
    // entries.
    if (value != expected) FAIL() << key;
    ++expected;
  }
  EXPECT_EQ(m.find("k0012345")->second, 12345);
}

TEST(SortedAttributeMapTests, TelemetryAttributesEncodeInKeyOrder) {
  TelemetryAttributes attributes;
  attributes.emplace("z.last", TelemetryAttributeValue::makeInt(1));
  attributes.emplace("a.first", TelemetryAttributeValue::makeString("x"));
  attributes["m.set"] = TelemetryAttributeValue::makeSet({{"b", TelemetryAttributeValue::makeBool(true)},
                                                          {"a", TelemetryAttributeValue::makeDouble(0.5)}});
  platform::foundation::JsonWriter writer;
  ASSERT_TRUE(zolva::tracekit::encodeTelemetryAttributes(writer, attributes));
  const std::string json = writer.str();
  EXPECT_LT(json.find("a.first"), json.find("m.set"));
  EXPECT_LT(json.find("m.set"), json.find("z.last"));
  const auto decoded = zolva::tracekit::decodeTelemetryAttributes(json);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_TRUE(*decoded == attributes);
}

}  // namespace
