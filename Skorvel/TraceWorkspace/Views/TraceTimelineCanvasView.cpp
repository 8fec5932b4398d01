/*
 * Lays out a trace as a zoomable timeline and draws it as two kept pictures, bars and markers,
 * under a clear layer that takes hover, taps and keys. body calls rebuild when the model, width,
 * zoom or marker limit changes, and the result lives in a shared Built that drawing, hit testing,
 * accessibility and the marker task all read. Markers come in batches through renderMarkerBatches,
 * which change the markers' key and leave the bars' alone. Hover is in neither key and is painted
 * live. Input callbacks and the marker task hold Built weakly and look it up at each use.
 */
#include "Skorvel/TraceWorkspace/Views/TraceTimelineCanvasView.h"

#include <chrono>
#include <unordered_map>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/TraceViewer/Views/TraceViewerDetailPanel.h"
#include "Skorvel/TraceViewer/Views/TraceViewerDividers.h"
#include "Skorvel/TraceViewer/Views/TraceViewerTokens.h"
#include "Skorvel/TraceViewer/Views/TraceViewerTracesPanel.h"
#include "Skorvel/TraceViewer/Views/TraceViewerView.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
using zolva::tracekit::TelemetrySpan;

namespace {

// An error outranks a critical bar. Other bars take their colour from the span's name, so spans of
// one name look alike. The palette index must be 0 to 3, as it isn't checked here.
ui::Color barColor(const SpanLayout& l) {
  if (l.isError) return C::danger;
  if (l.isCritical) return C::warning.opacity(0.7);
  static const ui::Color palette[4] = {C::accentBar, C::accent, C::success, C::textSecondary};
  return palette[timelineBarPaletteIndex(l.span->name)];
}

// The switch has no default, so a compiler can warn when a new kind is left out; the return after
// it covers values outside the enum.
ui::Color markerColor(TimelineEventMarkerKind k) {
  using K = TimelineEventMarkerKind;
  switch (k) {
    case K::promptEval: return C::accent;
    case K::decode: return C::accentBar;
    case K::tokenLifecycle: return C::success;
    case K::stall: return C::danger;
    case K::recommendation:
    case K::anomaly: return C::warning;
    case K::hardware: return C::textSecondary;
    case K::unknown: return C::textTertiary;
  }
  return C::textTertiary;
}

QPainterPath rounded(const TimelineRect& r, double radius) {
  return ui::RoundedRectangle(radius).path(ui::Rect(r.x, r.y, r.width, r.height));
}

// Stores the inputs along with the result, since body compares them to decide on the next rebuild;
// an input left out here would make it lay out again on each run.
void rebuild(TraceTimelineCanvasView::Built& b, const TraceTimelineCanvasView& v, double width, double zoom) {
  b.viewModel = v.viewModel.get();
  // Holding the model keeps its address from being reused by a new one, which the pointer
  // comparison in body would take for the same model.
  b.keepAlive = v.viewModel;
  b.containerWidth = width;
  b.zoom = zoom;
  b.limit = v.maxEventMarkers;
  // Counted before the early return, so a trace without lanes also gives both canvases a new key
  // and the old pictures go.
  ++b.rebuilds;
  if (!v.viewModel || v.viewModel->lanes().empty()) {
    b.layout = TimelineLayout();
    b.parents.clear();
    b.markers.reset();
    return;
  }
  b.layout = TimelineLayout::build(*v.viewModel, width, zoom, v.metrics);
  // Each entry is the parent's index in layouts(). It stays -1 for a span without a parent, or
  // whose parent has no bar, and drawConnectors skips those.
  b.parents.assign(b.layout.layouts().size(), -1);
  for (std::size_t i = 0; i < b.parents.size(); ++i)
    if (const auto& parentId = b.layout.layouts()[i].span->parentSpanId)
      if (const auto p = b.layout.layoutOf(parentId->id)) b.parents[i] = std::ptrdiff_t(*p);
  // Markers take their positions from the layout, so they come after it. They are compacted to the
  // limit before start receives them for showing in batches.
  auto markers = buildTimelineEventMarkers(b.layout, v.viewModel->trace(), b.layout.width(), b.layout.usableWidth());
  b.markers.start(compactedMarkers(std::move(markers), v.maxEventMarkers, v.metrics.markerCoalesceBucketWidth));
}

// What one elbow leaves inside `clip`: nothing, a stretch that crosses it whole, or one that
// ends inside it.
enum class Crossing { misses, crosses, endsInside };

// With a clip from 20 to 40, a line from 10 to 15 misses, 10 to 50 crosses and 10 to 30 ends
// inside. Only the far end is tested: a line that starts inside and leaves counts as crossing,
// which is enough because elbows under one key share their parent and so their start.
Crossing crossing(double from, double to, double lo, double hi) {
  const double a = std::min(from, to), b = std::max(from, to);
  if (b < lo || a > hi) return Crossing::misses;
  return to >= lo && to <= hi ? Crossing::endsInside : Crossing::crosses;
}

// Elbows with equal keys leave the same stretch in the clip: they start at the same parent, run
// the same way and, where the horizontal part shows, lie at the same height.
struct ElbowKey {
  std::size_t parent;
  double y;
  bool right, downwards;
  Crossing down, across;
  bool operator==(const ElbowKey&) const = default;
};
struct ElbowKeyHash {
  std::size_t operator()(const ElbowKey& k) const noexcept {
    return std::hash<std::size_t>()(k.parent) ^ (std::hash<double>()(k.y) << 1) ^ (std::size_t(k.right) << 2) ^ (std::size_t(k.downwards) << 7) ^
           (std::size_t(k.down) << 3) ^ (std::size_t(k.across) << 5);
  }
};

// The dashed elbow from each shown child's parent, clipped to `clip`. The elbows of one parent
// and lane coincide, dashes in step; inside a small clip (a hovered bar) thousands of them may
// leave the very same stretch, and blending one translucent stroke 256 times over brings every
// 8-bit pixel to where further strokes no longer change it, so no more than that many are drawn.
void drawConnectors(ui::GraphicsContext& g, const TimelineLayout& l, const std::vector<std::ptrdiff_t>& parents, const TimelineRect& shown,
                    const TimelineRect& clip) {
  const ui::StrokeStyle connectorDash{.lineWidth = 0.5, .miterLimit = 10, .dash = {3, 2}};
  std::unordered_map<ElbowKey, int, ElbowKeyHash> same;
  const auto [lane0, lane1] = l.lanesIn(shown.y, shown.maxY());
  for (std::size_t lane = lane0; lane < lane1; ++lane) {
    const auto [from, to] = l.barsIn(lane, shown.x, shown.maxX());
    for (std::size_t i = from; i < to; ++i) {
      if (parents[i] < 0) continue;
      const SpanLayout& child = l.layouts()[i];
      const std::size_t parent = std::size_t(parents[i]);
      const TimelineRect& p = l.layouts()[parent].rect;
      // The elbow drops from the middle of the parent's lower edge to the child's middle height,
      // then runs across to the child's left edge.
      const double px = p.midX(), py = p.maxY(), cy = child.rect.midY(), cx = child.rect.x;
      // Grown by the line's reach, so a stretch that only grazes the clip counts as meeting it.
      const double x0 = clip.x - 1, x1 = clip.maxX() + 1, y0 = clip.y - 1, y1 = clip.maxY() + 1;
      // The vertical part can show only if its x lies in the grown clip, so its y range is tested
      // only then; the horizontal part is tested the other way round.
      const Crossing down = px < x0 || px > x1 ? Crossing::misses : crossing(py, cy, y0, y1);
      const Crossing across = cy < y0 || cy > y1 ? Crossing::misses : crossing(px, cx, x0, x1);
      if (down == Crossing::misses && across == Crossing::misses) continue;
      // A stretch that ends inside may differ from its neighbours by where it ends, so it is drawn
      // without counting; only stretches that pass right through are capped.
      if (down != Crossing::endsInside && across != Crossing::endsInside) {
        // When the horizontal part misses the clip, the child's height makes no visible
        // difference, so y is set to 0.0 and such children share one count.
        const ElbowKey key{parent, across == Crossing::misses ? 0.0 : cy, cx >= px, cy >= py, down, across};
        if (++same[key] > 256) continue;
      }
      QPainterPath path;
      path.moveTo(px, py);
      path.lineTo(px, cy);
      path.lineTo(cx, cy);
      g.stroke(path, C::borderStrong, connectorDash);
    }
  }
}

// Draws what shows in the painter's clip: all of `visibleRect()` for the kept picture, one
// hovered bar's surroundings for a live part. What is drawn depends on what shows (the lane
// lines' dashes, which children's elbows), never on the clip, so a part matches the picture.
void drawBars(ui::GraphicsContext& g, const TraceTimelineCanvasView::Built& b, std::optional<std::uint64_t> hovered,
              std::optional<std::uint64_t> selected) {
  const TimelineLayout& l = b.layout;
  const TimelineCanvasMetrics& m = l.metrics();
  const ui::Rect v = g.visibleRect();
  const TimelineRect shown{v.x, v.y, v.width, v.height};
  TimelineRect view = shown;
  if (g.painter().hasClipping()) {
    // Grown by what strokes and the selection outline reach beyond a bar.
    const QRectF c = g.painter().clipBoundingRect().adjusted(-3, -3, 3, 3);
    const double x0 = std::max(shown.x, c.left()), y0 = std::max(shown.y, c.top());
    // The overlap of the clip and what shows. If x shows from 0 to 800 and the grown clip runs
    // from 297 to 353, view starts at 297 and is 56 wide; where the two don't meet, max keeps the
    // size at 0 instead of negative.
    view = {x0, y0, std::max(0.0, std::min(shown.maxX(), c.right()) - x0), std::max(0.0, std::min(shown.maxY(), c.bottom()) - y0)};
  }
  const auto [lane0, lane1] = l.lanesIn(view.y, view.maxY());
  const double laneWidth = g.size().width - m.leftPadding - m.rightPadding;

  // Lane backgrounds with their dashed middle line.
  const ui::StrokeStyle laneDash{.lineWidth = 0.5, .lineCap = ui::LineCap::butt, .lineJoin = ui::LineJoin::miter, .miterLimit = 10, .dash = {3, 4}};
  for (std::size_t i = lane0; i < lane1; ++i) {
    const TimelineRect r{m.leftPadding, m.rowTop(i) - 2, laneWidth, m.rowHeight + 4};
    if (!r.intersects(view)) continue;
    g.fill(rounded(r, m.laneCornerRadius), i % 2 ? C::windowBackground : C::surfaceRaised.opacity(0.56));
    // Dashes are counted from the path's start, so that start comes from shown: taken from view, a
    // live part would begin its dashes elsewhere and not match the kept line.
    QPainterPath mid;
    mid.moveTo(std::max(r.x, shown.x - 4), r.midY());
    mid.lineTo(std::min(r.maxX(), shown.maxX() + 4), r.midY());
    g.stroke(mid, C::divider.opacity(0.62), laneDash);
  }

  // Connectors of the bars that show (whichever the clip lets through), then the bars.
  drawConnectors(g, l, b.parents, shown, view);
  const ui::Font labelFont = TraceViewerTokens::Font::monoSmall;
  for (std::size_t lane = lane0; lane < lane1; ++lane) {
    const auto [from, to] = l.barsIn(lane, view.x, view.maxX());
    for (std::size_t i = from; i < to; ++i) {
      const SpanLayout& bar = l.layouts()[i];
      if (!bar.rect.intersects(view)) continue;
      const QPainterPath shape = rounded(bar.rect, m.barCornerRadius);
      g.fill(shape, barColor(bar).opacity(0.88));
      g.stroke(shape, C::borderStrong, 1);
      const std::uint64_t id = bar.span->spanId.id;
      if (hovered == id && selected != id) g.fill(shape, C::accentSoft);
      if (selected == id) {
        // One pixel outside the bar with a stroke 2 wide, the outline reaches 2 pixels beyond it.
        // That is within the 3 pixels by which the clip above and hoverParts grow.
        const TimelineRect grown{bar.rect.x - 1, bar.rect.y - 1, bar.rect.width + 2, bar.rect.height + 2};
        g.stroke(rounded(grown, m.barCornerRadius - 1), C::textPrimary, 2);
      }
      if (bar.rect.width > m.labelMinimumWidth) {
        g.layer([&](ui::GraphicsContext& c) {
          // Set on the layer's own context, this clip cuts a long name 4 pixels before the bar's
          // right end.
          c.clip(ui::Rect(bar.rect.x + 4, bar.rect.y + 2, bar.rect.width - 8, bar.rect.height - 4));
          c.draw(timelineBarLabel(bar.span->name), ui::Point(bar.rect.x + 4, bar.rect.midY()), labelFont,
                 C::textPrimary.opacity(0.92), ui::UnitPoint(0, 0.5));
        });
      }
    }
  }
}

// Markers on top, culled like the bars.
void drawMarkers(ui::GraphicsContext& g, const TraceTimelineCanvasView::Built& b) {
  const ui::Rect v = g.visibleRect();
  const TimelineRect view{v.x, v.y, v.width, v.height};
  const ui::Font labelFont = TraceViewerTokens::Font::monoSmall;
  const TimelineEventMarker* markers = b.markers.markers();
  for (std::size_t i = 0; i < b.markers.renderedCount(); ++i) {
    const TimelineEventMarker& mk = markers[i];
    if (mk.x < view.x - 12 || mk.x > view.maxX() + 40 || mk.y < view.y - 12 || mk.y > view.maxY() + 12) continue;
    const ui::Color color = markerColor(mk.kind);
    if (mk.kind == TimelineEventMarkerKind::stall) {
      QPainterPath tri;
      tri.moveTo(mk.x, mk.y - 8);
      tri.lineTo(mk.x - 7, mk.y + 5);
      tri.lineTo(mk.x + 7, mk.y + 5);
      tri.closeSubpath();
      g.fill(tri, color);
    } else {
      QPainterPath dot;
      dot.addEllipse(QRectF(mk.x - 3.5, mk.y - 3.5, 7, 7));
      g.fill(dot, color);
    }
    if (drawsLabel(mk.kind)) g.draw(mk.label(), ui::Point(mk.x + 8, mk.y - 4), labelFont, C::textPrimary);
  }
}

// A coroutine's reference parameters can dangle after it suspends, so these are values. Built is
// locked anew in each round and let go before the next sleep, so a waiting task doesn't keep a
// closed timeline alive.
platform::concurrency::Task<void> renderMarkerBatches(std::weak_ptr<TraceTimelineCanvasView::Built> built, std::uint64_t generation,
                                                      ui::StateHandle<TraceTimelineCanvasView::State> st) {
  // Leaves at once when the batches are already done or a rebuild has begun another generation.
  // This lock ends with the if, ahead of the first sleep.
  if (auto b = built.lock(); !b || !b->markers.state().isRendering || b->markers.generation() != generation) co_return;
  for (;;) {
    co_await platform::concurrency::sleepFor(std::chrono::milliseconds(8));
    auto b = built.lock();
    if (!b) co_return;
    const bool more = b->markers.appendBatch(generation);
    // Changes no field of the state; it is there to bring on another body run, in which the
    // markers' key picks up the new count.
    st.update([](TraceTimelineCanvasView::State&) {});
    if (!more) co_return;
  }
}

ui::View markerBadge(const TimelineMarkerRenderState& r) {
  if (r.sourceCount < 1) return ui::EmptyView();
  const std::string text = r.statusText();
  return ui::Text(text)
      .font(TraceViewerTokens::Font::monoSmall)
      .foreground(C::textTertiary)
      .lineLimit(1)
      .padding(8, 4)
      .background(ui::RoundedRectangle(6).fill(C::surfaceRaised))
      .overlay(ui::RoundedRectangle(6).strokeBorder(C::border, 1))
      .accessibilityLabel("Timeline marker status")
      .accessibilityValue(text)
      .padding(10);
}

// The bars' picture changes with the layout and the selection, the markers' with the layout and
// each batch; hover is drawn live over the kept bars.
struct BarsKey {
  // The address tells one timeline from another, the rebuild count tells the layouts of one
  // timeline apart.
  const TraceTimelineCanvasView::Built* built;
  std::uint64_t rebuild;
  std::optional<std::uint64_t> selected;
  bool operator==(const BarsKey&) const = default;
};
struct MarkersKey {
  const TraceTimelineCanvasView::Built* built;
  std::uint64_t rebuild;
  std::size_t rendered;
  bool operator==(const MarkersKey&) const = default;
};

// The hovered bar grown by what its selection outline reaches beyond it.
std::vector<ui::Rect> hoverParts(const TraceTimelineCanvasView::Built& b, std::optional<std::uint64_t> hovered) {
  if (!hovered) return {};
  const auto i = b.layout.layoutOf(*hovered);
  if (!i) return {};
  const TimelineRect& r = b.layout.layouts()[*i].rect;
  // A bar at x 100 that is 50 wide gives a part from 97 to 153. An id without a bar in this layout
  // has already returned no part.
  return {ui::Rect(r.x - 3, r.y - 3, r.width + 6, r.height + 6)};
}

}  // namespace

ui::View TraceTimelineCanvasView::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  auto built = s.built;
  const double zoom = zoomScale ? zoomScale() : 1.0;
  const auto hovered = s.hoveredSpanId;
  const ui::CanvasRepaint repaint = s.repaint;
  if (counters) ++counters->bodies;
  const std::optional<std::uint64_t> selected = selectedSpanId ? std::optional(selectedSpanId->id) : std::nullopt;
  // The reader can call back after body has returned, so its closure works on a copy of the view
  // and not on this.
  const TraceTimelineCanvasView self = *this;

  return ui::GeometryReader([=](ui::Size size) -> ui::View {
    Built& b = *built;
    // The width is known only inside the reader, so the check sits here, ahead of everything below
    // that reads the layout.
    if (b.viewModel != self.viewModel.get() || b.containerWidth != size.width || b.zoom != zoom || b.limit != self.maxEventMarkers)
      rebuild(b, self, size.width, zoom);
    // At least 1 by 1, so an empty layout still gives the canvas a frame.
    const double w = std::max(1.0, b.layout.width()), h = std::max(1.0, b.layout.height());

    auto children = std::make_shared<ui::LazyAccessibilityChildren>();
    std::weak_ptr<Built> weak = built;
    children->count = [weak] {
      auto p = weak.lock();
      return p ? p->layout.layouts().size() : 0;
    };
    children->element = [weak](std::size_t i) {
      auto p = weak.lock();
      const SpanLayout& l = p->layout.layouts()[i];
      return ui::AccessibilityElementInfo{timelineAccessibilityLabel(l), ui::Rect(l.rect.x, l.rect.y, l.rect.width, l.rect.height),
                                          ui::AccessibilityRole::button, {"button"}};
    };
    children->activate = [weak, onSelect = self.onSelectSpan](std::size_t i) {
      auto p = weak.lock();
      if (p && onSelect && i < p->layout.layouts().size()) onSelect(*p->layout.layouts()[i].span);
    };

    auto zoomTo = [binding = self.zoomScale](double z) {
      if (binding) binding.set(z);
    };
    ui::View hitLayer =
        ui::Color_(ui::Color::clear())
            .onContinuousHover([weak, hovered, repaint](std::optional<ui::Point> p) {
              auto bl = weak.lock();
              std::optional<std::uint64_t> id;
              if (bl && p)
                if (auto i = bl->layout.hitTest(p->x, p->y)) id = bl->layout.layouts()[*i].span->spanId.id;
              // Moves within the same bar stop here and ask for no repaint.
              if (*hovered == id) return;
              *hovered = id;
              // The hovered id is written through a shared pointer and only a repaint is asked
              // for, so the bars' key stays the same and their picture is kept.
              repaint.request();
            })
            .onTapGesture(1, [weak, onSelect = self.onSelectSpan](ui::Point p) {
              auto bl = weak.lock();
              if (!bl || !onSelect) return;
              if (auto i = bl->layout.hitTest(p.x, p.y)) onSelect(*bl->layout.layouts()[*i].span);
            })
            .onKeyPress([zoomTo, binding = self.zoomScale](const ui::KeyPress& k) {
              // Key releases and keys without Command are reported as ignored; otherwise one press
              // could zoom twice.
              if (k.phase == ui::KeyPhase::up || !ui::has(k.modifiers, ui::EventModifiers::command)) return ui::KeyResult::ignored;
              const double z = binding ? binding() : 1.0;
              // Key and characters are both tested, since on many keyboards plus is typed as a
              // shifted "=".
              if (k.key == ui::KeyEquivalent('=') || k.key == ui::KeyEquivalent('+') || k.characters == "+" || k.characters == "=") {
                zoomTo(timelineZoomIn(z));
                return ui::KeyResult::handled;
              }
              if (k.key == ui::KeyEquivalent('-') || k.characters == "-") {
                zoomTo(timelineZoomOut(z));
                return ui::KeyResult::handled;
              }
              if (k.key == ui::KeyEquivalent('0') || k.characters == "0") {
                zoomTo(1.0);
                return ui::KeyResult::handled;
              }
              return ui::KeyResult::ignored;
            })
            .focusable();

    // The kept picture is drawn without hover. liveParts names the area around the hovered bar,
    // and drawLive draws the same bars there again with the tint, so moving the pointer doesn't
    // redraw the whole timeline.
    ui::View bars = ui::CachedCanvas({
        .key = ui::AnyValue(BarsKey{built.get(), b.rebuilds, selected}),
        .draw = [built, selected, counters = self.counters](ui::GraphicsContext& g, ui::Size) {
          if (counters) ++counters->pictures;
          drawBars(g, *built, std::nullopt, selected);
        },
        .liveParts = [built, hovered] { return hoverParts(*built, *hovered); },
        .drawLive = [built, hovered, selected](ui::GraphicsContext& g, ui::Size) { drawBars(g, *built, *hovered, selected); },
        .repaint = repaint,
    });
    ui::View markers = ui::CachedCanvas({
        .key = ui::AnyValue(MarkersKey{built.get(), b.rebuilds, b.markers.renderedCount()}),
        .draw = [built](ui::GraphicsContext& g, ui::Size) { drawMarkers(g, *built); },
    });
    ui::View canvas = ui::ZStack({ui::ZStack({bars, markers}).accessibilityHidden(), hitLayer})
                          .frame(w, h)
                          .onMagnify([zoomTo, binding = self.zoomScale](double m) {
                            const double z = binding ? binding() : 1.0;
                            const double next = timelineZoomMagnified(z, m);
                            // When the gesture leaves the zoom as it was, the binding isn't
                            // written and no new layout follows.
                            if (next != z) zoomTo(next);
                          })
                          .accessibilityLabel("Trace timeline")
                          .accessibilityHint(accessibilityHint)
                          .accessibilityChildren(children);
    // Keyed by the generation, so a rebuild cancels the batches of the layout before it.
    canvas = canvas.task(ui::AnyValue(b.markers.generation()),
                         [weak, g = b.markers.generation(), st] { return renderMarkerBatches(weak, g, st); });
    // The badge keeps to the bottom-trailing corner of what shows, so it neither scrolls away
    // nor sits on the bars of a short trace.
    return ui::ScrollView(canvas, ui::ScrollAxes::both, true)
        .overlay(markerBadge(b.markers.state()).allowsHitTesting(false), ui::Alignment::bottomTrailing());
  });
}

}  // namespace skorvel
