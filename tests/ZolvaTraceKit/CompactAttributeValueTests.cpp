/*
 * Exercises the compact attribute value, which keeps short texts inside itself and longer ones in
 * separate storage. The tests run the same set of texts through reading, copying, moving,
 * comparing and hashing, so that both forms must behave alike. Later tests put values into
 * growing, copied maps, and drop thousands of texts in mixed order after the thread that made them
 * has ended. Together they guard the ownership rules that a change to the layout could break.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"

using namespace zolva::tracekit;
using V = TelemetryAttributeValue;

namespace {

// Texts on both sides of the in-place limit (15 bytes), with bytes that must survive as given.
const std::string kTexts[] = {
    "",
    "a",
    "gpt-4o-mini",
    std::string("nul\0inside", 10),
    "fifteen-bytes!!",
    "sixteen-bytes!!!",
    "call_12345_step_detail_29",
    std::string(5000, 'x'),
};

// A 15-byte text held in place leaves one byte for all other bookkeeping, so an added field would
// break either this size or the in-place limit.
TEST(CompactAttributeValueTests, ValueIsSixteenBytes) { EXPECT_EQ(sizeof(V), 16u); }

TEST(CompactAttributeValueTests, TextsReadBackWhateverTheirLength) {
  for (const std::string& text : kTexts) {
    const V value = V::makeString(text);
    ASSERT_NE(value.asString(), nullptr) << text.size();
    EXPECT_EQ(value.kind(), V::Kind::string);
    // The view must carry its own length. The text with a zero byte in the middle is 10 bytes long
    // and would shrink to 3 if it were read as a C string.
    EXPECT_EQ(value.asString()->view(), text);
    EXPECT_EQ(value.asString()->size(), text.size());
    EXPECT_EQ(std::string(*value.asString()), text);
    EXPECT_EQ(value.text(), text);
    // Asking for the wrong kind gives a null pointer, not a conversion, so callers can probe kinds
    // one after another.
    EXPECT_EQ(value.asInt(), nullptr);
    EXPECT_EQ(value.asStringArray(), nullptr);
  }
}

TEST(CompactAttributeValueTests, CopiesAndMovesKeepEveryCase) {
  std::vector<V> values;
  for (const std::string& text : kTexts) values.push_back(V::makeString(text));
  values.push_back(V::makeBool(true));
  values.push_back(V::makeInt(std::numeric_limits<std::int64_t>::min()));
  values.push_back(V::makeDouble(-0.25));
  values.push_back(V::makeStringArray({"a", std::string(40, 'b')}));
  values.push_back(V::makeBoolArray({true, false}));
  values.push_back(V::makeIntArray({1, -2}));
  values.push_back(V::makeDoubleArray({0.5}));
  values.push_back(V::makeArray({V::makeString(std::string(30, 'n')), V::makeInt(3)}));
  values.push_back(V::makeSet({{"k", V::makeString(std::string(20, 's'))}}));

  for (const V& original : values) {
    // The text is saved up front as a std::string of its own, so later checks can tell whether
    // copying, moving or overwriting disturbed the original.
    const std::string text = original.text();
    V copy = original;
    EXPECT_EQ(copy, original) << text;
    EXPECT_EQ(copy.text(), text);
    EXPECT_EQ(copy.hashValue(), original.hashValue()) << text;

    V moved = std::move(copy);
    EXPECT_EQ(moved.text(), text);
    // A moved-from value is the empty text, like a default one.
    EXPECT_EQ(copy, V());  // NOLINT(bugprone-use-after-move)

    // The target starts with a 50-byte text, past the in-place limit, so assignment has to replace
    // a value that has outside storage. Overwriting it with an integer afterwards must not touch
    // storage the original still uses.
    V assigned = V::makeString(std::string(50, 'z'));
    assigned = original;
    EXPECT_EQ(assigned, original) << text;
    assigned = V::makeInt(7);
    EXPECT_EQ(assigned, V::makeInt(7));
    EXPECT_EQ(original.text(), text);
  }
}

TEST(CompactAttributeValueTests, NumbersAndBooleansReadInPlace) {
  // The accessors return pointers tied to the temporary value, which lives until the end of the
  // full expression. They have to be dereferenced right there and not stored.
  EXPECT_EQ(*V::makeBool(false).asBool(), false);
  EXPECT_EQ(*V::makeInt(std::numeric_limits<std::int64_t>::max()).asInt(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(*V::makeDouble(1e300).asDouble(), 1e300);
  EXPECT_EQ(V::makeInt(1).asDouble(), nullptr);
  EXPECT_EQ(V::makeDouble(1).asString(), nullptr);
  EXPECT_FALSE(V::makeDouble(std::nan("")) == V::makeDouble(std::nan("")));
  EXPECT_FALSE(V::makeInt(1) == V::makeDouble(1));
  EXPECT_FALSE(V::makeString("1") == V::makeInt(1));
}

// Texts compare by their bytes, in place or not, and hash like the same std::string.
TEST(CompactAttributeValueTests, TextsCompareAndHashByContent) {
  for (const std::string& a : kTexts) {
    for (const std::string& b : kTexts) {
      EXPECT_EQ(V::makeString(a) == V::makeString(b), a == b) << a.size() << " " << b.size();
      EXPECT_EQ(*V::makeString(a).asString() == b, a == b);
      // Ordering must agree with std::string for all 64 pairs, including those where one text is
      // in place and the other is not.
      EXPECT_EQ((*V::makeString(a).asString() <=> *V::makeString(b).asString()) < 0, a < b);
    }
    EXPECT_EQ(V::makeString(a).hashValue(), V::makeString(std::string(a)).hashValue());
  }
}

// Maps hold values by moving their bytes; values of every length survive growth and copy-on-write.
TEST(CompactAttributeValueTests, MapsKeepValuesThroughGrowthAndCopies) {
  TelemetryAttributes map;
  // Keys run from key1000 down to key901, and the value lengths from 0 to 99. The map thus grows
  // many times while it holds values on both sides of the 15-byte limit.
  for (int i = 0; i < 100; ++i) map.emplace("key" + std::to_string(1000 - i), V::makeString(std::string(i, 'v')));
  TelemetryAttributes copy = map;
  // The copy shared its entries with map until this write. The new text replaces the empty one in
  // the copy alone, as the last check confirms.
  copy["key1000"] = V::makeString("changed but long enough to live on the heap");
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(map.at("key" + std::to_string(1000 - i)).asString()->size(), static_cast<std::size_t>(i));
  }
  EXPECT_EQ(*copy.at("key1000").asString(), "changed but long enough to live on the heap");
  EXPECT_EQ(map.at("key1000"), V::makeString(""));
}

// Mid-length texts share storage with other texts; each stays intact until its last copy goes,
// whichever thread made it and in whatever order they go.
TEST(CompactAttributeValueTests, TextsStayIntactWhateverOutlivesWhat) {
  // The number in front makes each text distinct, so a mix-up between neighbours would show.
  // Lengths run from 17 to 619 bytes, so none of the texts fits in place.
  auto textOf = [](int i) { return std::to_string(i) + std::string(16 + static_cast<std::size_t>(i % 600), 'a' + i % 26); };
  std::vector<V> made;
  // The making thread is finished before any text is read, so the storage must not depend on that
  // thread still being alive.
  std::thread([&] {
    for (int i = 0; i < 4000; ++i) made.push_back(V::makeString(textOf(i)));
  }).join();
  std::vector<V> copies;
  for (std::size_t i = 0; i < made.size(); i += 3) copies.push_back(made[i]);
  // Steps of 3 and 2 give every mix of lifetimes. Text 1 lives only in made, text 3 in both
  // vectors, and text 6 only in copies once made[6] turns into a number.
  for (std::size_t i = 0; i < made.size(); i += 2) made[i] = V::makeInt(static_cast<std::int64_t>(i));
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (i % 2 == 0) {
      EXPECT_EQ(made[i], V::makeInt(static_cast<std::int64_t>(i)));
    } else {
      EXPECT_EQ(*made[i].asString(), textOf(static_cast<int>(i)));
    }
  }
  made.clear();
  // After the clear only the copies keep the texts alive. Element k was taken from index 3k, so
  // copies[2] must still read as text 6.
  for (std::size_t k = 0; k < copies.size(); ++k) EXPECT_EQ(*copies[k].asString(), textOf(static_cast<int>(k * 3)));
}

}  // namespace
