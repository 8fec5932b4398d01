// Every design of every playground in a host window on the offscreen platform, with the paint
// check on: its first frames, a hover sweep and a resize leave the window's picture equal to a
// whole repaint of the same state, pixel for pixel.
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
#include "Platform/Host/Window.h"
#include "Platform/UI/Testing/Harness.h"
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

}  // namespace
}  // namespace skorvel::playgrounds::test
