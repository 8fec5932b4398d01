#pragma once
// One row of the span tree table (index, tree guides, connector node, icon and name, type,
// duration, tokens, status pill, waterfall bar), the status pill and the dashed leader line.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSample.h"

namespace skorvel {

struct TraceViewerStatusPill {
  enum class Style { ok, warn, error };
  std::string label;
  Style style = Style::ok;
  platform::ui::View body(platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerStatusPill&) const = default;
};

// A horizontal line through the middle of its box.
platform::ui::Shape DashedLine();

// The table's columns at a panel width: all of them when they fit; a narrower panel first drops
// the token and status columns, then the waterfall, and at last lets the name column give way, so
// header and rows never run under the neighbouring panel.
// Which columns of the span table show, and how wide the name is, in a panel of a given width.
// Every column shows while the panel holds them with a name of at least `minimumName` and a
// waterfall bar of at least `minimumWaterfall`: the name gives way first (240 down to 120). Narrower,
// columns drop in the order tokens, type, duration, status and, last, the waterfall.
struct SpanColumns {
  static constexpr double padding = 48, index = 28, name = 240, type = 84, duration = 92, tokens = 76, status = 84;
  static constexpr double minimumWaterfall = 44, minimumName = 120;
  // The narrowest panel that shows every column.
  static constexpr double allColumnsWidth = padding + index + minimumName + type + duration + tokens + status + minimumWaterfall;
  bool showsType = true;
  bool showsDuration = true;
  bool showsTokens = true;
  bool showsStatus = true;
  bool waterfall = true;
  double nameWidth = name;
  static SpanColumns fitting(double panelWidth);
  friend bool operator==(const SpanColumns&, const SpanColumns&) = default;
};

struct SpanRow {
  static constexpr double height = 52;
  static constexpr double guideCellWidth = 18;
  // Guides start after the row's leading padding and the index column.
  static constexpr double guideOrigin = SpanColumns::padding / 2 + SpanColumns::index;

  TraceViewerSample::Span span;
  std::vector<TraceViewerSample::TreeGuide> guides;
  bool isSelected = false;
  std::function<void()> onTap;
  SpanColumns columns;

  platform::ui::View body(platform::ui::Context& ctx) const;
  // The action is the same for the same span, so rows compare by what they show.
  bool operator==(const SpanRow& o) const {
    return span == o.span && guides == o.guides && isSelected == o.isSelected && columns == o.columns;
  }
};

// The strokes of the guides of one row of height `h`: x positions and vertical extents.
struct GuideStroke {
  double x0, y0, x1, y1;
  friend bool operator==(const GuideStroke&, const GuideStroke&) = default;
};
std::vector<GuideStroke> guideStrokes(std::span<const TraceViewerSample::TreeGuide> guides, double h);

}  // namespace skorvel
