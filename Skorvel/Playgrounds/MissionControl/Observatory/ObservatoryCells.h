#pragma once
// The Observatory's cell chrome and the contents of its twelve cells (private to the design).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel::observatory {

// A cell: label at the left, optional subtitle at the right, content below filling the rest and
// clipped to it.
struct ObsCell {
  std::string label;
  std::optional<std::string> subtitle;
  platform::ui::View content;

  platform::ui::View body(platform::ui::Context& ctx) const;
};

platform::ui::View obsText(std::string text, const platform::ui::Font& font, platform::ui::Color color);
// "P50 200ms": the label upper-cased, faint, beside the value.
platform::ui::View metricInline(std::string label, std::string value);

platform::ui::View fleetCoverageCell(const MissionControlMetrics& metrics);
platform::ui::View errorHeatmapCell(const MissionControlMetrics& metrics);
platform::ui::View latencyDistributionCell(const MissionControlMetrics& metrics);

platform::ui::View thermalCounterCell(const MissionControlMetrics& metrics);
platform::ui::View gpuMeterCell(const MissionControlMetrics& metrics);
platform::ui::View memoryMeterCell(const MissionControlMetrics& metrics);
platform::ui::View kvCacheCell(const MissionControlMetrics& metrics);

// The whole RUNTIME THRU cell, chrome included.
platform::ui::View runtimeThroughputCell(const MissionControlMetrics& metrics);
platform::ui::View incidentListCell(const MissionControlMetrics& metrics, platform::foundation::Date now);
platform::ui::View sessionScatterCell(std::shared_ptr<const std::vector<SessionSummary>> sessions);
platform::ui::View notableCell(const std::vector<NotableSession>& notable);
platform::ui::View summaryStripCell(const MissionControlMetrics& metrics);

}  // namespace skorvel::observatory
