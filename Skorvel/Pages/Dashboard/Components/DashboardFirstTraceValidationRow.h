#pragma once
// One readiness check: a status symbol, the title with a badge word, and the detail under it.
#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Dashboard/Model/DashboardFirstTraceReadiness.h"

namespace skorvel {

struct DashboardFirstTraceValidationRow {
  DashboardFirstTraceReadiness::Check check;
  platform::ui::View body(platform::ui::Context& ctx) const;

  struct Look {
    const char* symbol;
    platform::ui::Color color;
    const char* badge;
  };
  static Look look(DashboardFirstTraceReadiness::CheckStatus status);
};

}  // namespace skorvel
