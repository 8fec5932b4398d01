#include "Skorvel/Playgrounds/FairShareRow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "Platform/UI/Scroll.h"

namespace skorvel::playgrounds {

namespace ui = platform::ui;

std::vector<double> fairShares(double width, double spacing, std::span<const double> ideals) {
  const std::size_t n = ideals.size();
  std::vector<double> out(n, 0.0);
  if (n == 0) return out;
  double room = std::max(0.0, width - spacing * double(n - 1));
  const double needed = std::accumulate(ideals.begin(), ideals.end(), 0.0);
  if (needed > room) {
    for (std::size_t i = 0; i < n; ++i) out[i] = needed > 0 ? room * ideals[i] / needed : room / double(n);
    return out;
  }
  // The widest ideals first: each that an equal share of what is left would cut keeps its ideal.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::ranges::sort(order, [&](std::size_t a, std::size_t b) { return ideals[a] != ideals[b] ? ideals[a] > ideals[b] : a < b; });
  std::size_t left = n, k = 0;
  for (; k < n && ideals[order[k]] > room / double(left); ++k, --left) {
    out[order[k]] = ideals[order[k]];
    room -= ideals[order[k]];
  }
  for (; k < n; ++k) out[order[k]] = room / double(left);
  return out;
}

namespace {

class FairShareLayout final : public ui::Layout {
 public:
  FairShareLayout(ui::VAlign alignment, double spacing) : alignment_(alignment), spacing_(spacing) {}

  ui::Size sizeThatFits(ui::ProposedSize proposal, const std::vector<ui::LayoutSubview>& subviews) const override {
    const auto widths = widthsIn(proposal.width, subviews);
    double height = 0;
    for (std::size_t i = 0; i < subviews.size(); ++i)
      height = std::max(height, subviews[i].sizeThatFits({widths[i], proposal.height}).height);
    return {total(widths), height};
  }

  void placeSubviews(const ui::Rect& bounds, ui::ProposedSize, const std::vector<ui::LayoutSubview>& subviews) const override {
    const auto widths = widthsIn(bounds.width, subviews);
    double x = bounds.x;
    for (std::size_t i = 0; i < subviews.size(); ++i) {
      const ui::ProposedSize offer{widths[i], bounds.height};
      const double height = subviews[i].sizeThatFits(offer).height;
      subviews[i].place({x, bounds.y + (bounds.height - height) * share()}, ui::UnitPoint::topLeading(), offer);
      x += widths[i] + spacing_;
    }
  }

 private:
  // Asked for its ideal size (no width, or an endless one), the row is every child at its ideal.
  std::vector<double> widthsIn(std::optional<double> width, const std::vector<ui::LayoutSubview>& subviews) const {
    std::vector<double> ideals;
    ideals.reserve(subviews.size());
    for (const auto& v : subviews) ideals.push_back(v.sizeThatFits({std::nullopt, std::nullopt}).width);
    if (!width || std::isinf(*width)) return ideals;
    return fairShares(*width, spacing_, ideals);
  }

  double total(const std::vector<double>& widths) const {
    if (widths.empty()) return 0;
    return std::accumulate(widths.begin(), widths.end(), 0.0) + spacing_ * double(widths.size() - 1);
  }

  // How much of the room a shorter card leaves lies above it.
  double share() const {
    if (alignment_ == ui::VAlign::top) return 0;
    return alignment_ == ui::VAlign::bottom ? 1 : 0.5;
  }

  ui::VAlign alignment_;
  double spacing_;
};

}  // namespace

ui::View FairShareRow(ui::VAlign alignment, double spacing, ui::Views children) {
  return ui::CustomLayout(std::make_shared<const FairShareLayout>(alignment, spacing), std::move(children));
}

}  // namespace skorvel::playgrounds
