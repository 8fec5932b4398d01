/*
 * Checks that preparing fonts counts only those not ready yet, on a list that names one font
 * twice, and that emptying the thread's caches makes the same fonts count again. The caches are
 * emptied first too, since an earlier test on this thread may have left fonts ready.
 */
#include "Platform/UI/FontWarmUp.h"

#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/ThreadCache.h"

namespace {

using platform::ui::Font;
using platform::ui::FontDesign;
using platform::ui::FontWeight;

TEST(FontWarmUp, ReadiesEachFontOnceUntilTheThreadsCachesAreEmptied) {
  platform::ui::test::ensureApplication();
  platform::ui::releaseThreadCaches();
  const Font text{11}, figures{9, FontWeight::medium, FontDesign::monospaced};
  EXPECT_FALSE(platform::ui::isFontPrepared(text));
  const Font both[] = {text, figures, text};
  EXPECT_EQ(platform::ui::prepareFonts(both), 2u);
  EXPECT_TRUE(platform::ui::isFontPrepared(text));
  EXPECT_TRUE(platform::ui::isFontPrepared(figures));
  EXPECT_FALSE(platform::ui::isFontPrepared(text.withSize(12)));
  EXPECT_EQ(platform::ui::prepareFonts(both), 0u);  // nothing more to do
  // Size 12 is new and `figures` is ready already, so the count is 1.
  const Font larger[] = {text.withSize(12), figures};
  EXPECT_EQ(platform::ui::prepareFonts(larger), 1u);
  // Emptied caches may have let go of what the fonts held: they are readied again.
  platform::ui::releaseThreadCaches();
  EXPECT_FALSE(platform::ui::isFontPrepared(text));
  EXPECT_EQ(platform::ui::prepareFonts(both), 2u);
}

}  // namespace
