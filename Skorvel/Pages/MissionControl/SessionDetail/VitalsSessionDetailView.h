#pragma once
// The session detail screen: one fleet session against its fleet. A title strip with the actions
// (eval set, open in Traces, copy the trace id, follow-up star, keyboard help, close), the hero band
// (TTFT and E2E against thresholds and the runtime median, failures, device and signal), the
// lifeline, the agent trace beside the context and hardware columns, and a footer. Its render
// model is built on a worker once per key of the inputs; until it lands the regions show the
// placeholder under a "Preparing session…" card. "?" toggles the help card, "/" marks the span
// filter as focused (there is no filter field).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailRenderModel.h"

namespace skorvel {

struct VitalsSessionDetailView {
  using Severity = ObservatoryThresholdSeverity;
  using RenderModelPtr = std::shared_ptr<const SessionDetailRenderModel>;
  // Builds the render model on a worker thread; tests hold builds back. Empty: `make`.
  using Builder = std::function<SessionDetailRenderModel(const SessionSummary&, const MissionControlMetrics&,
                                                         const std::vector<NotableSession>&,
                                                         const std::vector<SessionSummary>&)>;

  SessionSummary session;
  // Shared and never changed once handed over, so a copy of the inputs is a copy of pointers.
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  std::shared_ptr<const std::vector<SessionSummary>> allSessions;
  std::function<void()> onClose;
  std::function<void(const SessionSummary&)> onSelectSession;
  std::function<void()> onCreateEvalSet;
  std::function<void()> onOpenTraceInTraces;
  std::function<void(const zolva::tracekit::TelemetrySpan&)> onOpenSpanInTraces;
  Builder build;
  // The spans column holds the session's agent trace; benchmarks measure the rest without it.
  bool embedsAgentTrace = true;

  struct State {
    std::optional<std::string> selectedSpanID;
    std::optional<std::string> flashSpanID;
    bool showAllAttributes = false;
    bool showContextAttributes = false;
    std::optional<std::string> copiedItem;
    bool showHelpOverlay = false;
    std::string spanFilter;
    bool spanFilterFocused = false;
    bool spanFilterFocus = false;
    bool hasAppearedFully = false;
    RenderModelPtr renderModel = SessionDetailRenderModel::placeholder();
    std::optional<std::string> loadedRenderModelKey;
    bool isPreparingRenderModel = false;
    bool screenFocused = false;
    // The key of the latest rendering's inputs, so a finished build can tell it is stale.
    std::string currentRenderModelKey;
  };

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  static constexpr std::size_t collapsedAttributeRows = 14;
  static constexpr double copyConfirmationSeconds = 1.4;
  // What the title strip, the hero band, the lifeline band, the footer strip and their rules take
  // of the height, and the least the detail trio gets: its toolbar, a few rows and the chip.
  static constexpr double bandsHeight = 500, trioMinimumHeight = 340;

  // The trace id and six counts of the inputs: "t42|12|1|0|3|2|40".
  std::string renderModelKey() const;
  // The stored model while it was built for the current key, else the placeholder.
  const SessionDetailRenderModel& currentRenderModel(const State& s) const { return *currentRenderModelPtr(s); }
  const RenderModelPtr& currentRenderModelPtr(const State& s) const;
  bool isRenderModelLoading(const State& s) const;
  // Worst of the TTFT, E2E and error grades.
  static Severity sessionSeverity(const SessionSummary& session);

  // The span in focus: the selected one when the model holds it, else the root span.
  static const zolva::tracekit::TelemetrySpan* attributesSpan(const SessionDetailRenderModel& model,
                                                              const std::optional<std::string>& selectedSpanID);
  // Its rows, the first 14 unless all are asked for.
  static std::vector<SessionAttributeRow> attributesList(const SessionDetailRenderModel& model,
                                                         const zolva::tracekit::TelemetrySpan* span, bool showAll);
  // What the span in focus says: its last user message and last reply (the session's for a root
  // span without messages), and the first key of each list whose value has text; the tool name
  // falls back to the span's name.
  struct ContextTexts {
    std::optional<std::string> prompt, thinking, output, toolName, toolInput, toolOutput;
  };
  static ContextTexts contextTexts(const SessionDetailRenderModel& model, const zolva::tracekit::TelemetrySpan* span);
  // The session's trace id as 32 hex digits, the id its spans were sent with (the trace's file
  // id for spans sent without one).
  static std::string traceIDText(const SessionSummary& session);
  // The trace id without "-", first 8 characters.
  static std::string shortTraceID(const std::string& traceID);
};

}  // namespace skorvel
