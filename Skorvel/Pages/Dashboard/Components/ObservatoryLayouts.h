#pragma once
// The observatory's two layouts: a wrapping line of pills, and a grid row whose columns share the
// width equally (a cell may span several) with every cell as tall as the row.
#include <memory>
#include <vector>

#include "Platform/UI/Scroll.h"

namespace skorvel {

class ObservatoryFlowLayout : public platform::ui::Layout {
 public:
  explicit ObservatoryFlowLayout(double spacing) : spacing_(spacing) {}
  platform::ui::Size sizeThatFits(platform::ui::ProposedSize proposal,
                                  const std::vector<platform::ui::LayoutSubview>& subviews) const override;
  void placeSubviews(const platform::ui::Rect& bounds, platform::ui::ProposedSize proposal,
                     const std::vector<platform::ui::LayoutSubview>& subviews) const override;

 private:
  double spacing_;
};
platform::ui::View observatoryFlow(double spacing, platform::ui::Views children);

class ObservatoryGridRowLayout : public platform::ui::Layout {
 public:
  ObservatoryGridRowLayout(int columns, double spacing, std::vector<int> spans)
      : columns_(columns), spacing_(spacing), spans_(std::move(spans)) {}
  platform::ui::Size sizeThatFits(platform::ui::ProposedSize proposal,
                                  const std::vector<platform::ui::LayoutSubview>& subviews) const override;
  void placeSubviews(const platform::ui::Rect& bounds, platform::ui::ProposedSize proposal,
                     const std::vector<platform::ui::LayoutSubview>& subviews) const override;

 private:
  double cellWidth(double total, int span) const;
  int columns_;
  double spacing_;
  std::vector<int> spans_;
};
// One grid row; `spans[i]` columns for child i.
platform::ui::View observatoryGridRow(int columns, double spacing, std::vector<int> spans, platform::ui::Views cells);

}  // namespace skorvel
