#pragma once
// One row of the clusters list and the chips that present a cluster's band, status, category,
// dimensions and signals. Stateless: each is rebuilt from its inputs; only the row takes a tap.
#include <functional>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"

namespace skorvel {

struct ClusterRowView {
  IntelligenceCluster cluster;
  bool isSelected = false;
  std::function<void()> onTap;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// A dot and the band title in upper case, in the band's tint; compact in rows, full in the detail.
struct PriorityBandChip {
  IntelligencePriorityBand band = IntelligencePriorityBand::unknown;
  bool compact = true;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct ClusterStatusChip {
  IntelligenceClusterStatus status = IntelligenceClusterStatus::unknown;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct ClusterCategoryChip {
  IntelligenceClusterCategory category = IntelligenceClusterCategory::unknown;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// LABEL and a value cut in the middle when too long.
struct AffectedDimensionChip {
  std::string label;
  std::string value;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// A label above a preformatted value, as wide as it is offered; `emphasis` colours the value.
struct StatSignalCell {
  std::string label;
  std::string value;
  std::optional<platform::ui::Color> emphasis;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
