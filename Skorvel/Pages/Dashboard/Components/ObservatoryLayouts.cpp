#include "Skorvel/Pages/Dashboard/Components/ObservatoryLayouts.h"

#include <algorithm>
#include <cmath>

namespace skorvel {

namespace ui = platform::ui;

ui::Size ObservatoryFlowLayout::sizeThatFits(ui::ProposedSize proposal, const std::vector<ui::LayoutSubview>& subviews) const {
  const double width = proposal.width.value_or(ui::infinity);
  double x = 0, y = 0, line = 0;
  for (const auto& child : subviews) {
    const ui::Size s = child.sizeThatFits(ui::ProposedSize::unspecified());
    if (x + s.width > width && x > 0) {
      y += line + spacing_;
      line = 0;
      x = 0;
    }
    line = std::max(line, s.height);
    x += s.width + spacing_;
  }
  return {width, y + line};
}

void ObservatoryFlowLayout::placeSubviews(const ui::Rect& r, ui::ProposedSize, const std::vector<ui::LayoutSubview>& subviews) const {
  double x = r.x, y = r.y, line = 0;
  for (const auto& child : subviews) {
    const ui::Size s = child.sizeThatFits(ui::ProposedSize::unspecified());
    if (x + s.width > r.x + r.width && x > r.x) {
      y += line + spacing_;
      x = r.x;
      line = 0;
    }
    child.place({x, y}, ui::UnitPoint::topLeading(), ui::ProposedSize(s));
    line = std::max(line, s.height);
    x += s.width + spacing_;
  }
}

ui::View observatoryFlow(double spacing, ui::Views children) {
  return ui::CustomLayout(std::make_shared<ObservatoryFlowLayout>(spacing), std::move(children));
}

double ObservatoryGridRowLayout::cellWidth(double total, int span) const {
  const double column = std::max(0.0, (total - spacing_ * (columns_ - 1)) / columns_);
  return column * span + spacing_ * (span - 1);
}

ui::Size ObservatoryGridRowLayout::sizeThatFits(ui::ProposedSize proposal, const std::vector<ui::LayoutSubview>& subviews) const {
  // Without a width the row takes its cells' natural widths side by side.
  double height = 0, natural = 0;
  for (std::size_t i = 0; i < subviews.size(); ++i) {
    const int span = i < spans_.size() ? spans_[i] : 1;
    ui::ProposedSize p(proposal.width ? std::optional<double>(cellWidth(*proposal.width, span)) : std::nullopt, std::nullopt);
    const ui::Size s = subviews[i].sizeThatFits(p);
    height = std::max(height, s.height);
    natural += s.width + (i ? spacing_ : 0);
  }
  return {proposal.width && std::isfinite(*proposal.width) ? *proposal.width : natural, height};
}

void ObservatoryGridRowLayout::placeSubviews(const ui::Rect& r, ui::ProposedSize, const std::vector<ui::LayoutSubview>& subviews) const {
  double x = r.x;
  for (std::size_t i = 0; i < subviews.size(); ++i) {
    const int span = i < spans_.size() ? spans_[i] : 1;
    const double w = cellWidth(r.width, span);
    subviews[i].place({x + w / 2, r.y + r.height / 2}, ui::UnitPoint::center(), ui::ProposedSize(w, r.height));
    x += w + spacing_;
  }
}

ui::View observatoryGridRow(int columns, double spacing, std::vector<int> spans, ui::Views cells) {
  return ui::CustomLayout(std::make_shared<ObservatoryGridRowLayout>(columns, spacing, std::move(spans)), std::move(cells));
}

}  // namespace skorvel
