/*
 * Splits a row's width among children by weight: weightedShares turns the weights into widths, and
 * WeightedHStack calls it inside a geometry reader, where the width offered is known.
 */
#include "Platform/UI/WeightedStack.h"

#include <algorithm>
#include <memory>

#include "Platform/UI/Scroll.h"

namespace platform::ui {

std::vector<double> weightedShares(double width, double spacing, std::span<const double> weights) {
  std::vector<double> shares(weights.size(), 0);
  double total = 0;
  for (double w : weights) total += std::max(0.0, w);
  // Returning here also keeps weights.size() - 1 from wrapping on an empty list and the division
  // below from dividing by zero.
  if (weights.empty() || total <= 0) return shares;
  const double available = std::max(0.0, width - spacing * double(weights.size() - 1));
  for (std::size_t i = 0; i < weights.size(); ++i) shares[i] = available * std::max(0.0, weights[i]) / total;
  return shares;
}

View WeightedHStack(double spacing, std::vector<WeightedChild> children) {
  // The reader's closure can run again for another size, so it copies views out of one shared
  // immutable list instead of moving them.
  auto shared = std::make_shared<const std::vector<WeightedChild>>(std::move(children));
  return GeometryReader([shared, spacing](Size size) {
    std::vector<double> weights;
    for (const auto& child : *shared) weights.push_back(child.weight);
    const auto shares = weightedShares(size.width, spacing, weights);
    Views row;
    for (std::size_t i = 0; i < shared->size(); ++i)
      row.push_back((*shared)[i].view.frame(FrameBounds{.minWidth = shares[i], .maxWidth = shares[i],
                                                        .alignment = Alignment::topLeading()}));
    return HStack(VAlign::top, spacing, std::move(row)).frame(size.width, std::nullopt, Alignment::topLeading());
  });
}

}  // namespace platform::ui
