#pragma once
// The view-building members of the classic evaluation design, split by region across the
// Classic*.cpp files. Internal to the design.
#include <array>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundView.h"

namespace skorvel::classic {

using State = EvaluationPlaygroundView::State;

struct Parts {
  const State& s;
  platform::ui::StateHandle<State> st;
  platform::ui::Binding<std::string> query;

  // Frame, sidebar, command bar, set rail and tab header.
  platform::ui::View globalSidebar() const;
  platform::ui::View sidebarButton(const EvaluationNavItem& item) const;
  platform::ui::View commandBar() const;
  platform::ui::View evalSetRail() const;
  platform::ui::View evalSetRow(const EvaluationSetPreview& set) const;
  platform::ui::View runtimeWorkspace() const;
  platform::ui::View workspaceHeader() const;
  // Metric strip and run table.
  platform::ui::View metricStrip() const;
  platform::ui::View runTable() const;
  platform::ui::View runRow(const EvaluationRunPreview& run) const;
  // Quality gates and trend.
  platform::ui::View gatesAndTrends() const;
  // The run inspector.
  platform::ui::View inspector() const;
};

// Shared small views.
platform::ui::View chip(const std::string& text, platform::ui::Color color);
platform::ui::View statusDot(EvaluationRunStatus status);
platform::ui::View statusPill(EvaluationRunStatus status);
platform::ui::View sectionTitle(const std::string& text);
platform::ui::View scoreBar(double score);
platform::ui::View panel(platform::ui::View content, double radius);

// A run's score bar is green from 0.86 up, amber below; its latency amber only when it failed.
platform::ui::Color scoreBarTint(double score);
platform::ui::Color latencyColor(const EvaluationRunPreview& run);
// The trend chart's four dashed lines, at fifths of its height from the top.
std::array<double, 4> trendGridYs(double height);

}  // namespace skorvel::classic
