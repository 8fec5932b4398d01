#pragma once
// The triage mock: a rail of evaluation-set tiles ("Triage queue"), the hero card of the set being
// triaged (its primary run's figures, pinned evidence, suggested actions) and an activity column
// with a 7-day quality sparkline. Clicking a tile is the only change; the actions do nothing.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

namespace skorvel {

struct EvalLinearTriageVariant {
  struct State {
    std::string selectedSetID = "release";
  };
  // The preview set with that id, else the first set.
  static const EvaluationSetPreview& selectedSet(std::string_view setID);
  // The quality trend the activity column draws.
  static std::vector<double> trend();

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct QueueTile {
  EvaluationSetPreview set;
  bool isSelected = false;
  struct State {
    bool hovered = false;
  };
  struct Look {
    double fillOpacity = 0;
    bool showsBar = false;
    bool showsBorder = false;
    double leadingInset = 10;
    friend bool operator==(const Look&, const Look&) = default;
  };
  // Selection wins over hover: 0.045 and the bar, border and 8-point inset; hover alone 0.025.
  static Look look(bool isSelected, bool hovered);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct TriageHero {
  EvaluationSetPreview set;
  // The first preview run whose suite is the set's name, else the first run.
  static const EvaluationRunPreview& primaryRun(const EvaluationSetPreview& set);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TriageActivityColumn {
  std::vector<double> trend;
  // The last value with two decimals, "0.00" for an empty trend.
  static std::string qualityText(const std::vector<double>& trend);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
