/*
 * Turns a trace and its lanes into positioned bars, the bars into a list of paint operations, and
 * those into a UI view. setViewModel has to run first: it fills the layouts and the cached size
 * that drawing, picking and accessibility read, so they agree on where each bar lies. A tap
 * reaches mouseDown through a transparent layer over the bar; mouseDown stores the selected span
 * id and calls the view's callback, which the controller forwards to its own.
 */
#include "Skorvel/Services/Inspector/TraceTimeline.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Services/Inspector/TraceUI.h"

namespace skorvel {

namespace {

namespace ui = platform::ui;
using zolva::tracekit::TelemetrySpan;

// The spans that set the trace's end: from the root that ends last, the child that ends last.
std::unordered_set<std::uint64_t> criticalPath(const zolva::tracekit::Trace& trace) {
  std::unordered_map<std::uint64_t, std::vector<const TelemetrySpan*>> children;
  for (const TelemetrySpan& span : trace.orderedSpans()) {
    if (span.parentSpanId) children[span.parentSpanId->id].push_back(&span);
  }
  auto latest = [](const std::vector<const TelemetrySpan*>& spans) -> const TelemetrySpan* {
    const TelemetrySpan* best = nullptr;
    for (const TelemetrySpan* s : spans) {
      // Strictly later, so among equal end times the first span in the trace's order wins. An
      // empty list gives null, which ends the walk below.
      if (!best || s->endTime > best->endTime) best = s;
    }
    return best;
  };
  std::vector<const TelemetrySpan*> roots;
  for (const TelemetrySpan& span : trace.rootSpans()) roots.push_back(&span);
  std::unordered_set<std::uint64_t> path;
  // Inserting an id that is already on the path fails and stops the loop, so parent links that
  // form a cycle cannot hang it. With a root ending at 10 and children ending at 7 and 9, the path
  // takes the root, then the child ending at 9, then goes on among that child's children.
  for (const TelemetrySpan* current = latest(roots); current && path.insert(current->spanId.id).second;) {
    const auto it = children.find(current->spanId.id);
    current = it == children.end() ? nullptr : latest(it->second);
  }
  return path;
}

}  // namespace

void TraceTimelineView::setViewModel(std::optional<TimelineLanes> lanes, double width) {
  viewModel = std::move(lanes);
  // Cleared before the early return, so removing the lanes also removes every bar that could be
  // hit. The selected span id is kept: if the span appears in the new lanes, it is outlined again.
  layouts.clear();
  if (!viewModel) {
    cachedExpectedSize = {0, 0};
    return;
  }
  const auto& trace = viewModel->trace;
  const double start = trace.startTime();
  const double duration = trace.duration() > 0 ? trace.duration() : 0;
  // At least 1 point, because a width below the 32 points of side padding would otherwise make the
  // bar positions negative.
  const double usable = std::max(width - leftPadding - rightPadding, 1.0);
  const auto critical = criticalPath(trace);
  for (std::size_t lane = 0; lane < viewModel->lanes.size(); ++lane) {
    const double y = topPadding + static_cast<double>(lane) * (rowHeight + rowSpacing);
    for (const TelemetrySpan& span : viewModel->lanes[lane]) {
      double x0 = 0, x1 = usable;
      // Without a positive duration there is nothing to divide by, and each bar keeps the full
      // usable width.
      if (duration > 0) {
        // The clamp keeps spans that reach outside the trace's time range within the lane. For a
        // width of 232 the usable part is 200: in a trace that starts at 10 and lasts 4, a span
        // from 11 to 13 gets x0 = 50 and x1 = 150, so its bar starts at x = 66 and is 100 wide.
        x0 = std::clamp((span.startTime - start) / duration, 0.0, 1.0) * usable;
        x1 = std::clamp((span.endTime - start) / duration, 0.0, 1.0) * usable;
      }
      // A span with no length still gets a 2-point bar, so it can be seen and picked.
      const double w = std::max(x1 - x0, 2.0);
      layouts.push_back({span, ui::Rect(leftPadding + x0, y, w, rowHeight), span.status.isError(),
                         critical.contains(span.spanId.id)});
    }
  }
  // Every lane counts the gap after it, including the last. Two lanes give 32 + 56 = 88, which
  // leaves 24 points below the last bar.
  const double height = topPadding * 2 + static_cast<double>(viewModel->lanes.size()) * (rowHeight + rowSpacing);
  cachedExpectedSize = {width, height};
}

std::optional<std::string> TraceTimelineView::label(const SpanLayout& layout) {
  if (layout.rect.width <= 52) return std::nullopt;
  const std::string& name = layout.span.name;
  // Counted in graphemes rather than bytes, so the cut never splits a visible character. A name of
  // 26 stays whole; one of 27 becomes 25 and the ellipsis.
  if (platform::foundation::graphemeCount(name) > 26) {
    return std::string(platform::foundation::prefixGraphemes(name, 25)) + "\u2026";
  }
  return name;
}

ui::Color TraceTimelineView::barColor(const SpanLayout& layout) {
  // Failure is tested first, so a failed span on the critical path is red, not orange.
  if (layout.isError) return TraceUI::systemRedColor;
  if (layout.isCritical) return TraceUI::systemOrangeColor;
  return TraceUI::systemBlueColor;
}

std::vector<TraceTimelineView::PaintOp> TraceTimelineView::draw(ui::Rect dirtyRect) const {
  std::vector<PaintOp> ops;
  ops.push_back(FillRoundedRect{dirtyRect, 0, TraceUI::timelineCanvasColor});
  // Lanes that hold no spans show the placeholder too, not empty bands.
  if (!viewModel || layouts.empty()) {
    ops.push_back(DrawText{std::string(placeholder),
                           ui::Rect(dirtyRect.x + dirtyRect.width / 2, dirtyRect.y + dirtyRect.height / 2, 0, 0),
                           ui::Font::system(12, ui::FontWeight::medium), TraceUI::secondaryLabelColor});
    return ops;
  }
  // Bands and bars use the laid-out geometry, not dirtyRect, so a partial repaint puts them in the
  // same places.
  const double w = cachedExpectedSize.width;
  for (std::size_t i = 0; i < viewModel->lanes.size(); ++i) {
    // The band reaches 2 points above and below its bars, which leaves 4 of the 8 points between
    // rows as a visible gap.
    ops.push_back(FillRoundedRect{ui::Rect(leftPadding, static_cast<double>(i) * (rowHeight + rowSpacing) + topPadding - 2,
                                           w - leftPadding - rightPadding, rowHeight + 4),
                                  6, TraceUI::timelineLaneColor});
  }
  for (const SpanLayout& layout : layouts) {
    ops.push_back(FillRoundedRect{layout.rect, 5, barColor(layout).opacity(0.88)});
    ops.push_back(StrokeRoundedRect{layout.rect, 5, TraceUI::timelineStrokeColor, 1});
    // Pushed after the bar's own fill and border, so the ring, 1 point outside the bar, is painted
    // over them.
    if (selectedSpanId && *selectedSpanId == layout.span.spanId) {
      const ui::Rect r = layout.rect;
      ops.push_back(StrokeRoundedRect{ui::Rect(r.x - 1, r.y - 1, r.width + 2, r.height + 2), 4, TraceUI::accentColor, 2});
    }
    if (auto text = label(layout)) {
      const ui::Rect r = layout.rect;
      ops.push_back(DrawText{*text, ui::Rect(r.x + 4, r.y + 2, r.width - 8, r.height - 4),
                             ui::Font::system(10, ui::FontWeight::semibold), ui::Color::white(1, 0.95)});
    }
  }
  return ops;
}

const TraceTimelineView::SpanLayout* TraceTimelineView::hitTest(ui::Point point) const {
  for (const SpanLayout& layout : layouts) {
    if (layout.rect.contains(point)) return &layout;
  }
  return nullptr;
}

bool TraceTimelineView::mouseDown(ui::Point point) {
  const SpanLayout* hit = hitTest(point);
  if (!hit) return false;
  selectedSpanId = hit->span.spanId;
  // Copied before the call, because the handler may set a new view model; that clears the layouts
  // and would leave hit dangling. The selection is stored first, so the handler already sees the
  // new one.
  const TelemetrySpan span = hit->span;
  if (onSelectSpan) onSelectSpan(span);
  return true;
}

std::vector<TraceTimelineView::AccessibilityElement> TraceTimelineView::accessibilityChildren() const {
  std::vector<AccessibilityElement> out;
  out.reserve(layouts.size());
  for (const SpanLayout& layout : layouts) out.push_back({layout.span.name, "cell", layout.rect});
  return out;
}

ui::View TraceTimelineView::view() {
  const ui::Size size = cachedExpectedSize;
  ui::Views layers;
  // With no model the cached size is 0 by 0, so the canvas falls back to 1 by 1 and the
  // placeholder is centred at 0.5, 0.5.
  for (const PaintOp& op : draw(ui::Rect(0, 0, std::max(size.width, 1.0), std::max(size.height, 1.0)))) {
    if (const auto* fill = std::get_if<FillRoundedRect>(&op)) {
      layers.push_back(ui::RoundedRectangle(fill->cornerRadius)
                           .fill(fill->color)
                           .frame(fill->rect.width, fill->rect.height)
                           .position(fill->rect.midX(), fill->rect.midY()));
    } else if (const auto* stroke = std::get_if<StrokeRoundedRect>(&op)) {
      layers.push_back(ui::RoundedRectangle(stroke->cornerRadius)
                           .stroke(stroke->color, stroke->lineWidth)
                           .frame(stroke->rect.width, stroke->rect.height)
                           .position(stroke->rect.midX(), stroke->rect.midY()));
    } else if (const auto* text = std::get_if<DrawText>(&op)) {
      ui::View t = ui::Text(text->text).font(text->font).foreground(text->color).lineLimit(1);
      // The placeholder's box has no width, so its text stays unframed and centred on its point;
      // labels get a box that aligns them to the leading edge.
      if (text->rect.width > 0) t = t.frame(text->rect.width, text->rect.height, ui::Alignment::leading());
      layers.push_back(t.position(text->rect.midX(), text->rect.midY()));
    }
  }
  for (const SpanLayout& layout : layouts) {
    // The gesture keeps the id rather than a pointer into the layouts, which setViewModel
    // rebuilds. An id that is no longer laid out does nothing. The closure also holds this, so the
    // timeline view must outlive the UI view made here.
    const zolva::tracekit::TelemetrySpanId id = layout.span.spanId;
    layers.push_back(ui::Color_(ui::Color::clear())
                         .frame(layout.rect.width, layout.rect.height)
                         .position(layout.rect.midX(), layout.rect.midY())
                         .accessibilityLabel(layout.span.name)
                         .onTapGesture([this, id] {
                           for (const SpanLayout& l : layouts) {
                             if (l.span.spanId == id) {
                               mouseDown({l.rect.midX(), l.rect.midY()});
                               break;
                             }
                           }
                         }));
  }
  return ui::ZStack(ui::Alignment::topLeading(), std::move(layers))
      .frame(std::max(size.width, 1.0), std::max(size.height, 1.0), ui::Alignment::topLeading());
}

TraceTimelineViewController::TraceTimelineViewController() {
  timelineView.onSelectSpan = [this](const TelemetrySpan& span) {
    // Read at the time of the call, so the host may set or replace its callback after
    // construction.
    if (onSelectSpan) onSelectSpan(span);
  };
}

ui::View TraceTimelineViewController::view() {
  return ui::VStack(ui::HAlign::leading, 10,
                    {ui::Text(std::string(headerTitle)).font(TraceUI::sectionHeaderFont()).foreground(TraceUI::sectionHeaderColor),
                     ui::ScrollView(timelineView.view(), ui::ScrollAxes::both)
                         .background(TraceUI::surfaceBackgroundColor)
                         .clipShape(ui::RoundedRectangle(TraceUI::surfaceCornerRadius))})
      .padding(14);
}

}  // namespace skorvel
