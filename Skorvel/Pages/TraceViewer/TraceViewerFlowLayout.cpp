#include "Skorvel/Pages/TraceViewer/TraceViewerFlowLayout.h"

#include <algorithm>

namespace skorvel {

namespace ui = platform::ui;

std::vector<TraceViewerFlowLayout::LineInfo> TraceViewerFlowLayout::layoutLines(const std::vector<ui::LayoutSubview>& subviews,
                                                                                double maxWidth) const {
  std::vector<LineInfo> lines;
  LineInfo current;
  for (size_t i = 0; i < subviews.size(); ++i) {
    ui::Size s = subviews[i].sizeThatFits({std::nullopt, std::nullopt});
    // A child wider than the whole width is offered that width: a chip that can cut its text
    // keeps within the flow's column (one that cannot sits alone in its row and overflows).
    if (s.width > maxWidth) s = subviews[i].sizeThatFits({maxWidth, std::nullopt});
    if (!current.sizes.empty() && current.width + spacing_ + s.width > maxWidth) {
      lines.push_back(std::move(current));
      current = LineInfo{.first = i, .last = i};
    }
    if (!current.sizes.empty()) current.width += spacing_;
    current.width += s.width;
    current.height = std::max(current.height, s.height);
    current.sizes.push_back(s);
    current.last = i + 1;
  }
  if (!current.sizes.empty()) lines.push_back(std::move(current));
  return lines;
}

ui::Size TraceViewerFlowLayout::sizeThatFits(ui::ProposedSize proposal, const std::vector<ui::LayoutSubview>& subviews) const {
  const auto lines = layoutLines(subviews, proposal.width ? *proposal.width : ui::infinity);
  double width = 0, height = 0;
  for (const auto& l : lines) {
    width = std::max(width, l.width);
    height += l.height;
  }
  // Never wider than offered: placed at a wider width, the rows would flow again past the column.
  if (proposal.width) width = std::min(width, *proposal.width);
  if (!lines.empty()) height += spacing_ * double(lines.size() - 1);
  return {width, height};
}

void TraceViewerFlowLayout::placeSubviews(const ui::Rect& bounds, ui::ProposedSize, const std::vector<ui::LayoutSubview>& subviews) const {
  double y = bounds.y;
  for (const auto& l : layoutLines(subviews, bounds.width)) {
    double x = bounds.x;
    for (size_t k = 0; k < l.sizes.size(); ++k) {
      const ui::Size s = l.sizes[k];
      subviews[l.first + k].place({x, y}, ui::UnitPoint::topLeading(), {s.width, s.height});
      x += s.width + spacing_;
    }
    y += l.height + spacing_;
  }
}

ui::View FlowLayout(double spacing, ui::Views children) {
  return ui::CustomLayout(std::make_shared<const TraceViewerFlowLayout>(spacing), std::move(children));
}

}  // namespace skorvel
