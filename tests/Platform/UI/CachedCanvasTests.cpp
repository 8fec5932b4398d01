// A canvas that keeps its pixels: keyed, drawn once per key, size and scale; without a key, kept
// from the second paint of a view on; a scroll copies what stays in view and draws only what
// comes into it; live parts drawn afresh over the kept pixels; a repaint that renders no view;
// a canvas between device pixels drawn straight into its kept pixels.
// Whatever is kept looks like drawing straight onto the page.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

#include "Platform/UI/CachedCanvas.h"
#include "Platform/UI/ImageOver.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

using platform::ui::test::largestChannelDifference;

// Dashed and solid strokes, like connectors, and translucent fills over a 400 x 1200 canvas.
void drawStrokes(GraphicsContext& g, Size) {
  for (int k = 1; k <= 24; ++k) {
    QPainterPath path(QPointF(36, 36));
    path.lineTo(36, 36 + 48.0 * k - 6);
    path.quadTo(QPointF(36, 36 + 48.0 * k), QPointF(42, 36 + 48.0 * k));
    path.lineTo(368, 36 + 48.0 * k);
    StrokeStyle stroke{1.5, LineCap::round, LineJoin::miter, 10};
    // Dashes with flat caps: round-capped dashes of one colour are laid by their own dasher where
    // the painter draws straight into the pixels (DashedStroke.h), which reads as the painter's
    // only to within a few levels, and a page's canvas between device pixels is left to the painter.
    if (k % 2) stroke.dash = {6, 4}, stroke.dashPhase = 3, stroke.lineCap = LineCap::butt;
    g.stroke(path, Color::rgb(0.8, 0.2, 0.2).opacity(0.6), stroke);
    g.fill(RoundedRectangle(4).path(Rect(60 + 11.3 * k, 20 + 47.7 * k, 120, 22)), Color::rgb(0.1, 0.5, 0.9, 0.5));
  }
}

struct Rig {
  int key = 1;
  int draws = 0, liveDraws = 0;
  std::shared_ptr<std::optional<Rect>> live = std::make_shared<std::optional<Rect>>();
  CanvasRepaint repaint;

  // A red field; the live part, when there is one, green.
  View view() {
    return CachedCanvas({
        .key = AnyValue(key),
        .draw =
            [this](GraphicsContext& g, Size s) {
              ++draws;
              g.fill(Rectangle().path(Rect(0, 0, s.width, s.height)), Color::rgb(1, 0, 0));
            },
        .liveParts = [l = live] { return *l ? std::vector<Rect>{**l} : std::vector<Rect>{}; },
        .drawLive =
            [this](GraphicsContext& g, Size s) {
              ++liveDraws;
              g.fill(Rectangle().path(Rect(0, 0, s.width, s.height)), Color::rgb(1, 0, 0));
              if (*live) g.fill(Rectangle().path(**live), Color::rgb(0, 1, 0));
            },
        .repaint = repaint,
    });
  }
};

TEST(CachedCanvas, DrawsOncePerKeySizeAndScale) {
  Rig r;
  Harness h(r.view().frame(100, 80), {100, 80});
  h.render(1);
  h.render(1);
  h.render(2);  // another device scale is another picture
  EXPECT_EQ(r.draws, 2);
  EXPECT_EQ(at(h.render(1), 50, 40), QColor(255, 0, 0));
  EXPECT_EQ(r.draws, 3);
  h.host().setRoot(r.view().frame(100, 80));
  h.settle();
  h.render(1);
  EXPECT_EQ(r.draws, 3);  // same key: the kept picture, although the view is new
  r.key = 2;
  h.host().setRoot(r.view().frame(100, 80));
  h.settle();
  h.render(1);
  EXPECT_EQ(r.draws, 4);
  h.host().setRoot(r.view().frame(90, 80));
  h.settle();
  h.render(1);
  EXPECT_EQ(r.draws, 5);  // another size
}

TEST(CachedCanvas, AKeyedPictureLooksLikeDrawingStraightOnThePage) {
  auto keyed = [](int key) { return CachedCanvas(AnyValue(key), drawStrokes).frame(400, 1200).padding(10); };
  for (double scale : {1.0, 2.0}) {
    Harness kept(ScrollView(keyed(1)), {300, 200});
    Harness plain(ScrollView(Canvas(drawStrokes).frame(400, 1200).padding(10)), {300, 200});
    EXPECT_LE(largestChannelDifference(kept.render(scale), plain.render(scale)), 2) << scale;
    EXPECT_LE(largestChannelDifference(kept.render(scale), plain.render(scale)), 2) << scale;
  }
}

// A scroll keeps what stays in view and draws only the strips that come into it: the result is
// the picture drawn whole at the new position.
TEST(CachedCanvas, AScrollDrawsOnlyWhatComesIntoView) {
  struct Case {
    const char* what;
    double dx, dy;
    double scale;
  };
  const Case cases[] = {
      {"down", 0, 120, 1}, {"right and down", 37, 53, 1}, {"up after down", 0, -40, 1}, {"at twice the pixels", 30, 70, 2},
      {"by half a point at twice the pixels", 0.5, 0.5, 2}, {"farther than a page", 0, 500, 1},
  };
  for (const Case& c : cases) {
    std::vector<Rect> drawn;
    auto recording = [&drawn](GraphicsContext& g, Size s) {
      const QRectF c = g.painter().clipBoundingRect();
      drawn.push_back(Rect(c.x(), c.y(), c.width(), c.height()));
      drawStrokes(g, s);
    };
    Harness kept(ScrollView(CachedCanvas(AnyValue(1), recording).frame(400, 1200), ScrollAxes::both), {300, 200});
    Harness plain(ScrollView(Canvas(drawStrokes).frame(400, 1200), ScrollAxes::both), {300, 200});
    if (c.dy < 0) {
      kept.scroll({150, 100}, 0, 200);
      plain.scroll({150, 100}, 0, 200);
    }
    kept.render(c.scale);
    drawn.clear();
    kept.scroll({150, 100}, c.dx, c.dy);
    plain.scroll({150, 100}, c.dx, c.dy);
    EXPECT_LE(largestChannelDifference(kept.render(c.scale), plain.render(c.scale)), 2) << c.what;
    ASSERT_FALSE(drawn.empty()) << c.what;
    double area = 0;
    for (const Rect& r : drawn) area += r.width * r.height;
    const double exposed = std::abs(c.dx) * 200 + std::abs(c.dy) * 300;
    if (std::abs(c.dy) < 200) {
      EXPECT_LE(area, exposed + 2 * (300 + 200) / c.scale + 4) << c.what;  // whole device pixels round outwards
    } else {
      EXPECT_EQ(drawn.size(), 1u) << c.what;  // nothing in common: drawn whole
    }
    // Once scrolled, the same part is copied.
    drawn.clear();
    kept.render(c.scale);
    EXPECT_TRUE(drawn.empty()) << c.what;
  }
}

// The pixels that stay in view move inside the kept picture, over steps that go every way and
// land on whole device pixels at 1, 1.5 and 2 device pixels a point: each frame is the one a
// canvas opened at that place keeps. A step by part of a device pixel draws the picture anew.
TEST(CachedCanvas, ScrollStepsMoveTheKeptPixelsExactly) {
  struct Step {
    double dx, dy;
    bool whole;  // lands on whole device pixels at the case's scale
  };
  struct Case {
    double scale;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {1, {{40, 60, true}, {-25, 30, true}, {0, -70, true}, {30, -10, true}, {0.5, 0, false}, {-3, 4, true}}},
      {1.5, {{40, 60, true}, {-26, 30, true}, {0, -70, true}, {1.0 / 3, 0, false}, {2.0 / 3, 2.0 / 3, true}, {-30, 12, true}}},
      {2, {{40.5, 60, true}, {-25, 30.5, true}, {0, -70, true}, {0.25, 0, false}, {-0.25, 0.5, false}, {48, -21.5, true}}},
  };
  for (const Case& c : cases) {
    std::vector<Rect> drawn;
    auto recording = [&drawn](GraphicsContext& g, Size s) {
      const QRectF r = g.painter().clipBoundingRect();
      drawn.push_back(Rect(r.x(), r.y(), r.width(), r.height()));
      drawStrokes(g, s);
    };
    Harness kept(ScrollView(CachedCanvas(AnyValue(1), recording).frame(400, 1200), ScrollAxes::both), {300, 200});
    kept.scroll({150, 100}, 20, 200);  // the steps keep inside 0...100 across, 0...1000 down
    kept.render(c.scale);
    double x = 20, y = 200;
    int n = 0;
    for (const Step& st : c.steps) {
      drawn.clear();
      kept.scroll({150, 100}, st.dx, st.dy);
      x += st.dx, y += st.dy;
      const QImage pieces = kept.render(c.scale);
      Harness fresh(ScrollView(CachedCanvas(AnyValue(1), drawStrokes).frame(400, 1200), ScrollAxes::both), {300, 200});
      fresh.scroll({150, 100}, x, y);
      EXPECT_EQ(pieces, fresh.render(c.scale)) << c.scale << " step " << n;
      ASSERT_FALSE(drawn.empty()) << c.scale << " step " << n;
      double area = 0;
      for (const Rect& r : drawn) area += r.width * r.height;
      if (st.whole)
        EXPECT_LE(area, std::abs(st.dx) * 200 + std::abs(st.dy) * 300 + 2 * (300 + 200) / c.scale + 4) << c.scale << " step " << n;
      else
        EXPECT_EQ(drawn.size(), 1u) << c.scale << " step " << n;  // drawn whole
      ++n;
    }
  }
}

TEST(CachedCanvas, WithoutAKeyThePixelsAreKeptFromTheSecondPaintOfAView) {
  int draws = 0;
  auto counting = [&draws](GraphicsContext& g, Size s) {
    ++draws;
    drawStrokes(g, s);
  };
  Harness cached(ScrollView(CachedCanvas(counting).frame(400, 1200)), {300, 200});
  Harness plain(ScrollView(Canvas(drawStrokes).frame(400, 1200)), {300, 200});
  const QImage direct = cached.render(1);
  EXPECT_EQ(draws, 1);  // a new view draws straight onto the page
  EXPECT_EQ(direct, plain.render(1));
  const QImage kept = cached.render(1);
  EXPECT_EQ(draws, 2);  // the repeat is drawn into the kept pixels
  EXPECT_LE(largestChannelDifference(kept, direct), 2);  // blended edges round apart by a level or two
  EXPECT_EQ(cached.render(1), kept);
  EXPECT_EQ(draws, 2);  // later repeats only copy them
  // A scroll draws what comes into view; what stays is copied.
  cached.scroll({150, 100}, 0, 120);
  plain.scroll({150, 100}, 0, 120);
  EXPECT_LE(largestChannelDifference(cached.render(1), plain.render(1)), 2);
  EXPECT_EQ(draws, 3);
  // A scroll past everything kept draws straight again, as a new view would.
  cached.scroll({150, 100}, 0, 600);
  plain.scroll({150, 100}, 0, 600);
  EXPECT_EQ(cached.render(1), plain.render(1));
  EXPECT_EQ(draws, 4);
  // At another scale the kept pixels do not fit: drawn afresh.
  EXPECT_EQ(cached.render(2), plain.render(2));
  EXPECT_EQ(draws, 5);
}

TEST(CachedCanvas, ANewViewWithoutAKeyDrawsAfresh) {
  struct Model {
    Color color = Color::rgb(0, 0, 1);
  };
  auto model = std::make_shared<Model>();
  int draws = 0;
  auto view = [&] {
    const Color c = model->color;
    return CachedCanvas([c, &draws](GraphicsContext& g, Size s) {
             ++draws;
             g.fill(Rectangle(), Rect(0, 0, s.width, s.height), c);
           })
        .frame(100, 100);
  };
  Harness h(view(), {100, 100});
  h.render(1);
  h.render(1);
  const QImage blue = h.render(1);
  EXPECT_EQ(draws, 2);
  model->color = Color::rgb(1, 0, 0);
  h.host().setRoot(view());
  const QImage red = h.render(1);
  EXPECT_EQ(draws, 3);
  EXPECT_NE(blue, red);
  EXPECT_EQ(red.pixelColor(50, 50), QColor(255, 0, 0));
}

TEST(CachedCanvas, LivePartsAreDrawnFreshOverTheKeptPicture) {
  Rig r;
  int repaints = 0;
  Harness h(r.view().frame(100, 80), {100, 80});
  h.host().onNeedsRepaint = [&] { ++repaints; };
  h.render(1);
  *r.live = Rect(10, 10, 20, 20);
  r.repaint.request();
  EXPECT_GE(repaints, 1);
  QImage img = h.render(1);
  EXPECT_EQ(r.draws, 1);  // no new picture, only the part
  EXPECT_EQ(r.liveDraws, 1);
  EXPECT_EQ(at(img, 15, 15), QColor(0, 255, 0));
  EXPECT_EQ(at(img, 9, 15), QColor(255, 0, 0));
  EXPECT_EQ(at(img, 31, 15), QColor(255, 0, 0));
  EXPECT_EQ(at(img, 60, 60), QColor(255, 0, 0));
  // At twice the pixels the part lands on whole pixels as well: no seam around it.
  img = h.render(2);
  EXPECT_EQ(at(img, 19, 30), QColor(255, 0, 0));
  EXPECT_EQ(at(img, 20, 30), QColor(0, 255, 0));
  EXPECT_EQ(at(img, 59, 30), QColor(0, 255, 0));
  EXPECT_EQ(at(img, 60, 30), QColor(255, 0, 0));
  *r.live = std::nullopt;
  img = h.render(1);
  EXPECT_EQ(at(img, 15, 15), QColor(255, 0, 0));
  EXPECT_EQ(r.draws, 3);  // one picture is kept: the scale-2 frame made its own, scale 1 again
}

// A canvas that lies between two device pixels is clipped to the whole pixels the raster engine
// would give its edges, so what it draws can be laid straight into the kept pixels (the
// timeline's thousands of small bars are); its edges fall where drawing on the page puts them.
TEST(CachedCanvas, BetweenDevicePixelsItDrawsStraightIntoTheKeptPixels) {
  for (double scale : {1.0, 1.5, 2.0})
    for (double offset : {0.2, 0.5, 0.7}) {
      int draws = 0, straight = 0;
      auto draw = [&](GraphicsContext& g, Size s) {
        ++draws;
        QPainter& q = g.painter();
        q.save();
        q.setWorldTransform(q.deviceTransform().inverted() * q.worldTransform());
        QImage* target = nullptr;
        QRegion area;
        if (drawsStraightIntoImage(q, target, area)) ++straight;
        q.restore();
        // Past the canvas on every side: its clip holds the fill to its edges.
        g.fill(Rectangle().path(Rect(-5, -5, s.width + 10, s.height + 10)), Color::rgb(1, 0, 0));
        drawStrokes(g, s);
      };
      const EdgeInsets place{10 + offset, 10 + offset, 0, 0};
      Harness kept(CachedCanvas(AnyValue(1), draw).frame(120.4, 80.3).padding(place), {200, 150});
      Harness plain(Canvas([](GraphicsContext& g, Size s) {
                      g.fill(Rectangle().path(Rect(-5, -5, s.width + 10, s.height + 10)), Color::rgb(1, 0, 0));
                      drawStrokes(g, s);
                    }).frame(120.4, 80.3).padding(place),
                    {200, 150});
      EXPECT_LE(largestChannelDifference(kept.render(scale), plain.render(scale)), 2) << scale << " " << offset;
      EXPECT_EQ(draws, 1) << scale << " " << offset;
      EXPECT_EQ(straight, draws) << scale << " " << offset;
    }
}

TEST(CachedCanvas, RepaintBeforeAnyPaintDoesNothing) {
  CanvasRepaint repaint;
  repaint.request();
  SUCCEED();
}

}  // namespace
