// The theme-shortcut wrapper hands the window what its content reports for painting: the region a
// frame changed, so the main window repaints that and not the whole window on every frame.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "Platform/Host/ViewHostContent.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/View.h"
#include "Skorvel/App/ThemeShortcutContent.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

// A page with one small square that changes colour.
struct Square {
  std::shared_ptr<ui::StateHandle<bool>> lit;
  using State = bool;
  ui::View body(bool& on, ui::Context& ctx) const {
    *lit = ctx.state(on);
    return ui::ZStack({ui::Rectangle().fill(on ? ui::Color::rgb(0.9, 0.3, 0.2) : ui::Color::rgb(0.2, 0.3, 0.9)).frame(20, 20)})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .background(ui::Color::white());
  }
};

QRegion paintWhatIsDirty(platform::host::Content& content, QImage& shown) {
  const QRegion region = content.dirtyRegion().value_or(QRegion(shown.rect()));
  QPainter q(&shown);
  q.setClipRegion(region);
  content.paint(q, region);
  return region;
}

TEST(ThemeShortcutContent, ReportsTheRegionItsContentChanged) {
  ui::test::ensureApplication();
  auto lit = std::make_shared<ui::StateHandle<bool>>();
  auto inner = std::make_unique<platform::host::ViewHostContent>(ui::View(Square{lit}));
  platform::host::ViewHostContent& hosted = *inner;
  ThemeShortcutContent content(std::move(inner), [] {});
  content.resize(QSizeF(400, 300));
  content.advanceFrame(0.1);
  QImage shown(400, 300, QImage::Format_ARGB32_Premultiplied);
  ASSERT_TRUE(content.dirtyRegion().has_value());
  EXPECT_EQ(paintWhatIsDirty(content, shown), QRegion(0, 0, 400, 300));

  // Nothing changed: nothing to paint, rather than "everything".
  content.advanceFrame(0.2);
  ASSERT_TRUE(content.dirtyRegion().has_value());
  EXPECT_TRUE(content.dirtyRegion()->isEmpty());

  lit->update([](bool& on) { on = true; });
  content.advanceFrame(0.3);
  ASSERT_TRUE(content.dirtyRegion().has_value());
  EXPECT_EQ(*content.dirtyRegion(), *hosted.dirtyRegion());
  const QRect changed = content.dirtyRegion()->boundingRect();
  EXPECT_TRUE(changed.contains(QRect(190, 140, 20, 20))) << changed.x() << "," << changed.y() << " " << changed.width() << "x" << changed.height();
  EXPECT_LT(changed.width() * changed.height(), 400 * 300 / 4);
}

}  // namespace
}  // namespace skorvel
