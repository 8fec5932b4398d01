// What a paint keeps by key: found again until it is among the oldest past either bound.
#include <gtest/gtest.h>

#include <string>

#include "Platform/UI/KeptByKey.h"

namespace ui = platform::ui;

namespace {

TEST(KeptByKey, DropsTheOldestPastTheCountOrTheWeight) {
  ui::KeptByKey<std::string, int, 3, std::hash<std::string>, 10> kept;
  kept.keep("a", 1);
  kept.keep("b", 2);
  kept.keep("c", 3);
  EXPECT_EQ(*kept.find("a"), 1);
  kept.keep("d", 4);  // a fourth: the oldest goes
  EXPECT_EQ(kept.find("a"), nullptr);
  ASSERT_NE(kept.find("b"), nullptr);
  EXPECT_EQ(kept.size(), 3u);

  kept.keep("heavy", 5, 9);  // 1 + 1 + 9 weighs more than 10: b and c go, d stays
  EXPECT_EQ(kept.find("b"), nullptr);
  EXPECT_EQ(kept.find("c"), nullptr);
  EXPECT_EQ(*kept.find("d"), 4);
  EXPECT_EQ(*kept.find("heavy"), 5);

  kept.keep("heavier", 6, 20);  // heavier than the bound alone: kept, everything else gone
  EXPECT_EQ(kept.size(), 1u);
  EXPECT_EQ(*kept.find("heavier"), 6);
}

}  // namespace
