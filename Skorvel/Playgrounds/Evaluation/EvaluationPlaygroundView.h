#pragma once
// The classic design of the Evals screen: the global sidebar, the evaluation-set rail, the
// runtime workspace (tabs, metric cards, run table, quality gates and trend) and the run
// inspector, with a command bar across the three work columns. Read-only over the evaluation
// preview tables; the selection, tab and search text live as long as the design is shown.
#include <string>

#include "Platform/UI/Component.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

namespace skorvel {

struct EvaluationPlaygroundView {
  bool includesGlobalSidebar = true;

  struct State {
    std::string selectedSetID = "release";
    std::string selectedRunID = "run-8241";
    EvaluationPreviewTab selectedTab = EvaluationPreviewTab::runs;
    std::string query;
  };

  // The rows the ids name, or the first row of their table when none matches.
  static const EvaluationSetPreview& selectedSet(const State& s);
  static const EvaluationRunPreview& selectedRun(const State& s);

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// "Run Eval": white on blue, dimmer while pressed.
class EvaluationPrimaryButtonStyle : public platform::ui::ButtonStyle {
 public:
  platform::ui::View makeBody(const platform::ui::ButtonStyleConfiguration& c) const override;
};

// "New Eval Set": a raised surface with a hairline, a step lighter while pressed.
class EvaluationSecondaryButtonStyle : public platform::ui::ButtonStyle {
 public:
  platform::ui::View makeBody(const platform::ui::ButtonStyleConfiguration& c) const override;
};

}  // namespace skorvel
