// ObservedCache: a value rebuilt only after an input its last build read changed, whose reader
// re-renders on such a change and reuses the value on any other re-render.
#include <gtest/gtest.h>

#include <string>

#include "Platform/UI/Controls.h"
#include "Platform/UI/ObservedCache.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

struct Model : Observable {
  Tracked<int> input{1};
  Tracked<int> unread{0};
};

TEST(ObservedCache, BuildsOnceUntilAReadInputChanges) {
  Model m;
  ObservedCache<int> cache;
  int builds = 0;
  auto build = [&] {
    ++builds;
    return m.input.get() * 10;
  };
  EXPECT_EQ(*cache.get(build), 10);
  EXPECT_EQ(*cache.get(build), 10);
  EXPECT_EQ(builds, 1);
  m.unread = 5;  // not read by the build
  EXPECT_TRUE(cache.holdsValue());
  m.input = 1;  // the same value: no change
  EXPECT_TRUE(cache.holdsValue());
  m.input = 2;
  EXPECT_FALSE(cache.holdsValue());
  EXPECT_EQ(*cache.get(build), 20);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(cache.buildCount(), 2u);
}

TEST(ObservedCache, OnlyTheLatestBuildsReadsCount) {
  Model m;
  ObservedCache<int> cache;
  bool readUnread = true;
  auto build = [&] { return readUnread ? m.unread.get() : m.input.get(); };
  cache.get(build);
  readUnread = false;
  cache.invalidate();
  cache.get(build);
  m.unread = 7;  // read by the first build only
  EXPECT_TRUE(cache.holdsValue());
  m.input = 3;
  EXPECT_FALSE(cache.holdsValue());
}

struct Reader {
  Model* model;
  ObservedCache<std::string>* cache;
  int* renders;
  struct State {
    int taps = 0;
  };
  View body(State& s, Context& ctx) const {
    ++*renders;
    auto text = cache->get([m = model] { return "value " + std::to_string(m->input.get()); });
    return VStack({Text(*text), Button("Tap " + std::to_string(s.taps), [st = ctx.state(s)] {
                     st.update([](State& v) { ++v.taps; });
                   })});
  }
};

TEST(ObservedCache, TheReaderReRendersOnAChangeAndReusesTheValueOtherwise) {
  Model m;
  ObservedCache<std::string> cache;
  int renders = 0;
  Harness h(Reader{&m, &cache, &renders}, {300, 100});
  EXPECT_TRUE(h.findText("value 1").exists());
  ASSERT_TRUE(h.press("Tap 0"));  // the reader's own state: same value, no build
  EXPECT_TRUE(h.findText("Tap 1").exists());
  EXPECT_EQ(cache.buildCount(), 1u);
  const int before = renders;
  m.input = 4;
  h.settle();
  EXPECT_GT(renders, before);
  EXPECT_TRUE(h.findText("value 4").exists());
  EXPECT_EQ(cache.buildCount(), 2u);
}

}  // namespace
