// Several damaged parts of a window painted in one walk over the tree give the pixels of a whole
// repaint: a view showing one part is painted within it, one showing several once for all of them,
// and a canvas once per part, never twice over the same pixels where parts overlap.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <memory>
#include <vector>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Platform/UI/UI.h"

namespace ui = platform::ui;
using ui::test::Harness;

namespace {

constexpr ui::Size kSize{240, 160};
const ui::Rect upperDot(12, 12, 10, 10), lowerDot(200, 130, 10, 10);

struct SceneState {
  bool lit = false;
};

// A dark window, a translucent band across all of it drawn by a canvas (drawn twice over a pixel,
// it shows darker), a bar across the window under both dots, and two dots far apart that change.
struct Scene {
  std::shared_ptr<ui::StateHandle<SceneState>> handle;
  std::shared_ptr<std::vector<ui::Rect>> drawnBands;
  using State = SceneState;
  static ui::View box(const ui::Rect& r, ui::Color c) { return ui::Color_(c).frame(r.width, r.height).offset(r.x, r.y); }
  // Laid out where it stands, so that what holds it shows only it and the space above and before.
  static ui::View placed(const ui::Rect& r, ui::Color c) {
    const ui::Color none(0, 0, 0, 0);
    return ui::VStack(ui::HAlign::leading, 0,
                      {ui::Color_(none).frame(1, r.y), ui::HStack(0, {ui::Color_(none).frame(r.x, 1), ui::Color_(c).frame(r.width, r.height)})});
  }
  ui::View body(SceneState& s, ui::Context& ctx) const {
    *handle = ctx.state(s);
    auto bands = drawnBands;
    const ui::Color dot = s.lit ? ui::Color::rgb(0.1, 0.9, 0.3) : ui::Color::rgb(0.9, 0.2, 0.1);
    return ui::ZStack(ui::Alignment::topLeading(),
                      {ui::Color_(ui::Color::rgb(0.1, 0.1, 0.12)), box(ui::Rect(0, 10, kSize.width, 130), ui::Color::rgb(0.3, 0.3, 0.35)),
                       placed(upperDot, dot), placed(lowerDot, dot),
                       ui::Canvas([bands](ui::GraphicsContext& g, ui::Size size) {
                         bands->push_back(g.clippedVisibleRect());
                         QPainterPath band;
                         band.addRect(QRectF(0, 0, size.width, size.height));
                         g.fill(band, ui::Color(1, 1, 1, 0.3));
                       })});
  }
};

QImage blank(double scale) {
  QImage image(int(kSize.width * scale), int(kSize.height * scale), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The parts painted, as a window whose painter is clipped to them paints them.
void paintParts(Harness& h, QImage& shown, double scale, const std::vector<ui::Rect>& parts) {
  QPainter q(&shown);
  QRegion region;
  for (const ui::Rect& r : parts) region += QRect(int(r.x * scale), int(r.y * scale), int(r.width * scale), int(r.height * scale));
  q.setClipRegion(region);
  q.scale(scale, scale);
  h.host().paintParts(q, parts, parts);
}

// The window painted whole at `scale`, as it shows before a change.
QImage shownWhole(Harness& h, double scale) {
  QImage shown = blank(scale);
  QPainter q(&shown);
  q.scale(scale, scale);
  h.host().paint(q, ui::Rect(0, 0, kSize.width, kSize.height));
  return shown;
}

// How many pixels of `shown` differ from painting the window whole.
int differingFromWhole(Harness& h, const QImage& shown, double scale) {
  const QImage whole = h.host().renderImage(scale, ui::Color(0, 0, 0, 0));
  return ui::test::differingPixels(shown, whole);
}

TEST(PaintParts, GiveTheWholeRepaintsPixels) {
  struct Case {
    const char* what;
    std::vector<ui::Rect> parts;
  };
  const ui::Rect both(upperDot.x - 4, upperDot.y - 4, 18, 18);
  for (double scale : {1.0, 2.0}) {
    for (const Case& c : {Case{"two dots far apart", {upperDot, lowerDot}},
                          Case{"parts that overlap", {both, ui::Rect(upperDot.x, upperDot.y, 30, 10), lowerDot}}}) {
      auto handle = std::make_shared<ui::StateHandle<SceneState>>();
      auto bands = std::make_shared<std::vector<ui::Rect>>();
      Harness h(ui::View(Scene{handle, bands}), kSize);
      h.settle();
      QImage shown = shownWhole(h, scale);
      handle->update([](SceneState& s) { s.lit = true; });
      h.settle();
      bands->clear();
      paintParts(h, shown, scale, c.parts);

      // The canvas drew within each part, not over the box around them.
      EXPECT_FALSE(bands->empty()) << c.what;
      for (const ui::Rect& b : *bands) EXPECT_LE(b.width * b.height, 30 * 18 + 1) << c.what << " at " << scale;
      EXPECT_EQ(differingFromWhole(h, shown, scale), 0) << c.what << " at " << scale;
    }
  }
}

// A translucent rounded row across the window under both dots, and a large outline round the
// window drawn as a path of its own: the dots' parts meet the row at both ends, and only the
// lower one comes near the outline.
struct RowScene {
  std::shared_ptr<ui::StateHandle<SceneState>> handle;
  using State = SceneState;
  ui::View body(SceneState& s, ui::Context& ctx) const {
    *handle = ctx.state(s);
    const ui::Color dot = s.lit ? ui::Color::rgb(0.1, 0.9, 0.3) : ui::Color::rgb(0.9, 0.2, 0.1);
    ui::View outline = ui::PathShape([](const ui::Rect& r) {
                         QPainterPath p;
                         p.addRoundedRect(QRectF(r.x + 2.5, r.y + 2.5, r.width - 5, r.height - 5), 12, 12);
                         return p;
                       }).stroke(ui::Color(0.8, 0.8, 0.9, 0.5), ui::StrokeStyle{1});
    return ui::ZStack(ui::Alignment::topLeading(),
                      {ui::Color_(ui::Color::rgb(0.1, 0.1, 0.12)),
                       ui::RoundedRectangle(6).fill(ui::Color(0.5, 0.5, 0.6, 0.56)).frame(kSize.width - 8, 132).offset(4, 8),
                       Scene::placed(upperDot, dot), Scene::placed(ui::Rect(lowerDot.x, kSize.height - 9, 6, 6), dot), outline});
  }
};

TEST(PaintParts, AShapeTwoPartsMeetIsPaintedWithinEachAndAnOutlineWhereOneComesNearIt) {
  for (double scale : {1.0, 2.0}) {
    auto handle = std::make_shared<ui::StateHandle<SceneState>>();
    Harness h(ui::View(RowScene{handle}), kSize);
    h.settle();
    QImage shown = shownWhole(h, scale);
    handle->update([](SceneState& s) { s.lit = true; });
    h.settle();
    // The upper part lies clear of the outline; the lower one crosses its bottom edge.
    paintParts(h, shown, scale, {upperDot.insetBy(-3, -3), ui::Rect(lowerDot.x - 3, kSize.height - 12, 12, 12)});
    EXPECT_EQ(differingFromWhole(h, shown, scale), 0) << "at " << scale;
    // The outline shows where the lower part crosses it, a row of pixels above the window's edge.
    const int x = int((lowerDot.x + 8) * scale);  // beside the dot
    EXPECT_NE(shown.pixel(x, int(157 * scale)), shown.pixel(x, int(153 * scale))) << "at " << scale;
  }
}

}  // namespace
