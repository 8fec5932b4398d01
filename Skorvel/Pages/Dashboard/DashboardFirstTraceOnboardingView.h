#pragma once
// The Dashboard page while no trace is loaded: four numbered steps to a first trace, driven by the
// live readiness checks, with the receiver's endpoint, Copy Endpoint and Start Receiver.
#include <functional>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Dashboard/Model/DashboardFirstTraceReadiness.h"

namespace skorvel {

struct DashboardFirstTraceOnboardingView {
  DashboardFirstTraceReadiness readiness;
  std::function<void()> onStartReceiver;
  platform::ui::Color rule;
  platform::ui::Color ruleStrong;
  platform::ui::Color cyan;

  platform::ui::View body(platform::ui::Context& ctx) const;

  // The install step's dependency line, with the package address of this build (macOS).
  static std::string packageDependencyLine();
  // The install step elsewhere: the standard variables any OpenTelemetry SDK reads, for the
  // receiver at `endpoint` (its /v1/traces address).
  static std::string sdkEnvironment(const std::string& endpoint);
  static std::string exporterSettings(const std::string& endpoint);
};

}  // namespace skorvel
