#pragma once
// The Dashboard page while no trace is loaded: four numbered steps to a first trace, driven by the
// live readiness checks, with the receiver's endpoint, Copy Endpoint and Start Receiver.
#include <functional>

#include "Platform/UI/Component.h"
#include "Platform/UI/Geometry.h"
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

  // Where, on a screen `width` points wide, the header (with its hairline) ends, the column of
  // the steps' state labels stands and, at a fresh start, the install step's code block (the
  // exporter lines) lies, from the screen's top leading corner: the parts a window opened over
  // the screen must leave in view.
  struct Landmarks {
    double headerHeight = 0;
    double statusMinX = 0;
    double statusMaxX = 0;
    platform::ui::Rect installCode;
    friend bool operator==(const Landmarks&, const Landmarks&) = default;
  };
  static Landmarks landmarks(double width);
};

}  // namespace skorvel
