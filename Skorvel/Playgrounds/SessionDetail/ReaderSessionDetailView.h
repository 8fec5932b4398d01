#pragma once
// The reader design of the session detail: one fleet session as a short written post-mortem. A
// large title with the session's breathing status dot, four measures (the degraded one glows), a
// "WHAT HAPPENED" narrative in full sentences, the spans, the root span's attributes and a few
// related sessions that open on click.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Component.h"
#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct ReaderSessionDetailView {
  using Severity = ObservatoryThresholdSeverity;
  // The one measure the strip singles out.
  enum class DegradedKpi { ttft, e2e, errors, none };
  // One run of a paragraph: a value run is set monospaced.
  struct NarrativeSegment {
    std::string text;
    bool monospaced = false;
    platform::ui::Color color;
    friend bool operator==(const NarrativeSegment&, const NarrativeSegment&) = default;
  };
  using Paragraph = std::vector<NarrativeSegment>;

  SessionSummary session;
  std::shared_ptr<const MissionControlMetrics> metrics;  // not read
  std::shared_ptr<const std::vector<NotableSession>> notable;
  std::shared_ptr<const std::vector<SessionSummary>> allSessions;
  std::function<void()> onClose;
  std::function<void(const SessionSummary&)> onSelectSession;

  const zolva::tracekit::TelemetrySpan* rootSpan() const;
  DegradedKpi degraded() const;
  std::vector<SessionSummary> related() const;
  std::vector<std::pair<std::string, std::string>> topAttributes() const;
  Paragraph buildContextParagraph() const;
  Paragraph buildLatencyParagraph() const;
  Paragraph buildHealthParagraph() const;
  std::optional<Paragraph> buildNotableParagraph() const;

  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
