/*
 * Declares functions that each build one card as a view from values passed in, with the resolved
 * palette last. Metrics, series and session data arrive as const references, so gathering them and
 * choosing the palette is the caller's work. The agent-flow card takes its trace, expansion state
 * and callbacks bundled in one struct.
 */
#pragma once
// The observatory's cards, each a pure function of what the grid hands it.
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Dashboard/SessionModel/DashboardProductionSnapshot.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {
class AppState;
}

namespace skorvel::observatory {

platform::ui::View vitalRingsCard(const DashboardMetrics& metrics, const VitalMetrics& vitals, const ZolvaResolvedPalette& p);
// Session and summary are separate optionals, so either can be absent without the other. The
// receiver's state comes in as a plain flag.
platform::ui::View sessionCard(const std::optional<DashboardSession>& session,
                               const std::optional<DashboardSessionSummary>& summary, const DashboardMetrics& metrics,
                               bool receiverRunning, const ZolvaResolvedPalette& p);
platform::ui::View latencySparklineCard(const DashboardMetrics& metrics, const DashboardSparklineSeries& series,
                                        const ZolvaResolvedPalette& p);
platform::ui::View ttftSparklineCard(const DashboardMetrics& metrics, const DashboardSparklineSeries& series,
                                     const ZolvaResolvedPalette& p);
platform::ui::View tokensPerSecSparklineCard(const DashboardMetrics& metrics, const std::optional<DashboardSession>& session,
                                             const DashboardSparklineSeries& series, const ZolvaResolvedPalette& p);
platform::ui::View hardwareGaugesCard(const DashboardMetrics& metrics, const ZolvaResolvedPalette& p);

// The caller owns the expansion state: the card is told which step is open and asks for a change
// through setExpandedStep, where an empty optional means that none is open.
struct AgentFlowInputs {
  std::optional<zolva::tracekit::Trace> trace;  // after the fallbacks
  std::optional<std::string> expandedStepSpanId;
  std::function<void(std::optional<std::string>)> setExpandedStep;
  std::function<void(const zolva::tracekit::TelemetrySpan&)> onSelectSpan;
};
platform::ui::View agentFlowCard(const AgentFlowInputs& inputs, const ZolvaResolvedPalette& p);

}  // namespace skorvel::observatory
