#pragma once
// Places its children left to right at their ideal sizes and starts a new line whenever the next
// child would not fit, like words in a paragraph; a child wider than a whole line is offered the
// line's width. The tag chips and the affected-dimension chips use it.
#include <vector>

#include "Platform/UI/Scroll.h"

namespace skorvel {

class TraceViewerFlowLayout final : public platform::ui::Layout {
 public:
  explicit TraceViewerFlowLayout(double spacing) : spacing_(spacing) {}
  platform::ui::Size sizeThatFits(platform::ui::ProposedSize proposal,
                                  const std::vector<platform::ui::LayoutSubview>& subviews) const override;
  void placeSubviews(const platform::ui::Rect& bounds, platform::ui::ProposedSize proposal,
                     const std::vector<platform::ui::LayoutSubview>& subviews) const override;

  struct LineInfo {
    size_t first = 0, last = 0;  // [first, last)
    std::vector<platform::ui::Size> sizes;
    double width = 0, height = 0;
  };
  std::vector<LineInfo> layoutLines(const std::vector<platform::ui::LayoutSubview>& subviews, double maxWidth) const;

 private:
  double spacing_;
};

platform::ui::View FlowLayout(double spacing, platform::ui::Views children);

}  // namespace skorvel
