#include "Skorvel/Pages/TraceWorkspace/TraceTimelineCanvasView.h"

#include <chrono>
#include <unordered_map>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/ListKeys.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/ScrollReveal.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Components/SpanRunClockView.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
using zolva::tracekit::TelemetrySpan;

namespace {

void rebuild(TraceTimelineCanvasView::Built& b, const TraceTimelineCanvasView& v, double width, double zoom,
             platform::foundation::Date now) {
  const bool sameModel = b.viewModel == v.viewModel.get() && b.connectors;
  b.viewModel = v.viewModel.get();
  b.keepAlive = v.viewModel;
  b.containerWidth = width;
  b.zoom = zoom;
  b.limit = v.maxEventMarkers;
  b.laneLabelsReach = v.laneLabelsReach;
  ++b.rebuilds;
  if (!v.viewModel || v.viewModel->lanes().empty()) {
    b.layout = TimelineLayout();
    b.laneLabelEnds = std::make_shared<const std::vector<double>>();
    b.connectors.reset();
    b.markerSources.reset();
    b.markers.reset();
    return;
  }
  // A zoom or width step of the same trace keeps what depends on neither.
  b.layout = TimelineLayout::build(*v.viewModel, width, zoom, v.metrics, sameModel ? &b.layout : nullptr, now);
  b.axisLength = b.layout.axisLength();
  auto ends = std::make_shared<std::vector<double>>(b.layout.laneCount(), v.laneLabelsReach);
  for (std::size_t lane = 0; lane < ends->size(); ++lane) {
    const std::size_t first = b.layout.laneBegin(lane);
    if (first >= b.layout.laneBegin(lane + 1)) continue;
    const TimelineRect& bar = b.layout.layouts()[first].rect;
    // The label's backdrop keeps inside the bar.
    if (bar.x < v.laneLabelsReach) (*ends)[lane] = std::max(v.laneLabelsReach, std::min(bar.x + bar.width, width) - 4);
  }
  b.laneLabelEnds = std::move(ends);
  if (!sameModel) {
    b.connectors = std::make_shared<const TimelineConnectorIndex>(TimelineConnectorIndex::build(b.layout));
    b.markerSources = std::make_shared<const TimelineMarkerSources>(TimelineMarkerSources::of(b.layout, v.viewModel->trace()));
  }
  auto markers = buildTimelineEventMarkers(b.layout, v.viewModel->trace(), b.layout.width(), b.layout.usableWidth(), b.markerSources.get());
  b.markers.start(compactedMarkers(std::move(markers), v.maxEventMarkers, v.metrics.markerCoalesceBucketWidth, b.layout.hasUniqueSpanIds()));
}

// Draws what shows in the painter's clip, bars and then the markers rendered so far: all of
// `visibleRect()` for the kept picture, one hovered bar's surroundings for a live part.
void drawBarsAndMarkers(ui::GraphicsContext& g, TraceTimelineCanvasView::Built& b, std::optional<std::uint64_t> hovered,
                        std::optional<std::uint64_t> selected) {
  if (!b.connectors) return;
  drawTimelineBars(g, {b.layout, *b.connectors, *b.drawing, hovered, selected, b.laneLabelsReach});
  drawTimelineMarkers(g, b.markers.markers(), b.markers.renderedCount(), *b.drawing);
}

platform::concurrency::Task<void> renderMarkerBatches(std::weak_ptr<TraceTimelineCanvasView::Built> built, std::uint64_t generation,
                                                      ui::StateHandle<TraceTimelineCanvasView::State> st) {
  if (auto b = built.lock(); !b || !b->markers.state().isRendering || b->markers.generation() != generation) co_return;
  for (;;) {
    co_await platform::concurrency::sleepFor(std::chrono::milliseconds(8));
    auto b = built.lock();
    if (!b) co_return;
    const bool more = b->markers.appendBatch(generation);
    st.update([](TraceTimelineCanvasView::State&) {});
    if (!more) co_return;
  }
}

ui::View markerBadge(const TimelineMarkerRenderState& r) {
  if (r.sourceCount < 1) return ui::EmptyView();
  const std::string text = r.statusText();
  // A narrow canvas breaks the counts over lines rather than cutting them.
  return ui::Text(text)
      .font(TraceViewerTokens::Font::monoSmall)
      .foreground(C::textTertiary)
      .fixedSize(false, true)
      .padding(8, 4)
      .background(ui::RoundedRectangle(6).fill(C::surfaceRaised))
      // On the window's colour, so neither lane labels nor bars under it show through.
      .background(ui::RoundedRectangle(6).fill(C::windowBackground))
      .overlay(ui::RoundedRectangle(6).strokeBorder(C::border, 1))
      .accessibilityLabel("Timeline marker status")
      .accessibilityValue(text)
      .padding(10)
      .laysOverOnPurpose();  // in the canvas's corner, on its own backdrop
}

// Bars and markers share one kept picture, which changes with the layout, the selection and
// each batch of markers; hover is drawn live over it. One picture rather than one each: a
// scroll moves, clears and copies the pixels of a picture once, and the markers' picture would
// be as large as the bars' though mostly clear.
struct PictureKey {
  const TraceTimelineCanvasView::Built* built;
  std::uint64_t rebuild;
  std::optional<std::uint64_t> selected;
  std::size_t markers;
  bool operator==(const PictureKey&) const = default;
};

// The hovered bar grown by what its selection outline reaches beyond it.
std::vector<ui::Rect> hoverParts(const TraceTimelineCanvasView::Built& b, std::optional<std::uint64_t> hovered) {
  if (!hovered) return {};
  const auto i = b.layout.layoutOf(*hovered);
  if (!i) return {};
  const TimelineRect& r = b.layout.layouts()[*i].rect;
  return {ui::Rect(r.x - 3, r.y - 3, r.width + 6, r.height + 6)};
}

}  // namespace

ui::View TraceTimelineCanvasView::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  auto built = s.built;
  const double zoom = zoomScale ? zoomScale() : 1.0;
  const auto hovered = s.hoveredSpanId;
  const ui::CanvasRepaint repaint = s.repaint;
  const ui::ScrollProxy scroll = this->scroll ? *this->scroll : s.scroll;
  if (counters) ++counters->bodies;
  const std::optional<std::uint64_t> selected = selectedSpanId ? std::optional(selectedSpanId->id) : std::nullopt;
  const TraceTimelineCanvasView self = *this;
  const std::uint64_t revealRequest = s.revealRequest;
  const ui::Rect revealedBar = s.revealedBar;

  // A live run's axis reaches the clock: the bars are laid out again as it moves on, once a step of
  // the axis (TraceAxis) while the run shows; an ended or silent run's stand still.
  const std::optional<SpanRun> run = self.viewModel ? self.viewModel->axis().run : std::nullopt;
  auto laidOut = [=](platform::foundation::Date now) { return ui::GeometryReader([=](ui::Size size) -> ui::View {
    Built& b = *built;
    const double axisLength =
        self.viewModel && run ? std::max(self.viewModel->axis().lengthAt(now), 0.001) : b.axisLength;
    if (b.viewModel != self.viewModel.get() || b.containerWidth != size.width || b.zoom != zoom || b.limit != self.maxEventMarkers ||
        b.laneLabelsReach != self.laneLabelsReach || b.axisLength != axisLength)
      rebuild(b, self, size.width, zoom, now);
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
                if (auto i = bl->layout.hitTest(p->x, p->y)) id = bl->layout.layouts()[*i].spanId;
              if (*hovered == id) return;
              *hovered = id;
              repaint.request();
            })
            .onTapGesture(1, [weak, onSelect = self.onSelectSpan](ui::Point p) {
              auto bl = weak.lock();
              if (!bl || !onSelect) return;
              if (auto i = bl->layout.hitTest(p.x, p.y)) onSelect(*bl->layout.layouts()[*i].span);
            })
            .onKeyPress([zoomTo, binding = self.zoomScale, weak, selected, onSelect = self.onSelectSpan, st](const ui::KeyPress& k) {
              // The arrows, Home and End step through the bars, lane by lane, and bring the one
              // they select into view.
              if (auto bl = weak.lock(); bl && onSelect) {
                const auto& bars = bl->layout.layouts();
                std::optional<std::size_t> at;
                for (std::size_t i = 0; selected && i < bars.size() && !at; ++i)
                  if (bars[i].spanId == *selected) at = i;
                if (const auto row = ui::listRowForKey(k, at, bars.size())) {
                  const TimelineRect& r = bars[*row].rect;
                  st.update([&](State& x) {
                    ++x.revealRequest;
                    x.revealedBar = ui::Rect(r.x - 8, r.y - 8, r.width + 16, r.height + 16);
                  });
                  onSelect(*bars[*row].span);
                  return ui::KeyResult::handled;
                }
              }
              if (k.phase == ui::KeyPhase::up || !ui::has(k.modifiers, ui::EventModifiers::command)) return ui::KeyResult::ignored;
              const double z = binding ? binding() : 1.0;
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

    ui::View picture = ui::CachedCanvas({
        .key = ui::AnyValue(PictureKey{built.get(), b.rebuilds, selected, b.markers.renderedCount()}),
        .draw = [built, selected, counters = self.counters](ui::GraphicsContext& g, ui::Size) {
          if (counters) ++counters->pictures;
          drawBarsAndMarkers(g, *built, std::nullopt, selected);
        },
        .liveParts = [built, hovered] { return hoverParts(*built, *hovered); },
        .drawLive = [built, hovered, selected](ui::GraphicsContext& g, ui::Size) { drawBarsAndMarkers(g, *built, *hovered, selected); },
        .repaint = repaint,
    });
    ui::View canvas = ui::ZStack({picture.accessibilityHidden(), hitLayer})
                          .frame(w, h)
                          .onMagnify([zoomTo, binding = self.zoomScale](double m) {
                            const double z = binding ? binding() : 1.0;
                            const double next = timelineZoomMagnified(z, m);
                            if (next != z) zoomTo(next);
                          })
                          .accessibilityLabel("Trace timeline")
                          .accessibilityHint(accessibilityHint)
                          .accessibilityChildren(children);
    // Keyed by the generation, so a rebuild cancels the batches of the layout before it.
    canvas = canvas.task(ui::AnyValue(b.markers.generation()),
                         [weak, g = b.markers.generation(), st] { return renderMarkerBatches(weak, g, st); });
    ui::View shown = ui::ScrollView(ui::scrollRevealing(canvas, scroll, revealedBar, revealRequest), ui::ScrollAxes::both, true, scroll);
    if (self.laneLabels)
      shown = shown.overlay(ui::ScrollFollowing(self.laneLabels(b.laneLabelEnds), scroll, ui::ScrollAxes::vertical).allowsHitTesting(false),
                            ui::Alignment::topLeading());
    // The badge keeps to the bottom-trailing corner of what shows, so it neither scrolls away
    // nor sits on the bars of a short trace, and lies over the lane labels.
    return shown.overlay(markerBadge(b.markers.state()).allowsHitTesting(false), ui::Alignment::bottomTrailing());
  }); };
  const platform::foundation::Date now = SpanRunClock::now();
  if (!run) return laidOut(now);
  return readingRunEvery(*run, self.viewModel->axis().readingInterval(now), laidOut);
}

}  // namespace skorvel
