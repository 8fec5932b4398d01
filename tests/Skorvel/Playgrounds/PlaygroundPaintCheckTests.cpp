// Every design of every playground in a host window on the offscreen platform, with the paint
// check on: its first frames, a hover sweep and a resize leave the window's picture equal to a
// whole repaint of the same state, pixel for pixel; the designs with a clock, as it runs, that of
// a fresh layout too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTest>
#include <cstdlib>
#include <optional>
#include <string>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Host/PaintCheck.h"
#include "Platform/Host/ViewHostContent.h"
#include "Platform/Host/Window.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/PlaygroundWindow.h"
#include "tests/support/RunQtEvents.h"

namespace skorvel::playgrounds::test {
namespace {

namespace ui = platform::ui;

class PlaygroundPaintCheck : public ::testing::Test {
 protected:
  PlaygroundPaintCheck() {
    // Windows need the widgets' application object, made before anything asks for a plainer one.
    if (!QCoreApplication::instance()) {
      if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
      static int argc = 1;
      static char arg0[] = "playground-paint-check";
      static char* argv[] = {arg0, nullptr};
      static QApplication* app = new QApplication(argc, argv);
      (void)app;
    }
    platform::concurrency::setMainExecutor(&executor);
  }
  ~PlaygroundPaintCheck() override {
    executor.runUntilIdle();
    platform::concurrency::setMainExecutor(nullptr);
  }
  void run(int ms) { skorvel::test::runQtEvents(ms, [this] { executor.runUntilIdle(); }); }

  platform::concurrency::ManualExecutor executor;
  FixedPlaygroundClock clock{platform::foundation::dateFromUnixSeconds(1'750'000'000)};
};

TEST_F(PlaygroundPaintCheck, EveryDesignShowsItsWholeRepaint) {
  platform::host::PaintCheck::Recording check;
  for (std::string_view name : playgroundNames()) {
    const PlaygroundDescriptor& playground = **findPlayground(name);
    std::vector<std::optional<std::string>> designs;
    for (const auto& v : playground.variants) designs.emplace_back(v.rawValue);
    if (designs.empty()) designs.emplace_back(std::nullopt);
    for (const auto& design : designs) {
      const std::string label = std::string(name) + " " + design.value_or("");
      SCOPED_TRACE(label);
      const ui::Size wanted = fittedContentSize(playground.window.contentSize, {1600, 1000});
      platform::host::Window window({.title = label, .initialSize = QSize(int(wanted.width), int(wanted.height))});
      window.setContent(makePlaygroundContent(playground.window, playground.makeRoot(design)));
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window.qtWindow()));
      run(300);
      // A pixel painted again: the check then sees whatever the first frames left behind.
      window.qtWindow()->centralWidget()->update(QRect(0, 0, 1, 1));
      run(50);
      EXPECT_EQ(check.take(), "") << label << ": first frames";
      const QSize size = window.contentSize();
      for (int row = 1; row <= 3; ++row)
        for (int column = 0; column < 8; ++column) {
          // To the content as the window hands it on: QTest's own pointing device would outlive
          // the application object at exit on the offscreen platform.
          window.content()->mouseMoved(QPointF(size.width() * column / 8 + 20, size.height() * row / 4));
          run(25);
        }
      run(150);
      EXPECT_EQ(check.take(), "") << label << ": a hover sweep";
      window.setFrame(QRect(window.frame().topLeft(), size * 0.9));
      run(150);
      window.setFrame(QRect(window.frame().topLeft(), size));
      run(150);
      EXPECT_EQ(check.take(), "") << label << ": resized";
    }
  }
}

// The designs whose texts follow the playground clock as it runs (an age drawn again each second),
// with the clock moved on past where their texts grow: each paint is that of the design laid out
// afresh. The linear split's youngest incident reads "6m ago" when the design is built: its age
// grows past 10 minutes and 10 hours.
// The ages a design shows, for a failure's message.
std::string ages(platform::host::ViewHostContent& hosted) {
  std::string out;
  for (const auto& t : ui::laidOutWindow(hosted.viewHost()).shown)
    if (t.text.ends_with(" ago")) out += "\n" + t.text;
  return out;
}

TEST_F(PlaygroundPaintCheck, EveryDesignWithAClockShowsItsFreshRepaintAsItRuns) {
  struct Design {
    const char* playground;
    const char* variant;
  };
  const Design designs[] = {{"missionControl", "linearSplit"}};
  struct Step {
    double after;       // seconds after the design was built
    const char* reads;  // a text that shows then
  };
  const Step steps[] = {{180, "9m ago"}, {240, "10m ago"}, {9 * 3600, "9h ago"}, {9 * 3600 + 55 * 60, "10h ago"}};
  const platform::foundation::Date built = PlaygroundClock::now();
  for (const Design& d : designs) {
    const std::string label = std::string(d.playground) + " " + d.variant;
    SCOPED_TRACE(label);
    PlaygroundClock::fix(built);
    const PlaygroundDescriptor& playground = **findPlayground(d.playground);
    const ui::Size wanted = fittedContentSize(playground.window.contentSize, {1440, 900});
    platform::host::Window window({.title = label, .initialSize = QSize(int(wanted.width), int(wanted.height))});
    auto content = makePlaygroundContent(playground.window, playground.makeRoot(std::string(d.variant)));
    platform::host::ViewHostContent& hosted = *content;
    window.setContent(std::move(content));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.qtWindow()));
    run(300);
    for (const Step& step : steps) {
      PlaygroundClock::fix(built + step.after);
      // The next whole second on the window's clock: the ages are read again.
      run(1100);
      EXPECT_FALSE(ui::test::findAllTextIn(hosted.viewHost(), step.reads).empty()) << step.reads << ages(hosted);
      platform::host::PaintCheck::Recording check(platform::host::Repaint::fresh);
      window.qtWindow()->centralWidget()->update(QRect(0, 0, 1, 1));
      run(60);
      EXPECT_EQ(check.take(), "") << label << " at " << step.reads;
    }
  }
  PlaygroundClock::fix(built);
}

}  // namespace
}  // namespace skorvel::playgrounds::test
