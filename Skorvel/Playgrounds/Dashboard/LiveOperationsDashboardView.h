#pragma once
// The Live Ops design: a dark operations console of fixed sample content. A navigation sidebar,
// a main area of metric cards, top issues, trace health, sessions and evaluators in panels, and a
// right rail with the live activity feed and the open incidents.
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Playgrounds/Dashboard/LiveOpsModel.h"

namespace skorvel {

struct LiveOperationsDashboardView {
  std::vector<LiveOpsMetric> metrics = LiveOpsPreviewData::metrics();
  std::vector<LiveOpsIssue> issues = LiveOpsPreviewData::issues();
  std::vector<LiveOpsSession> sessions = LiveOpsPreviewData::sessions();
  std::vector<LiveOpsEvaluator> evaluators = LiveOpsPreviewData::evaluators();
  std::vector<LiveOpsActivity> activity = LiveOpsPreviewData::activity();
  std::vector<LiveOpsIncident> incidents = LiveOpsPreviewData::incidents();

  static constexpr double kRailWidth = 276;
  platform::ui::View body(platform::ui::Context& ctx) const;

 private:
  platform::ui::View sidebar() const;
  platform::ui::View mainArea() const;
  platform::ui::View metricCard(const LiveOpsMetric& metric) const;
  platform::ui::View issuesPanel() const;
  platform::ui::View healthPanel() const;
  platform::ui::View sessionsPanel() const;
  platform::ui::View evaluatorsPanel() const;
  platform::ui::View rightRail() const;
  platform::ui::View activityPanel() const;
  platform::ui::View incidentsPanel() const;
  platform::ui::View activityRow(const LiveOpsActivity& entry) const;
  platform::ui::View incidentCard(const LiveOpsIncident& incident) const;
};

}  // namespace skorvel
