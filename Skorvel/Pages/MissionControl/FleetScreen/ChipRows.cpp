#include "Skorvel/Pages/MissionControl/FleetScreen/ChipRows.h"

#include <algorithm>
#include <memory>

namespace skorvel::fleetscreen {

namespace ui = platform::ui;

std::vector<std::size_t> chipRowStarts(const std::vector<double>& widths, double maxWidth, double spacing) {
  std::vector<std::size_t> starts;
  double x = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (starts.empty() || x + spacing + widths[i] > maxWidth) {
      starts.push_back(i);
      x = widths[i];
    } else {
      x += spacing + widths[i];
    }
  }
  return starts;
}

namespace {

class ChipRowsLayout final : public ui::Layout {
 public:
  ChipRowsLayout(double spacing, double rowSpacing) : spacing_(spacing), rowSpacing_(rowSpacing) {}

  ui::Size sizeThatFits(ui::ProposedSize proposal, const std::vector<ui::LayoutSubview>& subviews) const override {
    const Rows rows = lay(subviews, proposal.width ? *proposal.width : ui::infinity);
    return {rows.width, rows.height};
  }

  void placeSubviews(const ui::Rect& bounds, ui::ProposedSize, const std::vector<ui::LayoutSubview>& subviews) const override {
    const Rows rows = lay(subviews, bounds.width);
    double y = bounds.y;
    for (std::size_t r = 0; r < rows.starts.size(); ++r) {
      const std::size_t end = r + 1 < rows.starts.size() ? rows.starts[r + 1] : subviews.size();
      double x = bounds.x;
      for (std::size_t i = rows.starts[r]; i < end; ++i) {
        const ui::Size s = rows.sizes[i];
        // Centred in its row, as an HStack of chips would be.
        subviews[i].place({x, y + (rows.heights[r] - s.height) / 2}, ui::UnitPoint::topLeading(), {s.width, s.height});
        x += s.width + spacing_;
      }
      y += rows.heights[r] + rowSpacing_;
    }
  }

 private:
  struct Rows {
    std::vector<ui::Size> sizes;
    std::vector<std::size_t> starts;
    std::vector<double> heights;
    double width = 0, height = 0;
  };

  Rows lay(const std::vector<ui::LayoutSubview>& subviews, double maxWidth) const {
    Rows out;
    std::vector<double> widths;
    for (const auto& v : subviews) {
      out.sizes.push_back(v.sizeThatFits({std::nullopt, std::nullopt}));
      widths.push_back(out.sizes.back().width);
    }
    out.starts = chipRowStarts(widths, maxWidth, spacing_);
    for (std::size_t r = 0; r < out.starts.size(); ++r) {
      const std::size_t end = r + 1 < out.starts.size() ? out.starts[r + 1] : subviews.size();
      double w = 0, h = 0;
      for (std::size_t i = out.starts[r]; i < end; ++i) {
        w += (i > out.starts[r] ? spacing_ : 0) + out.sizes[i].width;
        h = std::max(h, out.sizes[i].height);
      }
      out.heights.push_back(h);
      out.width = std::max(out.width, w);
      out.height += h + (r > 0 ? rowSpacing_ : 0);
    }
    return out;
  }

  double spacing_, rowSpacing_;
};

}  // namespace

ui::View ChipRows(double spacing, double rowSpacing, ui::Views chips) {
  return ui::CustomLayout(std::make_shared<const ChipRowsLayout>(spacing, rowSpacing), std::move(chips));
}

}  // namespace skorvel::fleetscreen
