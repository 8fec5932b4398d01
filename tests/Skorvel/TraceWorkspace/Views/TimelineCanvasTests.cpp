#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QPaintEngine>
#include <QPainter>
#include <random>

#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Pages/TraceWorkspace/TimelineCanvasDrawing.h"
#include "Skorvel/Pages/TraceWorkspace/TraceTimelineCanvasView.h"
#include "tests/Skorvel/TraceWorkspace/Views/WorkspaceFixture.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Platform/UI/Text.h"

namespace {

using namespace workspacetest;
using namespace skorvel;
namespace ui = platform::ui;

struct CanvasRig {
  Workspace w;
  double zoom = 1;
  std::vector<std::uint64_t> selected;
  std::shared_ptr<const TimelineViewModel> model;
  std::shared_ptr<TraceTimelineCanvasView::Counters> counters = std::make_shared<TraceTimelineCanvasView::Counters>();
  std::function<ui::View(TraceTimelineCanvasView::LaneLabelEnds)> laneLabels;
  double laneLabelsReach = 0;

  ui::test::Harness& show(const Trace& t, std::optional<std::uint64_t> selectedId = std::nullopt, std::int64_t limit = 1200) {
    model = std::make_shared<const TimelineViewModel>(t);
    return w.show(view(selectedId, limit), {600 + 2, 300});
  }
  ui::View view(std::optional<std::uint64_t> selectedId = std::nullopt, std::int64_t limit = 1200) {
    std::optional<zolva::tracekit::TelemetrySpanId> sel;
    if (selectedId) sel = zolva::tracekit::TelemetrySpanId{*selectedId};
    return ui::View(TraceTimelineCanvasView{model, sel, [this](const TelemetrySpan& s) { selected.push_back(s.spanId.id); }, limit,
                                            ui::Binding<double>::of(zoom), TimelineCanvasMetrics{}, counters, laneLabels, std::nullopt,
                                            laneLabelsReach})
        .frame(600, 300);
  }
};

// Three lanes over 10 s, a bar at 5 s that is 1 µs long, and a wide named bar.
Trace threeLanes() {
  return trace({span(1, 0, 10, "root"), span(2, 5, 5.000001, "tiny", 1), span(3, 4, 9, "a-rather-long-span-name-of-thirty", 1),
                span(4, 4.5, 4.9, "deep", 3)});
}

TEST(TimelineCanvas, BarsAreOfferedToAccessibilityOnDemand) {
  CanvasRig r;
  auto& h = r.show(threeLanes());
  ui::test::Found canvas = h.findLabel("Trace timeline");
  ASSERT_TRUE(canvas.exists());
  EXPECT_EQ(canvas.accessibilityHint(), TraceTimelineCanvasView::accessibilityHint);
  ASSERT_EQ(canvas.accessibilityChildCount(), 4u);
  auto tiny = h.findAccessibilityChild("tiny, 0ms");
  ASSERT_TRUE(tiny.has_value());
  auto info = tiny->first.accessibilityChild(tiny->second);
  EXPECT_DOUBLE_EQ(info->frame.width, 2);                                   // the minimum width
  EXPECT_DOUBLE_EQ(info->frame.x - canvas.frame().x, 300);                 // 16 + 568 × 5 / 10
  EXPECT_DOUBLE_EQ(canvas.frame().height, 122);                              // three lanes
  EXPECT_TRUE(tiny->first.activateAccessibilityChild(tiny->second));
  EXPECT_EQ(r.selected, std::vector<std::uint64_t>{2});
}

TEST(TimelineCanvas, ClickSelectsAndHoverHighlightsWithoutRebuilding) {
  CanvasRig r;
  auto& h = r.show(threeLanes());
  ui::test::Found canvas = h.findLabel("Trace timeline");
  const ui::Rect f = canvas.frame();
  h.click({f.x + 20, f.y + 16 + 13});  // lane 0: the root
  EXPECT_EQ(r.selected, std::vector<std::uint64_t>{1});
  h.click({f.x + 301, f.y + 16 + 32 * 2 + 13});  // lane 2: the 2-point bar at x 300
  EXPECT_EQ(r.selected, (std::vector<std::uint64_t>{1, 2}));
  h.click({f.x + 20, f.y + 16 + 27});  // the gap between rows
  EXPECT_EQ(r.selected.size(), 2u);
  h.hover({f.x + 20, f.y + 20});
  h.settle();
  h.unhover();
  h.settle();
  h.writePng("timeline-canvas-three-lanes.png", 2);
}

// Hover changes one value and repaints: no render of the view, no new picture of the bars, only
// the hovered bar drawn again over the kept one, highlighted.
TEST(TimelineCanvas, HoverRepaintsWithoutRenderingOrRedrawing) {
  CanvasRig r;
  auto& h = r.show(threeLanes());
  const ui::Rect f = h.findLabel("Trace timeline").frame();
  const QImage before = h.render(1);
  const auto bodies = r.counters->bodies, pictures = r.counters->pictures;
  const int x = int(f.x + 20), y = int(f.y + 16 + 13);  // inside the root's bar
  h.hover({f.x + 20, f.y + 16 + 13});
  const QImage hovered = h.render(1);
  EXPECT_EQ(r.counters->bodies, bodies);
  EXPECT_EQ(r.counters->pictures, pictures);
  EXPECT_NE(hovered.pixelColor(x, y), before.pixelColor(x, y));
  // Outside the hovered bar nothing moved.
  EXPECT_EQ(hovered.pixelColor(int(f.x + 301), int(f.y + 16 + 32 * 2 + 13)), before.pixelColor(int(f.x + 301), int(f.y + 16 + 32 * 2 + 13)));
  h.unhover();
  const QImage after = h.render(1);
  EXPECT_EQ(after.pixelColor(x, y), before.pixelColor(x, y));
  EXPECT_EQ(r.counters->bodies, bodies);
  EXPECT_EQ(r.counters->pictures, pictures);

  // A selection is part of the picture: selecting draws it again, once.
  h.host().setRoot(r.w.wrap(r.view(1)));
  h.settle();
  h.render(1);
  h.render(1);
  EXPECT_EQ(r.counters->pictures, pictures + 1);
}

using platform::ui::test::largestChannelDifference;

// Scrolling copies what stays in view and draws only the strips that come in, and hover draws
// one bar afresh: the pieces meet without a seam, as a canvas opened at that place draws them.
TEST(TimelineCanvas, SpritesLaidDirectlyMatchThePainters) {
  std::mt19937 rng(7);
  auto pixel = [&](bool opaqueOrClearOften) {
    const int pick = int(rng() % 8);
    int a = int(rng() % 256);
    if (opaqueOrClearOften && pick == 0) a = 255;
    if (opaqueOrClearOften && pick == 1) a = 0;
    auto channel = [&] { return a == 0 ? 0 : int(rng() % unsigned(a + 1)); };
    return qRgba(channel(), channel(), channel(), a);
  };
  auto randomImage = [&](int w, int h, bool sprite) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.setPixel(x, y, pixel(sprite));
    return img;
  };
  struct Case { QPoint at; QRect clip; };
  // Inside, across every edge, past the image and outside a clip.
  for (Case c : {Case{{5, 6}, {0, 0, 40, 30}}, Case{{-3, -4}, {0, 0, 40, 30}}, Case{{33, 25}, {0, 0, 40, 30}},
                 Case{{10, 8}, {12, 9, 5, 7}}, Case{{10, 8}, {30, 20, 4, 4}}}) {
    const QImage sprite = randomImage(9, 11, true);
    const QImage base = randomImage(40, 30, false);
    QImage byPainter = base.copy(), direct = base.copy();
    {
      QPainter p(&byPainter);
      p.setClipRect(c.clip);
      p.drawImage(c.at, sprite);
    }
    blendSpriteOver(direct, c.at, sprite, c.clip);
    EXPECT_EQ(direct, byPainter) << c.at.x() << "," << c.at.y();
    // One row at a time gives the same.
    QImage byRows = base.copy();
    for (int y = 0; y < sprite.height(); ++y)
      blendRowOver(byRows, c.at + QPoint(0, y), reinterpret_cast<const std::uint32_t*>(sprite.constScanLine(y)), sprite.width(), c.clip);
    EXPECT_EQ(byRows, byPainter) << c.at.x() << "," << c.at.y();
  }
}

// Sprites laid together row by row, where rows that repeat the one above are copied, give the
// pixels of laying each in turn: bar-like sprites (mostly equal rows) over backgrounds whose rows
// mostly repeat too, with a dashed row now and then, overlapping, clipped and past the image.
TEST(TimelineCanvas, SpritesLaidByRowsMatchOneByOne) {
  std::mt19937 rng(11);
  auto pixel = [&] {
    const int a = int(rng() % 256);
    auto channel = [&] { return a == 0 ? 0 : int(rng() % unsigned(a + 1)); };
    return qRgba(channel(), channel(), channel(), a);
  };
  // Rows copied from the one above with probability `repeat` out of 8.
  auto image = [&](int w, int h, unsigned repeat) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.setPixel(x, y, y > 0 && rng() % 8 < repeat ? img.pixel(x, y - 1) : pixel());
    if (repeat == 8)
      for (int y = 1; y < h; ++y) std::memcpy(img.scanLine(y), img.constScanLine(0), std::size_t(w) * 4);
    return img;
  };
  auto rowImage = [&](int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    const QImage first = image(w, 1, 0), second = image(w, 1, 0);
    for (int y = 0; y < h; ++y) std::memcpy(img.scanLine(y), (rng() % 6 == 0 ? second : first).constScanLine(0), std::size_t(w) * 4);
    return img;
  };
  struct Case {
    const char* name;
    int sprites;
    QRect clip;
  };
  for (Case c : {Case{"one", 1, {0, 0, 60, 40}}, Case{"dense lane", 40, {0, 0, 60, 40}}, Case{"clipped", 40, {7, 5, 30, 21}},
                 Case{"past the image", 25, {-10, -10, 90, 70}}, Case{"outside the clip", 5, {50, 35, 4, 4}}}) {
    for (int round = 0; round < 20; ++round) {
      QImage base = round % 2 ? rowImage(60, 40) : image(60, 40, 7);
      std::vector<TimelineDrawingCache::Sprite> sprites;
      std::vector<QPoint> at;
      sprites.reserve(std::size_t(c.sprites));
      for (int i = 0; i < c.sprites; ++i) {
        // Lane-like runs share a top and a height; some stand apart.
        const bool lane = rng() % 4 != 0;
        const int w = 1 + int(rng() % 9), h = lane ? 28 : 1 + int(rng() % 30);
        QImage img = rng() % 3 ? image(w, h, 7) : image(w, h, 8);
        if (rng() % 5 == 0) img.setPixel(int(rng() % unsigned(w)), int(rng() % unsigned(h)), 0);
        sprites.push_back(TimelineDrawingCache::makeSprite(std::move(img), {}));
        at.push_back(QPoint(int(rng() % 70) - 8, lane ? 6 : int(rng() % 50) - 8));
      }
      QImage oneByOne = base.copy(), byRows = base.copy();
      for (std::size_t i = 0; i < sprites.size(); ++i) blendSpriteOver(oneByOne, at[i], sprites[i].image, c.clip);
      {
        SpriteRows rows(byRows, c.clip);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
          rows.add(sprites[i], at[i]);
          if (rng() % 16 == 0) rows.flush();
        }
      }
      ASSERT_EQ(byRows, oneByOne) << c.name << " round " << round;
    }
  }
}

// A lane's bars wait to be laid together: a sprite cache that fills up among them is cleared
// only once they are laid, and the picture is the one an empty cache gives.
TEST(TimelineCanvas, SpriteCacheFullAmongALanesBarsKeepsThePicture) {
  ui::test::ensureApplication();
  // One lane of bars 2 to 19 points wide under a root, no two alike: a sprite each.
  std::vector<TelemetrySpan> spans{span(1, 0, 300, "agent.run")};
  for (int i = 0; i < 299; ++i) spans.push_back(span(std::uint64_t(2 + i), i, i + 0.1 + 0.003 * i, "step", 1));
  const Trace tr = trace(spans);
  const TimelineViewModel model(tr);
  const TimelineLayout layout = TimelineLayout::build(model, 1200, 5);
  const TimelineConnectorIndex connectors = TimelineConnectorIndex::build(layout);
  auto draw = [&](TimelineDrawingCache& cache) {
    QImage img(int(layout.width()), int(layout.height()), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    ui::GraphicsContext g(p, ui::Size(layout.width(), layout.height()), ui::Rect(0, 0, layout.width(), layout.height()), ui::Color::black(), 0);
    drawTimelineBars(g, {layout, connectors, cache, std::nullopt, std::nullopt});
    p.end();
    return img;
  };
  TimelineDrawingCache empty, full;
  // Keys no shape makes (shape bits 3), a few short of the cache's bound.
  for (std::uint64_t k = 0; full.sprites.size() < 8192 - 40; ++k) full.sprites.emplace(k << 2 | 3, TimelineDrawingCache::Sprite{});
  const QImage expected = draw(empty);
  EXPECT_EQ(draw(full), expected);
  EXPECT_LT(full.sprites.size(), 8192u - 40);  // cleared on the way
}

TEST(TimelineCanvas, ScrolledAndHoveredPiecesMatchAFreshCanvas) {
  // Forty rounds of twenty workers under one root: long shared elbows, dense narrow bars, and
  // more lanes than show.
  std::vector<TelemetrySpan> spans{span(1, 0, 41, "agent.run")};
  for (int i = 0; i < 800; ++i) spans.push_back(span(std::uint64_t(2 + i), i / 20 + 0.01 * (i % 20), i / 20 + 0.9, "worker.step", 1));
  const Trace t = trace(spans);
  for (double scale : {1.0, 2.0}) {
    CanvasRig a, b;
    a.zoom = b.zoom = 3;
    auto& ha = a.show(t);
    ha.render(scale);
    double x = 0, y = 0;
    for (auto [dx, dy] : {std::pair{120.0, 0.0}, {0.0, 90.0}, {75.0, 40.0}, {-30.0, -20.0}}) {
      ha.scroll({200, 150}, dx, dy);
      ha.settle();
      ha.render(scale);
      x += dx, y += dy;
    }
    auto& hb = b.show(t);
    hb.scroll({200, 150}, x, y);
    hb.settle();
    EXPECT_LE(largestChannelDifference(ha.render(scale), hb.render(scale)), 1) << scale;
    if (scale == 1) {
      ha.writePng("timeline-canvas-pieces.png", 1);
      hb.writePng("timeline-canvas-whole.png", 1);
    }
    ha.hover({150, 16 + 32 * 3 + 13});
    hb.hover({150, 16 + 32 * 3 + 13});
    EXPECT_LE(largestChannelDifference(ha.render(scale), hb.render(scale)), 1) << scale;
    ha.unhover();
    hb.unhover();
    EXPECT_LE(largestChannelDifference(ha.render(scale), hb.render(scale)), 1) << scale;
    if (scale == 1) ha.writePng("timeline-canvas-scrolled.png", 2);
  }
}

// Lanes and long bars reach far past a strip being drawn; whatever of them is left out, the
// strip's pixels are exactly those of drawing the whole canvas, hovered and selected bars too.
TEST(TimelineCanvas, AStripOfLongShapesHasThePixelsOfTheWhole) {
  ui::test::ensureApplication();
  std::vector<TelemetrySpan> spans{span(1, 0, 40, "agent.run"), span(2, 1, 38.5, "a-long-call", 1), span(3, 2.25, 37, "another", 2)};
  for (int i = 0; i < 30; ++i) spans.push_back(span(std::uint64_t(4 + i), i * 1.3, i * 1.3 + 0.9, "step", 1));
  const Trace t = trace(spans);
  const TimelineViewModel model(t);
  const TimelineLayout layout = TimelineLayout::build(model, 400, 3, TimelineCanvasMetrics{}, nullptr);
  const TimelineConnectorIndex connectors = TimelineConnectorIndex::build(layout);
  const ui::Size size{layout.width(), layout.height()};
  for (double scale : {1.0, 1.5, 2.0}) {
    for (auto [hovered, selected] : {std::pair<std::uint64_t, std::uint64_t>{2, 3}, {3, 1}}) {
      // The strip is the painter's clip, or the engine's system clip as a window's painter has.
      auto draw = [&](std::optional<QRect> strip, bool system = false) {
        QImage img(int(std::ceil(size.width * scale)), int(std::ceil(size.height * scale)), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        // Given before the painter begins, as a window's backing store has it.
        if (strip && system) img.paintEngine()->setSystemClip(QRegion(*strip));
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing, true);
        if (strip && !system) q.setClipRect(*strip);
        q.scale(scale, scale);
        ui::GraphicsContext g(q, size, ui::Rect(0, 0, size.width, size.height), ui::Color::black(), 0);
        drawTimelineBars(g, {layout, connectors, *sharedTimelineDrawingCache(), hovered, selected});
        q.end();
        return img;
      };
      const QImage whole = draw(std::nullopt);
      for (const QRect strip : {QRect(int(500 * scale), 0, int(90 * scale), whole.height()), QRect(int(37 * scale), 5, 111, 70)}) {
        SCOPED_TRACE(std::to_string(scale) + " " + std::to_string(strip.x()));
        const QImage clipped = draw(strip);
        EXPECT_EQ(clipped.copy(strip), whole.copy(strip));
        EXPECT_EQ(draw(strip, true), clipped);
      }
    }
  }
}

// A part with thousands of elbows weighs them in bands, each on a thread of its own; together
// the bands lay the pixels that small parts, each weighed whole, lay.
TEST(TimelineCanvas, ElbowsWeighedInBandsHaveThePixelsOfSmallParts) {
  ui::test::ensureApplication();
  // Five thousand steps under a root, each with a call of its own: a run and a trunk per step,
  // each far narrower than a pixel.
  std::vector<TelemetrySpan> spans{span(1, 0, 5000, "agent.run")};
  for (int i = 0; i < 5000; ++i) {
    spans.push_back(span(std::uint64_t(2 + 2 * i), i, i + 0.8, "step", 1));
    spans.push_back(span(std::uint64_t(3 + 2 * i), i + 0.1, i + 0.6, "call", std::uint64_t(2 + 2 * i)));
  }
  const Trace t = trace(spans);
  const TimelineViewModel model(t);
  const TimelineLayout layout = TimelineLayout::build(model, 1200, 1);
  const TimelineConnectorIndex connectors = TimelineConnectorIndex::build(layout);
  const ui::Size size{layout.width(), layout.height()};
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    auto draw = [&](std::optional<QRect> part) {
      QImage img(int(std::ceil(size.width * scale)), int(std::ceil(size.height * scale)), QImage::Format_ARGB32_Premultiplied);
      img.fill(Qt::white);
      QPainter q(&img);
      q.setRenderHint(QPainter::Antialiasing, true);
      if (part) q.setClipRect(*part);
      q.scale(scale, scale);
      ui::GraphicsContext g(q, size, ui::Rect(0, 0, size.width, size.height), ui::Color::black(), 0);
      drawTimelineBars(g, {layout, connectors, *sharedTimelineDrawingCache(), std::nullopt, std::nullopt});
      q.end();
      return img;
    };
    const QImage whole = draw(std::nullopt);
    // Parts of 96 pixels a side are weighed whole.
    for (int y = 0; y < whole.height(); y += 96)
      for (int x = 0; x < whole.width(); x += 96) {
        const QRect part = QRect(x, y, 96, 96) & whole.rect();
        ASSERT_EQ(draw(part).copy(part), whole.copy(part)) << x << "," << y;
      }
  }
}

// A scroll moves the kept pixels that stay in view inside the picture and draws only the strips
// that come into it; a move that does not land on whole device pixels draws the picture anew.
// Either way every frame of a zigzag of steps, with a selected bar, a hover and the markers
// over it, is the frame a canvas opened at that place paints.
TEST(TimelineCanvas, EachScrollStepMatchesAFreshCanvas) {
  std::vector<TelemetrySpan> spans{span(1, 0, 41, "agent.run")};
  for (int i = 0; i < 800; ++i) {
    TelemetrySpan s = span(std::uint64_t(2 + i), i / 20 + 0.01 * (i % 20), i / 20 + 0.9, "worker.step", 1);
    TelemetrySpan::Event e;
    e.timestamp = s.startTime + 0.3;
    e.name = i % 3 == 0 ? "zolva.stage.decode" : "zolva.first_token";
    s.events.push_back(e);
    spans.push_back(std::move(s));
  }
  const Trace t = trace(spans);
  struct Step {
    double dx, dy;
  };
  // Whole points, and points that are half or a third of a device pixel at some scales.
  const Step steps[] = {{120, 0}, {0, 90}, {75, 40}, {-30, -20}, {0.5, 0}, {0, 0.5}, {1.0 / 3, 2.0 / 3}, {-60.5, 30}, {200, -100}, {-1, -1}};
  for (double scale : {1.0, 1.5, 2.0}) {
    CanvasRig a;
    a.zoom = 3;
    auto& ha = a.show(t, 300);
    ha.settle();
    ha.render(scale);
    ha.hover({150, 16 + 32 * 3 + 13});
    ha.render(scale);
    double x = 0, y = 0;
    int n = 0;
    for (const Step& st : steps) {
      ha.scroll({200, 150}, st.dx, st.dy);
      ha.hover({150, 16 + 32 * 3 + 13});  // the bar now under the pointer
      ha.settle();
      const QImage pieces = ha.render(scale);
      x += st.dx, y += st.dy;
      CanvasRig b;
      b.zoom = 3;
      auto& hb = b.show(t, 300);
      hb.settle();
      hb.scroll({200, 150}, x, y);
      hb.settle();
      hb.hover({150, 16 + 32 * 3 + 13});
      EXPECT_LE(largestChannelDifference(pieces, hb.render(scale)), 1) << "scale " << scale << ", step " << n;
      ++n;
    }
  }
}

// A lane's first bar that starts under the lane labels leaves its name to its label, which shows
// that name: its own would show from under the label, cut where the label ends. A first bar
// further along keeps its name.
TEST(TimelineCanvas, ALanesFirstBarUnderTheLabelsLeavesItsNameToThem) {
  const Trace t = trace({span(1, 0, 10, "a-rather-long-root-span-name"), span(2, 4, 9, "another-long-span-name", 1)});
  auto paint = [&](double reach) {
    CanvasRig r;
    r.laneLabelsReach = reach;
    auto& h = r.show(t);
    const ui::Rect f = h.findLabel("Trace timeline").frame();
    return h.render(1).copy(int(f.x), int(f.y), int(f.width), int(f.height));
  };
  const QImage named = paint(0), left = paint(136);
  // Lane 0's row through the middle of its name, from the bar's start to past the label's end.
  const int y = 16 + 13;
  bool uniform = true, differs = false;
  for (int x = 24; x < 200; ++x) {
    uniform = uniform && left.pixel(x, y) == left.pixel(23, y);
    differs = differs || left.pixel(x, y) != named.pixel(x, y);
  }
  EXPECT_TRUE(uniform);
  EXPECT_TRUE(differs);
  // Lane 1's first bar starts at x 243 and keeps its name.
  EXPECT_EQ(left.copy(0, 16 + 32, left.width(), 26), named.copy(0, 16 + 32, named.width(), 26));
  bool lettered = false;
  for (int x = 250; x < 340; ++x) lettered = lettered || left.pixel(x, 16 + 32 + 13) != left.pixel(249, 16 + 32 + 13);
  EXPECT_TRUE(lettered);
}

TEST(TimelineCanvas, ZoomKeysNeedCommandAndClamp) {
  CanvasRig r;
  auto& h = r.show(threeLanes());
  const ui::Rect f = h.findLabel("Trace timeline").frame();
  h.click({f.x + 200, f.y + 110});  // focuses the canvas
  struct Step { double from; char key; bool command; double to; };
  for (Step s : {Step{4.5, '=', true, 5}, Step{5, '=', true, 5}, Step{0.55, '-', true, 0.5}, Step{3, '0', true, 1}, Step{1, '=', false, 1},
                 Step{1, '+', true, 1.25}}) {
    r.zoom = s.from;
    h.host().setRoot(r.w.wrap(r.view()));
    h.settle();
    const bool handled = h.key(ui::KeyEquivalent(s.key), s.command ? ui::EventModifiers::command : ui::EventModifiers::none, std::string(1, s.key));
    EXPECT_DOUBLE_EQ(r.zoom, s.to) << s.from << " " << s.key;
    if (!s.command) {
      EXPECT_FALSE(handled);
    }
  }
  // Zooming rebuilds the layout: the content grows with the zoom.
  r.zoom = 2;
  h.host().setRoot(r.w.wrap(r.view()));
  h.settle();
  EXPECT_DOUBLE_EQ(h.findLabel("Trace timeline").frame().width, 1200);
}

TEST(TimelineCanvas, PinchMultipliesAndIgnoresBadValues) {
  CanvasRig r;
  auto& h = r.show(threeLanes());
  const ui::Rect f = h.findLabel("Trace timeline").frame();
  h.host().magnify({f.x + 100, f.y + 40}, 2);
  EXPECT_DOUBLE_EQ(r.zoom, 2);
  h.host().setRoot(r.w.wrap(r.view()));
  h.settle();
  h.host().magnify({f.x + 100, f.y + 40}, 2);
  EXPECT_DOUBLE_EQ(r.zoom, 4);
  for (double bad : {0.0, -2.0, std::nan(""), double(INFINITY)}) {
    h.host().magnify({f.x + 100, f.y + 40}, bad);
    EXPECT_DOUBLE_EQ(r.zoom, 4) << bad;
  }
}

// A live run's runway reaches its clock: the step that started last has a bar up to now, and the
// bars are laid out again as the clock goes on.
TEST(TimelineCanvas, ALiveRunsBarsReachItsClock) {
  auto root = span(1, 0, 0, "invoke_agent");
  root.hasEnded = false;
  auto tool = span(3, 31.5, 31.5, "execute_tool", 1);
  tool.endTime = kUnsetSpanEnd;
  FixedSpanRunClock clock(kStart + 40);
  CanvasRig r;
  auto& h = r.show(trace({root, span(2, 1, 31, "chat", 1), tool}));
  auto bar = [&] {
    auto found = h.findAccessibilityChild("execute_tool, running");
    EXPECT_TRUE(found.has_value());
    return found ? found->first.accessibilityChild(found->second)->frame : ui::Rect();
  };
  const double left = h.findLabel("Trace timeline").frame().x;
  EXPECT_DOUBLE_EQ(bar().x - left, 16 + 568 * 31.5 / 40);
  EXPECT_DOUBLE_EQ(bar().width, 568 * 8.5 / 40);

  SpanRunClock::fix(kStart + 60);
  h.advanceSeconds(1);
  EXPECT_DOUBLE_EQ(bar().x - left, 16 + 568 * 31.5 / 60);
  EXPECT_DOUBLE_EQ(bar().width, 568 * 28.5 / 60);
}

TEST(TimelineCanvas, AnotherTraceReplacesEveryBar) {
  CanvasRig r;
  auto& h = r.show(threeLanes());
  ASSERT_EQ(h.findLabel("Trace timeline").accessibilityChildCount(), 4u);
  Trace other = trace({span(50, 0, 1, "other.root", std::nullopt, 9)}, "3000-other.json");
  r.model = std::make_shared<const TimelineViewModel>(other);
  h.host().setRoot(r.w.wrap(r.view()));
  h.settle();
  ui::test::Found canvas = h.findLabel("Trace timeline");
  ASSERT_EQ(canvas.accessibilityChildCount(), 1u);
  EXPECT_TRUE(h.findAccessibilityChild("other.root, 1s").has_value());
  h.click({canvas.frame().x + 100, canvas.frame().y + 20});
  EXPECT_EQ(r.selected, std::vector<std::uint64_t>{50});
}

TEST(TimelineCanvas, MarkerBadgeAndBatches) {
  CanvasRig r;
  auto root = span(1, 0, 100, "root");
  for (int i = 0; i < 1000; ++i) root.events.push_back(event(double(i) * 0.1, "zolva.stage.decode"));
  auto& h = r.show(trace({root}), std::nullopt, 1200);
  // 1,000 events over 568 points: 2-point buckets leave about 284, more than one batch.
  ui::test::Found badge = h.findLabel("Timeline marker status");
  ASSERT_TRUE(badge.exists());
  const std::string first = *badge.accessibilityValue();
  EXPECT_NE(first.find("Markers 256/"), std::string::npos) << first;
  EXPECT_NE(first.find("rendering"), std::string::npos) << first;
  h.advance(std::chrono::milliseconds(9));
  h.settle();
  const std::string done = *h.findLabel("Timeline marker status").accessibilityValue();
  EXPECT_EQ(done.find("rendering"), std::string::npos) << done;
  EXPECT_NE(done.find("aggregation=coalesced"), std::string::npos) << done;

  // A zoom step during rendering starts a new generation; nothing of the old list is appended.
  r.zoom = 1.25;
  h.host().setRoot(r.w.wrap(r.view()));
  h.settle();
  EXPECT_NE(h.findLabel("Timeline marker status").accessibilityValue()->find("Markers 256/"), std::string::npos);

  CanvasRig quiet;
  auto& q = quiet.show(trace({span(1, 0, 1, "root")}));
  EXPECT_FALSE(q.findLabel("Timeline marker status").exists());
}

// Labels laid over a canvas of 41 lanes, each beside its lane, wide and opaque red so that
// whatever lies over them shows.
ui::View redLaneLabels(std::size_t lanes) {
  return ui::LazyVStack(ui::HAlign::leading, 6, 26, lanes, nullptr,
                        [](std::size_t i) {
                          return ui::View(ui::Text("lane " + std::to_string(i))
                              .frame(300, 26, ui::Alignment::leading())
                              .background(ui::Color::rgb(1, 0, 0)));
                        })
      .padding(ui::EdgeInsets{16, 16, 0, 0});
}

TEST(TimelineCanvas, LaneLabelsFollowTheirLanesUpAndDownAndTheBadgeLiesOverThem) {
  CanvasRig r;
  auto root = span(1, 0, 2, "root");
  for (int i = 0; i < 1000; ++i) root.events.push_back(event(double(i) * 0.002, "zolva.stage.decode"));
  std::vector<TelemetrySpan> spans{root};
  for (std::uint64_t i = 0; i < 40; ++i) spans.push_back(span(2 + i, 0.5, 1.5, "parallel " + std::to_string(i), 1));
  const Trace t = trace(spans);
  r.laneLabels = [](TraceTimelineCanvasView::LaneLabelEnds) { return redLaneLabels(41); };
  auto& h = r.show(t);

  // The label of lane k (the root's is lane 0, "parallel k" lies in lane k + 1) has its middle
  // where the lane's bar has.
  auto expectBesideItsBar = [&](std::size_t k) {
    SCOPED_TRACE("parallel " + std::to_string(k));
    const auto bar = h.findAccessibilityChild("parallel " + std::to_string(k) + ", 1s");
    ASSERT_TRUE(bar.has_value());
    // In the window's coordinates, as accessibility reads it.
    const ui::Rect b = bar->first.accessibilityChild(bar->second)->frame;
    const ui::test::Found label = h.findText("lane " + std::to_string(k + 1));
    ASSERT_TRUE(label.exists());
    EXPECT_NEAR(label.frame().midY(), b.midY(), 1.0);
  };
  expectBesideItsBar(2);
  ASSERT_TRUE(h.findText("lane 0").exists());
  const double labelX = h.findText("lane 0").frame().x;

  // Down and sideways: the labels move up with their lanes and stay at the leading edge; the
  // first lanes' labels are gone with their lanes.
  h.scroll({200, 150}, 150, 400);
  h.settle();
  ASSERT_LT(h.findLabel("Trace timeline").frame().y, -300.0);
  expectBesideItsBar(15);
  EXPECT_DOUBLE_EQ(h.findText("lane 15").frame().x, labelX);
  EXPECT_FALSE(h.findText("lane 0").exists());
  EXPECT_FALSE(h.findText("lane 3").exists());

  // The badge at the bottom reaches over the labels' column and is drawn over it, on a backing
  // that hides them.
  const ui::test::Found badge = h.findLabel("Timeline marker status");
  ASSERT_TRUE(badge.exists());
  const ui::Rect box = badge.frame().insetBy(10, 10);  // inside the margin around the badge
  std::optional<ui::Rect> shared;
  for (std::size_t i = 0; i < 41 && !shared; ++i) {
    const ui::test::Found l = h.findText("lane " + std::to_string(i));
    if (!l.exists()) continue;
    // The label's red row, around its text.
    const ui::Rect row(l.frame().x, l.frame().midY() - 13, 300, 26);
    if (row.intersects(box)) shared = row.intersected(box);
  }
  ASSERT_TRUE(shared.has_value()) << "no label lies under the badge";
  const QImage img = h.render(1);
  const QColor c = img.pixelColor(int(shared->midX()), int(shared->midY()));
  EXPECT_FALSE(c.red() > 200 && c.green() < 80 && c.blue() < 80) << c.name().toStdString();
}

}  // namespace
