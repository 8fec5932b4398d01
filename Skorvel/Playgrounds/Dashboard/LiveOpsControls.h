#pragma once
// The Live Ops design's small drawn controls: a "view more" link line, a drop-down look-alike, an
// icon tile, a mini line and one stacked bar of the trace health chart. None of them acts.
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Playgrounds/Dashboard/LiveOpsModel.h"

namespace skorvel {

struct LinkRow {
  std::string title;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct SmallMenu {
  std::string title;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct LiveOpsIconButton {
  std::string systemName;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct MiniLine {
  std::vector<double> values;
  platform::ui::Color color;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct HealthBar {
  LiveOpsHealthBar bar;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// The panel look: a diagonal gradient of the panel colour, corners of 5, a strong hairline.
platform::ui::View liveOpsPanel(platform::ui::View content);

}  // namespace skorvel
