#pragma once
// The centred status panel of the Flywheel screens: why a section has nothing to show, that
// something is loading, or that something failed (with an optional "Retry").
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Component.h"

namespace skorvel {

struct FlywheelStatusView {
  struct ComparisonWithRegressions {
    std::int64_t count = 0;
  };
  struct Loading {
    std::string message;
  };
  struct Error {
    std::string message;
    std::function<platform::concurrency::Task<void>()> retryAction;  // no button when empty
  };
  enum class Info { noEvalSets, evalSetNoCases, noReplayRuns, replayInProgress, comparisonNoRegressions, noReleaseQuality };
  using Variant = std::variant<ComparisonWithRegressions, Loading, Error, Info>;

  Variant variant;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
