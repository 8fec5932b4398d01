#pragma once
// Stack children that share the width by weight, whatever their ideal sizes: each gets
// (W − gaps) × weight ÷ Σ weights, with W the width offered and gaps the spacing between them.
//   WeightedHStack(2, {{3, detail}, {1, side}, {1, side2}})   // 404 wide: 240, 80, 80
#include <span>
#include <vector>

#include "Platform/UI/View.h"

namespace platform::ui {

// The children's widths; weights at or below zero get nothing, and no weights at all nothing.
std::vector<double> weightedShares(double width, double spacing, std::span<const double> weights);

struct WeightedChild {
  double weight = 1;
  View view;
};

// A row taking the width offered (as a geometry reader does) and the tallest child's height;
// each child is offered its share and framed to it, top-aligned.
View WeightedHStack(double spacing, std::vector<WeightedChild> children);

}  // namespace platform::ui
