#pragma once
// The view-building members of the refined evaluation design, split by region across the
// Refined*.cpp files. Internal to the design.
#include <string>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/Evaluation/EvalRefinedClassicVariant.h"

namespace skorvel::refined {

using State = EvalRefinedClassicVariant::State;

struct Parts {
  const State& s;
  platform::ui::StateHandle<State> st;
  platform::ui::Binding<std::string> query;
  platform::ui::Binding<bool> searchFocused;

  // Frame, sidebar, command bar and set rail.
  platform::ui::View globalSidebar() const;
  platform::ui::View navRow(const EvaluationNavItem& item) const;
  platform::ui::View commandBar() const;
  platform::ui::View evalSetRail() const;
  platform::ui::View searchField() const;
  platform::ui::View evalSetTile(const EvaluationSetPreview& set) const;
  // Tabs, metric strip and run table.
  platform::ui::View runtimeWorkspace() const;
  platform::ui::View workspaceTabBar() const;
  platform::ui::View tabPill(EvaluationPreviewTab tab) const;
  platform::ui::View metricStrip() const;
  platform::ui::View runTable() const;
  platform::ui::View runRow(const EvaluationRunPreview& run) const;
  // Gates and trend.
  platform::ui::View gatesAndTrendSplit() const;
  // The inspector.
  platform::ui::View inspector() const;
};

// Shared small views.
platform::ui::View statusDot(EvaluationRunStatus status);
platform::ui::View chip(const std::string& text, platform::ui::Color color);
platform::ui::View topSheen(double radius, double opacity);
platform::ui::View statusPillCell(EvaluationRunStatus status);
// A card's surface: its fill with the top sheen over it, in a rounded rectangle.
platform::ui::View sheenedSurface(double radius, platform::ui::Color fill, double sheen);
// Strokes a rounded rectangle of `radius` over the view.
platform::ui::View stroked(platform::ui::View v, double radius, platform::ui::Color color, double width = 1);
// The halo of the live pulse at `phase`.
platform::ui::View pulseHalo(double phase);

}  // namespace skorvel::refined
