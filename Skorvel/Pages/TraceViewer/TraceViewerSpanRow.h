#pragma once
// One row of the span tree table (index, tree guides, connector node, icon and name, type,
// duration, tokens, status pill, waterfall bar), the status pill and the dashed leader line.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSample.h"

namespace skorvel {

struct TraceViewerStatusPill {
  // running: accent, as the Agent Trace marks a running step; noEnd: muted, nothing is known.
  enum class Style { ok, warn, error, running, noEnd };
  std::string label;
  Style style = Style::ok;
  platform::ui::View body(platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerStatusPill&) const = default;
};

// A horizontal line through the middle of its box.
platform::ui::Shape DashedLine();

// Which columns of the span table show, and how wide the name and the waterfall are, in a panel
// of a given width. A trace tree is read by its names: the name column takes all the width the other
// columns leave, and gets the width its longest name wants (`wantedName`, at least 240) before
// anything but the type column: the TYPE column drops, the waterfall narrows to 120, the TOKENS
// column drops, the waterfall narrows to 96, the name gives way down to 240, the waterfall drops,
// the DURATION and STATUS columns narrow to their texts (72 and 64), and only then is the name cut
// below 240 (in the middle). Duration and status always show; where the name would get less than
// 120 even so (beside the open span detail), the index column drops and the side padding halves
// (`compact`) so the name keeps room to read.
struct SpanColumns {
  static constexpr double padding = 48, index = 28, name = 240, type = 84, duration = 92, tokens = 76, status = 84;
  static constexpr double narrowDuration = 72, narrowStatus = 64;
  static constexpr double waterfall = 200, narrowWaterfall = 120, minimumWaterfall = 96, minimumName = 120;
  // Longer names than this are middle-truncated rather than taking the other columns' room.
  static constexpr double maximumWantedName = 440;
  bool showsType = true;
  bool showsTokens = true;
  double nameWidth = name;
  double waterfallWidth = waterfall;
  double durationWidth = duration;
  double statusWidth = status;
  bool compact = false;
  double sidePadding() const { return compact ? padding / 4 : padding / 2; }
  double indexWidth() const { return compact ? 0 : index; }
  // Where the tree guides start: after the leading padding and the index column.
  double guideOrigin() const { return sidePadding() + indexWidth(); }
  static SpanColumns fitting(double panelWidth, double wantedName = name);
  bool showsWaterfall() const { return waterfallWidth > 0; }
  // Whether the name has at least what it wants (and 240) with a waterfall of at least 120.
  bool showsNamesWhole(double wantedName) const;
  friend bool operator==(const SpanColumns&, const SpanColumns&) = default;
};

// The width the name cell of a span wants: its guides, node, icon and whole name.
double spanNameCellWidth(const TraceViewerSample::Span& span);
// The widest name cell over the rows, from the widest few by an estimate (a trace of 100,000
// spans measures a handful of texts), capped at `SpanColumns::maximumWantedName`.
double wantedSpanNameWidth(std::span<const TraceViewerSample::Span> rows);
// The same for a snapshot's shared rows, worked out once per snapshot (main thread).
double wantedSpanNameWidth(const std::shared_ptr<const std::vector<TraceViewerSample::Span>>& rows);

struct SpanRow {
  static constexpr double height = 52;
  static constexpr double guideCellWidth = 18;

  TraceViewerSample::Span span;
  std::vector<TraceViewerSample::TreeGuide> guides;
  bool isSelected = false;
  std::function<void()> onTap;
  SpanColumns columns;
  std::function<void()> onOpen;  // a double click
  // A live run's axis: the bar is placed on it as the clock reads; without one, by the span's
  // own fractions.
  std::optional<TraceAxis> liveAxis;

  platform::ui::View body(platform::ui::Context& ctx) const;
  // The action is the same for the same span, so rows compare by what they show.
  bool operator==(const SpanRow& o) const {
    return span == o.span && guides == o.guides && isSelected == o.isSelected && columns == o.columns && liveAxis == o.liveAxis;
  }
};

// Where a bar stands on an axis of `axisLength` seconds, as fractions of the waterfall: from its
// start, for its length or (a running span) to the axis's end; at least a thousandth wide.
struct WaterfallPlace {
  double start = 0, width = 0;
  friend bool operator==(const WaterfallPlace&, const WaterfallPlace&) = default;
};
WaterfallPlace waterfallPlace(double startSeconds, double lengthSeconds, bool reachesAxisEnd, double axisLength);

// The strokes of the guides of one row of height `h`: x positions and vertical extents.
struct GuideStroke {
  double x0, y0, x1, y1;
  friend bool operator==(const GuideStroke&, const GuideStroke&) = default;
};
std::vector<GuideStroke> guideStrokes(std::span<const TraceViewerSample::TreeGuide> guides, double h, double origin = SpanColumns{}.guideOrigin());

}  // namespace skorvel
