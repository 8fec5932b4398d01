// What a host window shows after partial paints equals a whole repaint: the window paints its
// update region in rectangles joined from its bands, while Qt clips the painter to the region.
#include <QBackingStore>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Host/ViewHostContent.h"
#include "Platform/Host/Window.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/TimelineView.h"
#include "Platform/UI/UI.h"
#include "tests/Platform/Host/HostTestSupport.h"
#include "tests/support/RunQtEvents.h"

namespace host = platform::host;
namespace ui = platform::ui;

namespace {

// Two bars a band apart, the lower one shorter, and an 8x8 dot in the corner they leave: the two
// bands of the bars join into one rectangle that holds the dot, which lies outside their region.
const QRect upperBar(40, 40, 120, 10);
const QRect lowerBar(40, 50, 112, 10);
const QRect dot(152, 51, 8, 8);
// Away from them, a dash that changes on every frame while running, as marching dashes do.
const QRect dash(40, 150, 60, 4);

struct SceneState {
  bool green = false;
  bool running = false;
};

struct Scene {
  std::shared_ptr<ui::StateHandle<SceneState>> handle;
  using State = SceneState;
  static ui::View box(const QRect& r, ui::Color c) {
    return ui::Color_(c).frame(r.width(), r.height()).offset(r.x(), r.y());
  }
  static ui::View dashAt(double phase) { return box(dash, ui::Color::rgb(0.3 + 0.4 * phase, 0.3, 0.8)); }
  ui::View body(SceneState& s, ui::Context& ctx) const {
    *handle = ctx.state(s);
    const ui::Color ink = ui::Color::rgb(0.5, 0.5, 0.6);
    ui::View moving = s.running ? ui::TimelineView(ui::TimelineSchedule::animation(),
                                                   [](double t) { return dashAt(int(t * 60) % 2); })
                                : dashAt(0);
    return ui::ZStack(ui::Alignment::topLeading(),
                      {ui::Color_(ui::Color::rgb(0.1, 0.1, 0.12)), box(upperBar, ink), box(lowerBar, ink), moving,
                       box(dot, s.green ? ui::Color::rgb(0, 1, 0) : ui::Color::rgb(1, 0, 0))});
  }
};

// The picture the window's backing store holds for its content.
QImage shownPicture(host::Window& w) {
  QBackingStore* store = w.view()->backingStore();
  if (!store || !store->paintDevice() || store->paintDevice()->devType() != QInternal::Image) return {};
  const QImage& all = *static_cast<const QImage*>(store->paintDevice());
  const QRect area(w.view()->mapTo(w.view()->window(), QPoint(0, 0)), w.view()->size());
  return all.copy(area).convertToFormat(QImage::Format_RGB32);
}

// Where two pictures differ outside `moving`, as the count and the first pixel; empty when they
// agree.
std::string difference(const QImage& a, const QImage& b, const QRect& moving) {
  if (a.size() != b.size()) return "sizes differ";
  int count = 0;
  QPoint first;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!moving.contains(x, y) && a.pixel(x, y) != b.pixel(x, y) && count++ == 0) first = QPoint(x, y);
  if (count == 0) return {};
  return std::to_string(count) + " pixels, the first at " + std::to_string(first.x()) + "," + std::to_string(first.y());
}

void runEvents(int milliseconds) { skorvel::test::runQtEvents(milliseconds); }

class WindowPicture : public ::testing::TestWithParam<bool> {};

// The dot turns from red to green (and back, and again) in the frame the window advances as it
// paints the bars' two bands, with the window at rest or while its frame timer runs the dash; then
// its picture is that of a whole repaint, the dot green (the dash, a frame on, aside).
TEST_P(WindowPicture, EqualsAWholeRepaintAfterJoinedBands) {
  const bool running = GetParam();
  hosttest::app();
  auto handle = std::make_shared<ui::StateHandle<SceneState>>();
  host::Window w({.initialSize = {320, 200}});
  auto content = std::make_unique<host::ViewHostContent>(ui::View(Scene{handle}));
  host::ViewHostContent& hosted = *content;
  w.setContent(std::move(content));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.qtWindow()));
  handle->update([running](SceneState& s) { s.running = running; });
  runEvents(60);
  EXPECT_EQ(hosted.needsFrame(), running);

  const QRegion bands = QRegion(upperBar) + QRegion(lowerBar);
  ASSERT_EQ(bands.rectCount(), 2);
  ASSERT_FALSE(bands.intersects(dot));
  for (int i = 0; i < 5; ++i) {
    handle->update([](SceneState& s) { s.green = !s.green; });
    w.view()->repaint(bands);  // the frame is due as the bands are painted
    runEvents(20);
  }
  runEvents(60);
  EXPECT_EQ(hosted.needsFrame(), running);

  const QImage shown = shownPicture(w);
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(QColor(shown.pixel(dot.center())), QColor(0, 255, 0));
  EXPECT_EQ(QColor(shown.pixel(dot.bottomRight())), QColor(0, 255, 0));
  const QImage whole = w.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(difference(shown, whole, running ? dash : QRect()), "");
}

INSTANTIATE_TEST_SUITE_P(StillAndOnTheFrameTimer, WindowPicture, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnTheFrameTimer" : "Still"; });

}  // namespace
