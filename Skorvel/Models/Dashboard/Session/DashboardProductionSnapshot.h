#pragma once

// The one value the Dashboard's observatory draws from: the sessions of the loaded traces, the
// selected session and trace, the metrics of the traces in scope, the vital-ring fills, the
// sparkline series of the selected session, the receiver state and the header's context line.
// Built in one call from the application state's values; never updated in place.

#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "Skorvel/Models/Dashboard/Session/VitalMetrics.h"
#include "Skorvel/Services/DashboardMetrics.h"
#include "ZolvaTraceKit/Trace.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skorvel {

struct DashboardSparklineSeries {
  std::vector<double> latencyMs;
  std::vector<double> ttftMs;
  std::vector<double> tokensPerSecond;

  bool operator==(const DashboardSparklineSeries&) const = default;

  static const DashboardSparklineSeries empty;
  static DashboardSparklineSeries from(const std::optional<DashboardSession>& session);
  // The earliest point of a generation; the distant past for a generation without points.
  static Date generationTimestamp(const DashboardLLMGeneration& generation);
};

enum class DashboardInsightAction { filterErrors, viewSpans, viewRoute, dismiss };

// What the snapshot reads of the application state.
struct DashboardSnapshotInputs {
  std::span<const zolva::tracekit::Trace> traces;
  std::optional<std::string> dashboardSelectedSessionID;
  std::optional<zolva::tracekit::Trace> selectedTrace;
  std::size_t discoveredDeviceCount = 0;
  // The application holds a receiver and it is running.
  bool receiverRunning = false;
};

struct DashboardProductionSnapshot {
  DashboardMetrics metrics;
  VitalMetrics vitalMetrics;
  std::vector<DashboardSession> sessions;
  std::optional<DashboardSession> selectedSession;
  std::optional<zolva::tracekit::Trace> selectedTrace;
  DashboardSparklineSeries sparklineSeries;
  bool receiverLive = false;
  std::string contextMetaString;

  static DashboardProductionSnapshot from(const DashboardSnapshotInputs& inputs);
  static DashboardProductionSnapshot from(const DashboardSnapshotInputs& inputs,
                                          const DashboardSessionBuilder::BuildOptions& options);
  // With the sessions of inputs.traces already built (a DashboardSessionCache's).
  static DashboardProductionSnapshot from(const DashboardSnapshotInputs& inputs, std::vector<DashboardSession> sessions);

  static std::optional<DashboardSession> resolveSelectedSession(
      std::span<const DashboardSession> sessions, const std::optional<std::string>& selectedSessionID,
      const std::optional<zolva::tracekit::Trace>& selectedTrace);
  static std::optional<zolva::tracekit::Trace> resolveSelectedTrace(
      const std::optional<DashboardSession>& selectedSession,
      const std::optional<zolva::tracekit::Trace>& explicitSelectedTrace,
      std::span<const zolva::tracekit::Trace> traces);
  // The traces whose metrics the snapshot shows.
  static std::vector<zolva::tracekit::Trace> scopedTraces(const std::optional<DashboardSession>& selectedSession,
                                                          const std::optional<zolva::tracekit::Trace>& selectedTrace,
                                                          std::span<const zolva::tracekit::Trace> allTraces);
  // The header's context line (the field of the same name holds its result).
  static std::string makeContextMetaString(const std::optional<DashboardSession>& selectedSession,
                                       std::span<const DashboardSession> sessions, std::size_t discoveredDeviceCount,
                                       bool receiverLive);
  static VitalMetrics vitalMetricsFrom(const DashboardMetrics& metrics);
  // A trace belongs to a session when the session's origin ids hold its id or its trace-id hex.
  static bool belongs(const zolva::tracekit::Trace& trace, const DashboardSession& session);
};

// The navigation an insight's trace-opening actions need from the application state.
class DashboardTraceNavigation {
 public:
  virtual ~DashboardTraceNavigation() = default;
  virtual void selectTrace(const std::optional<zolva::tracekit::Trace>& trace) = 0;
  virtual bool isOnTraceTreePage() const = 0;
  virtual void openTraceTreePage() = 0;
  virtual bool showingMissionControl() const = 0;
  virtual void setShowingMissionControl(bool showing) = 0;
};

struct DashboardInsightRouter {
  DashboardInsightRouter() = delete;
  // Selects the trace when there is one, then lands on the trace tree page with Mission Control hidden.
  static void openTrace(const std::optional<zolva::tracekit::Trace>& trace, DashboardTraceNavigation& navigation);
};

}  // namespace skorvel
