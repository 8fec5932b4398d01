#pragma once
// The refined design of the Evals screen: the classic three columns with hover fades, an ambient
// glow, a command bar with a live pulse, set tiles under a filtering search, workspace tabs with
// a sliding underline, runs grouped by day, a smoothed trend chart and an inspector with the run's
// provenance and a replay timeline. Read-only over the evaluation preview tables.
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

namespace skorvel {

struct EvalRefinedClassicVariant {
  struct State {
    std::string selectedSetID = "release";
    std::string selectedRunID = "run-8241";
    EvaluationPreviewTab selectedTab = EvaluationPreviewTab::runs;
    std::string query;
    std::optional<std::string> hoveredRunID;
    std::optional<std::string> hoveredSetID;
    std::optional<std::string> hoveredNavID;
    bool searchFocused = false;
    // The tab underline's matched-geometry namespace, fresh per view.
    std::uint64_t tabNamespace = 0;
  };
  State makeState() const;

  static const EvaluationSetPreview& selectedSet(const State& s);
  static const EvaluationRunPreview& selectedRun(const State& s);

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
