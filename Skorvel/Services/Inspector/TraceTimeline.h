#pragma once

// A trace's timeline drawn as one rounded band per lane and one coloured, labelled bar per span,
// with picking by pointer and one accessibility element per bar. The drawing is described as a
// list of paint operations, so placement, colours, labels and hit tests are tested without a display.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/View.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

/// What the timeline reads of the workspace's timeline model: the trace and its lanes.
struct TimelineLanes {
  zolva::tracekit::Trace trace;
  std::vector<std::vector<zolva::tracekit::TelemetrySpan>> lanes;
};

class TraceTimelineView {
public:
  struct SpanLayout {
    zolva::tracekit::TelemetrySpan span;
    platform::ui::Rect rect;
    bool isError = false;
    bool isCritical = false;
  };

  struct FillRoundedRect {
    platform::ui::Rect rect;
    double cornerRadius;
    platform::ui::Color color;
  };
  struct StrokeRoundedRect {
    platform::ui::Rect rect;
    double cornerRadius;
    platform::ui::Color color;
    double lineWidth;
  };
  struct DrawText {
    std::string text;
    platform::ui::Rect rect;  // text box for labels; the centre point for the placeholder
    platform::ui::Font font;
    platform::ui::Color color;
  };
  using PaintOp = std::variant<FillRoundedRect, StrokeRoundedRect, DrawText>;

  struct AccessibilityElement {
    std::string label;
    std::string role;  // "cell"
    platform::ui::Rect frame;
  };

  static constexpr double rowHeight = 20;
  static constexpr double rowSpacing = 8;
  static constexpr double topPadding = 16;
  static constexpr double leftPadding = 16;
  static constexpr double rightPadding = 16;
  static constexpr std::string_view placeholder = "Select a trace to inspect spans";
  static constexpr std::string_view accessibilityRole = "group";

  std::function<void(const zolva::tracekit::TelemetrySpan&)> onSelectSpan;
  std::optional<TimelineLanes> viewModel;
  std::vector<SpanLayout> layouts;
  platform::ui::Size cachedExpectedSize;
  std::optional<zolva::tracekit::TelemetrySpanId> selectedSpanId;

  /// Sets the lanes and lays the bars out across `width`: lane i at y = 16 + i × 28, 20 high,
  /// placed by time between the paddings; the critical path is the chain that ends last.
  void setViewModel(std::optional<TimelineLanes> lanes, double width);

  /// The paint operations for one pass over `dirtyRect` (canvas fill first).
  std::vector<PaintOp> draw(platform::ui::Rect dirtyRect) const;
  /// The bar label: none for bars up to 52 points wide; names over 26 characters cut to 25 and "…".
  static std::optional<std::string> label(const SpanLayout& layout);
  static platform::ui::Color barColor(const SpanLayout& layout);
  /// The first bar in drawing order that contains the point.
  const SpanLayout* hitTest(platform::ui::Point point) const;
  /// Picks the bar under the point: selects it and reports it (again when already selected).
  /// A click outside every bar changes nothing. Returns whether a bar was picked.
  bool mouseDown(platform::ui::Point point);
  std::vector<AccessibilityElement> accessibilityChildren() const;

  platform::ui::View view();
};

class TraceTimelineViewController {
public:
  TraceTimelineViewController();
  // The view reports to this controller, so the controller stays where it was made.
  TraceTimelineViewController(const TraceTimelineViewController&) = delete;
  TraceTimelineViewController& operator=(const TraceTimelineViewController&) = delete;

  std::function<void(const zolva::tracekit::TelemetrySpan&)> onSelectSpan;
  static constexpr std::string_view headerTitle = "Timeline";
  TraceTimelineView timelineView;

  platform::ui::View view();
};

}  // namespace skorvel
