/*
 * Covers how attribute maps save memory without letting it show in their behaviour. Key texts go
 * through a shared intern table, and a copied map shares its storage block until one side changes.
 * identicalAttributes() compares more strictly than ==, by representation. The last test joins
 * these parts: spans are encoded, decoded and encoded again, and neighbouring spans with identical
 * resource attributes end up on one block.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "TraceTestSupport.h"
#include "ZolvaTraceKit/AttributeKey.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "ZolvaTraceKit/TraceDecoder.h"

using namespace zolva::tracekit;
using namespace zolva::tracekit::testing;
using V = TelemetryAttributeValue;

namespace {

TEST(CompactAttributeStorageTests, EqualKeysShareOneText) {
  TelemetryAttributes a{{"gen_ai.request.model", V::makeString("m")}};
  TelemetryAttributes b;
  // The key is assembled at run time, so the equal addresses below come from interning and not
  // from the compiler merging two literals.
  b.emplace(std::string("gen_ai.request.") + "model", V::makeInt(1));
  EXPECT_EQ(&a.begin()->first, &b.begin()->first);
  EXPECT_TRUE(a.storage().key(0) == b.storage().key(0));
  EXPECT_TRUE(a.storage().key(0).interned());
}

TEST(CompactAttributeStorageTests, KeysInternedOnOtherThreadsAreTheSameText) {
  const std::string* here = internAttributeKey("thread.shared.key");
  const std::string* there = nullptr;
  // Joining before the read makes the other thread's write to there visible and free of a race.
  // The table must span threads, since a table for each thread would give two addresses.
  std::thread([&] { there = internAttributeKey("thread.shared.key"); }).join();
  ASSERT_NE(here, nullptr);
  EXPECT_EQ(here, there);
  EXPECT_EQ(internAttributeKey(""), &AttributeKey::emptyText());
}

// Keys the shared table refuses are owned by their entries and behave the same.
TEST(CompactAttributeStorageTests, OverlongKeysAreOwnedAndStillCompareByText) {
  const std::string longKey(4000, 'k');
  // Null means the table refused the text, so callers have to handle it by owning the key. The
  // empty text is no refusal: it has a fixed address of its own.
  EXPECT_EQ(internAttributeKey(longKey), nullptr);
  TelemetryAttributes a{{longKey, V::makeInt(1)}, {"short", V::makeInt(2)}};
  TelemetryAttributes b;
  b.emplace("short", V::makeInt(2));
  // Here the entries go in the other way round from a. The maps still compare equal, so insertion
  // order plays no part, nor does the fact that each map owns its own long key.
  b.emplace(longKey, V::makeInt(1));
  EXPECT_FALSE(a.storage().key(0).interned());
  EXPECT_TRUE(a == b);
  const TelemetryAttributes copy = a;
  TelemetryAttributes changed = a;
  // Writing under an owned key must separate the two maps as it does for an interned one. The copy
  // taken earlier keeps 1 while this map gets 3.
  changed[longKey] = V::makeInt(3);
  EXPECT_EQ(copy.at(longKey), V::makeInt(1));
  EXPECT_EQ(changed.at(longKey), V::makeInt(3));
  EXPECT_FALSE(copy == changed);
}

TEST(CompactAttributeStorageTests, CopiesShareUntilOneChanges) {
  const TelemetryAttributes original{{"a", V::makeInt(1)}, {"b", V::makeString("x")}};
  TelemetryAttributes copy = original;
  EXPECT_TRUE(copy.sharesStorageWith(original));

  // Each way of changing the copy leaves the original alone.
  const std::vector<void (*)(TelemetryAttributes&)> changes{
      [](TelemetryAttributes& m) { m["c"] = V::makeInt(3); },
      [](TelemetryAttributes& m) { m.insert_or_assign("a", V::makeInt(9)); },
      [](TelemetryAttributes& m) { m.erase("b"); },
      [](TelemetryAttributes& m) { m.begin()->second = V::makeBool(true); },
      [](TelemetryAttributes& m) { m.find("b")->second = V::makeString("y"); },
      [](TelemetryAttributes& m) { m.at("a") = V::makeInt(5); },
      [](TelemetryAttributes& m) { m.clear(); },
  };
  // Starting each round from a fresh copy means sharing is in place before the change. The entries
  // using begin(), find() and at() write through what the call hands out, so the storage must be
  // separated before that write lands, or the original would change too.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    TelemetryAttributes changed = original;
    changes[i](changed);
    EXPECT_FALSE(changed.sharesStorageWith(original));
    EXPECT_EQ(original.size(), 2u);
    EXPECT_EQ(original.at("a"), V::makeInt(1));
    EXPECT_EQ(original.at("b"), V::makeString("x"));
    EXPECT_FALSE(changed == original);
  }
}

TEST(CompactAttributeStorageTests, IdenticalAttributesComparesRepresentation) {
  struct Case {
    TelemetryAttributes a;
    TelemetryAttributes b;
    bool identical;
  };
  // NaN separates the two notions of sameness: it is unequal to itself under ==, yet identical
  // here because the representation matches. The zeros go the other way, being equal under == but
  // not identical, and this also holds inside arrays and nested sets.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases{
      {{}, {}, true},
      {{{"k", V::makeString("v")}}, {{"k", V::makeString("v")}}, true},
      {{{"k", V::makeString("v")}}, {{"k", V::makeString("w")}}, false},
      {{{"k", V::makeString("v")}}, {{"j", V::makeString("v")}}, false},
      {{{"k", V::makeInt(1)}}, {{"k", V::makeDouble(1)}}, false},
      {{{"k", V::makeDouble(0.0)}}, {{"k", V::makeDouble(-0.0)}}, false},
      {{{"k", V::makeDouble(nan)}}, {{"k", V::makeDouble(nan)}}, true},
      {{{"k", V::makeDoubleArray({1.0, 0.0})}}, {{"k", V::makeDoubleArray({1.0, -0.0})}}, false},
      {{{"k", V::makeSet({{"x", V::makeDouble(0.0)}})}}, {{"k", V::makeSet({{"x", V::makeDouble(-0.0)}})}}, false},
      {{{"k", V::makeArray({V::makeInt(1)})}}, {{"k", V::makeArray({V::makeInt(1)})}}, true},
      {{{"k", V::makeInt(1)}}, {{"k", V::makeInt(1)}, {"l", V::makeInt(1)}}, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(identicalAttributes(cases[i].a, cases[i].b), cases[i].identical);
    // Running each pair both ways round shows the result is symmetric. It matters most for the
    // last pair, where one map has everything the other has and one entry more.
    EXPECT_EQ(identicalAttributes(cases[i].b, cases[i].a), cases[i].identical);
  }
}

// A decoded file keeps one block of resource attributes for a run of spans of one resource, and
// lets a span whose resource differs keep its own.
TEST(CompactAttributeStorageTests, DecodedSpansShareTheirResourceAttributes) {
  std::vector<TelemetrySpan> spans;
  for (std::uint64_t i = 1; i <= 4; ++i) {
    TelemetrySpan span = makeSpan(1, i, 100.0 + static_cast<double>(i), 101.0 + static_cast<double>(i), 7, "s");
    // Only the fourth span differs, with weight 0.5 in place of 0.0. The first three should
    // therefore share one block and the fourth should have another.
    span.resource.attributes = {{"service.name", V::makeString("svc")}, {"weight", V::makeDouble(i == 4 ? 0.5 : 0.0)}};
    spans.push_back(std::move(span));
  }
  const auto file = encodeTraceFileRun(spans);
  ASSERT_TRUE(file);
  const auto decoded = TraceDecoder{}.decodeSpans(*file);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 4u);
  EXPECT_TRUE((*decoded)[0].resource.attributes.sharesStorageWith((*decoded)[1].resource.attributes));
  EXPECT_TRUE((*decoded)[0].resource.attributes.sharesStorageWith((*decoded)[2].resource.attributes));
  EXPECT_FALSE((*decoded)[2].resource.attributes.sharesStorageWith((*decoded)[3].resource.attributes));
  // Sharing must leave no trace in the encoding: the decoded spans have to give back exactly the
  // file they came from.
  EXPECT_EQ(encodeTraceFileRun(*decoded), file);
}

}  // namespace
