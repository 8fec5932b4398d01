#include "Platform/UI/ThreadCache.h"

#include <QFont>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Platform/Concurrency/ApplicationEnd.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Testing/Harness.h"

using platform::ui::ThreadCache;

namespace {

std::vector<QFont>& fonts() {
  thread_local ThreadCache<std::vector<QFont>> cache;
  return *cache;
}

}  // namespace

TEST(ThreadCache, ReleasingEmptiesOnlyTheCallingThreadsCaches) {
  platform::ui::test::ensureApplication();
  fonts().assign(3, QFont("Inter"));
  std::size_t otherAfterRelease = 99, otherAfterItsOwn = 99;
  std::thread other([&] {
    fonts().assign(2, QFont("Inter"));
    std::thread([] { platform::ui::releaseThreadCaches(); }).join();  // a third thread's release
    otherAfterRelease = fonts().size();
    platform::ui::releaseThreadCaches();
    otherAfterItsOwn = fonts().size();
  });
  other.join();
  EXPECT_EQ(otherAfterRelease, 2u);
  EXPECT_EQ(otherAfterItsOwn, 0u);
  EXPECT_EQ(fonts().size(), 3u);
  platform::ui::releaseThreadCaches();
  EXPECT_TRUE(fonts().empty());
  EXPECT_EQ(fonts().capacity(), 0u);  // the memory went too
}

// The application's end empties the main thread's caches; the toolkit's own refill after it.
TEST(ThreadCache, TheApplicationsEndStepsEmptyTheMainThreadsCaches) {
  platform::ui::test::ensureApplication();
  platform::ui::Font font{.size = 13};
  const QFont before = font.qfont();
  fonts().assign(1, before);
  platform::concurrency::runApplicationEndSteps();
  EXPECT_TRUE(fonts().empty());
  EXPECT_EQ(font.qfont(), before);
}

// A thread whose caches are already destroyed can still be asked to release them.
TEST(ThreadCache, ReleasingAfterTheThreadsCachesEndedIsHarmless) {
  platform::ui::test::ensureApplication();
  std::thread([] {
    struct Late {
      ~Late() { platform::ui::releaseThreadCaches(); }  // destroyed after the cache below
    };
    thread_local Late late;
    (void)late;
    fonts().assign(1, QFont());
  }).join();
  SUCCEED();
}
