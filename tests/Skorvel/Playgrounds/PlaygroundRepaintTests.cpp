// The playgrounds whose windows want more than a 1600-point screen (the trace viewer at 1660, the
// workspace at 1620), painted as a window paints them: only what each frame changed, over what
// the backing store showed. After opening at their own width, fitting the screen, hovering,
// scrolling and growing again, the window shows what a paint of the whole window shows: no older
// copy of a text or an icon beside the new one.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/PlaygroundWindow.h"

namespace skorvel::playgrounds::test {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

// A window's backing store: kept across frames, grown with the window, painted where dirty.
struct BackingStore {
  ui::ViewHost& host;
  QImage shown;
  explicit BackingStore(ui::ViewHost& h) : host(h), shown(int(h.size().width), int(h.size().height), QImage::Format_ARGB32_Premultiplied) {
    shown.fill(Qt::magenta);
    paint();
  }
  void paint() { host.paintDirty(shown); }
  void resize(ui::Size s) {
    host.resize(s);
    QImage next(int(s.width), int(s.height), QImage::Format_ARGB32_Premultiplied);
    next.fill(Qt::magenta);
    QPainter q(&next);
    q.drawImage(0, 0, shown);
    q.end();
    shown = next;
  }
  QImage whole() const {
    QImage img(shown.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::magenta);
    QPainter q(&img);
    host.paint(q, ui::Rect(0, 0, host.size().width, host.size().height));
    return img;
  }
};

TEST(PlaygroundRepaint, WindowsWiderThanTheScreenShowNoOlderCopies) {
  ui::test::ensureApplication();
  platform::concurrency::ManualExecutor executor;
  platform::concurrency::setMainExecutor(&executor);
  FixedPlaygroundClock clock(platform::foundation::dateFromUnixSeconds(1'750'000'000));
  struct Step {
    const char* name;
    std::function<void(BackingStore&, ui::Size wanted)> act;
  };
  const std::vector<Step> steps = {
      {"fitted to the screen", [](BackingStore& b, ui::Size) { b.resize({1600, 940}); }},
      {"hover near the right edge", [](BackingStore& b, ui::Size) { b.host.mouseMoved({1560, 120}); }},
      {"hover a row", [](BackingStore& b, ui::Size) { b.host.mouseMoved({700, 400}); }},
      {"scroll the right column", [](BackingStore& b, ui::Size) { b.host.scrollWheel({1450, 600}, 0, 120); }},
      {"narrower still", [](BackingStore& b, ui::Size) { b.resize({1500, 900}); }},
      {"its own width again", [](BackingStore& b, ui::Size wanted) { b.resize(wanted); }},
      {"scroll back", [](BackingStore& b, ui::Size) { b.host.scrollWheel({1450, 600}, 0, -120); }},
  };
  for (const char* name : {"traceViewer", "workspace"}) {
    const PlaygroundDescriptor& playground = **findPlayground(name);
    const ui::Size wanted = playground.window.contentSize;
    ASSERT_GT(wanted.width, 1600) << name;
    {
      ui::test::Harness h(playgroundContentView(playground.window, playground.makeRoot(std::nullopt)), wanted);
      h.host().windowBackground = ui::Color::black();
      auto frames = [&] {
        for (int i = 0; i < 3; ++i) {
          executor.runUntilIdle();
          h.advance(100ms);
        }
      };
      frames();
      BackingStore store(h.host());
      for (const Step& s : steps) {
        s.act(store, wanted);
        frames();
        store.paint();
        // Kept pictures may round an antialiased edge a few levels apart; a stale copy differs by far more.
        EXPECT_LE(ui::test::largestChannelDifference(store.shown, store.whole()), 4) << name << ": " << s.name;
      }
    }
    executor.runUntilIdle();
  }
  platform::concurrency::setMainExecutor(nullptr);
}

}  // namespace
}  // namespace skorvel::playgrounds::test
