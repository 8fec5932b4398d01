#pragma once
// The observatory's cards, each a pure function of what the grid hands it.
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Dashboard/Session/DashboardProductionSnapshot.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionReplay.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {
class AppState;
}

namespace skorvel::observatory {

platform::ui::View vitalRingsCard(const DashboardMetrics& metrics, const VitalMetrics& vitals, const ZolvaResolvedPalette& p);
// What the session card and the tokens card show that follows the replay head.
struct SessionFigures {
  double lengthSeconds = 0;
  double latencyP95Ms = 0;
  std::string tokensPerSecond;
  bool operator==(const SessionFigures&) const = default;
};
// Of a whole session (its summary), and of a past one at the replay head.
SessionFigures sessionFigures(const std::optional<DashboardSession>& session,
                              const std::optional<DashboardSessionSummary>& summary, const DashboardMetrics& metrics);
SessionFigures sessionFigures(const DashboardReplayHead& head, const DashboardSession& whole, const DashboardMetrics& metrics);

// `session` gives the name, device and compute route, which a replay leaves as they are.
platform::ui::View sessionCard(const std::optional<DashboardSession>& session, const SessionFigures& figures,
                               const DashboardMetrics& metrics, bool receiverRunning, const ZolvaResolvedPalette& p);
platform::ui::View latencySparklineCard(const DashboardMetrics& metrics, const DashboardSparklineSeries& series,
                                        const ZolvaResolvedPalette& p);
platform::ui::View ttftSparklineCard(const DashboardMetrics& metrics, const DashboardSparklineSeries& series,
                                     const ZolvaResolvedPalette& p);
platform::ui::View tokensPerSecSparklineCard(const DashboardMetrics& metrics, const std::string& tokensPerSecond,
                                             const DashboardSparklineSeries& series, const ZolvaResolvedPalette& p);
platform::ui::View hardwareGaugesCard(const DashboardMetrics& metrics, const ZolvaResolvedPalette& p);

struct AgentFlowInputs {
  std::optional<zolva::tracekit::Trace> trace;  // after the fallbacks
  std::optional<std::string> expandedStepSpanId;
  std::function<void(std::optional<std::string>)> setExpandedStep;
  std::function<void(const zolva::tracekit::TelemetrySpan&)> onSelectSpan;
};
platform::ui::View agentFlowCard(const AgentFlowInputs& inputs, const ZolvaResolvedPalette& p);

}  // namespace skorvel::observatory
