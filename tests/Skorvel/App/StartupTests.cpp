/*
 * Takes the application delegate through launch, reopen and termination by calling its methods
 * directly, and reads the outcome from the log, the coordinator and Qt's list of top-level
 * widgets. The fixture supplies the offscreen application and the main executor, which the launch
 * test runs by hand before it reads the log. An environment variable decides whether a launch
 * builds a coordinator or only a preview.
 */
#include <QApplication>
#include <QWidget>

#include "Platform/Host/Window.h"
#include "ShellFixture.h"
#include "Skorvel/Shell/Coordinator/AppCoordinator.h"
#include "SkorvelExecutable/SkorvelDelegate.h"

using namespace skorvel;

namespace {

class StartupTest : public ShellFixture {};

TEST_F(StartupTest, LaunchLogsBothLinesAndShowsTheMainWindow) {
  // The log is the process's: lines of tests run before this one come first.
  const std::size_t earlier = logLines().size();
  SkorvelDelegate delegate;
  delegate.applicationDidFinishLaunching();
  ASSERT_NE(delegate.coordinator(), nullptr);
  EXPECT_TRUE(delegate.coordinator()->window().isVisible());
  executor.runUntilIdle();
  auto lines = logLines();
  auto index = [&](std::string_view text) {
    // Starting at `earlier` keeps a line left by a previous test from matching, and -1 for an
    // absent line makes the checks for 0 or more fail before the two positions are compared.
    for (std::size_t i = earlier; i < lines.size(); ++i) {
      if (lines[i].ends_with(text)) return static_cast<long>(i);
    }
    return -1L;
  };
  long launched = index("[INFO] app.did_finish_launching");
  long started = index("[INFO] app.start");
  ASSERT_GE(launched, 0);
  ASSERT_GE(started, 0);
  EXPECT_LT(launched, started);

  // Reopen with the window closed brings it back.
  delegate.coordinator()->window().close();
  EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
  EXPECT_TRUE(delegate.coordinator()->window().isVisible());
  delegate.applicationWillTerminate();
  // `index` captures `lines` by reference, so this assignment makes it search the log as it stands
  // after termination.
  lines = logLines();
  EXPECT_GE(index("[INFO] app.will_terminate"), 0);
}

TEST_F(StartupTest, UncaughtExceptionWithoutReasonLogsNil) {
  SkorvelDelegate::logUncaughtException("std::runtime_error", nullptr);
  EXPECT_TRUE(logHas("[ERROR] uncaught_exception name=std::runtime_error reason=nil"));
}

TEST_F(StartupTest, OnlyExactlyOneOpensThePreview) {
  setenv("ZOLVA_ONBOARDING_PREVIEW", "true", 1);
  {
    SkorvelDelegate delegate;
    delegate.applicationDidFinishLaunching();
    EXPECT_NE(delegate.coordinator(), nullptr);
  }
  setenv("ZOLVA_ONBOARDING_PREVIEW", "1", 1);
  SkorvelDelegate delegate;
  delegate.applicationDidFinishLaunching();
  // The environment belongs to the process, so a value left set would reach the launches of later
  // tests.
  unsetenv("ZOLVA_ONBOARDING_PREVIEW");
  EXPECT_EQ(delegate.coordinator(), nullptr);
  EXPECT_TRUE(delegate.isPreviewOnly());
  EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
  // The one window of the process: the onboarding preview at 1040 by 680.
  int previews = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->windowTitle() != QString::fromUtf8("Zolva \u2014 Onboarding (preview)")) continue;
    ++previews;
    EXPECT_EQ(w->size(), QSize(1040, 680));
  }
  EXPECT_EQ(previews, 1);
}

}  // namespace
