#pragma once
// The reel design of the session detail: one fleet session as six full-size cards (latency,
// spans, errors, attributes, context, related), one on screen at a time, stepped round with the
// left and right arrows under a sliding transition, with six pagination dots.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct ReelSessionDetailView {
  using Severity = ObservatoryThresholdSeverity;
  static constexpr int cardCount = 6;

  SessionSummary session;
  std::shared_ptr<const MissionControlMetrics> metrics;  // only the runtime breakdown is read
  std::shared_ptr<const std::vector<NotableSession>> notable;  // not read
  std::shared_ptr<const std::vector<SessionSummary>> allSessions;
  std::function<void()> onClose;
  std::function<void(const SessionSummary&)> onSelectSession;

  struct State {
    int index = 0;
    bool focused = false;
  };

  // Circular: past the last card comes the first, before the first the last.
  static int stepped(int index, int delta);
  static std::string deviceLabel(const SessionSummary& session);
  std::optional<RuntimeStats> runtimeBaseline() const;
  // The baseline line of a latency block: its arrow and text ("▲", "42 ms vs Ollama p50") and
  // whether it is slower, faster or level; none without a baseline.
  struct BaselineDelta {
    std::string arrow;
    std::string text;
    enum class Tone { level, slower, faster } tone = Tone::level;
    friend bool operator==(const BaselineDelta&, const BaselineDelta&) = default;
  };
  std::optional<BaselineDelta> baselineDelta(std::optional<double> seconds, std::optional<double> baseline) const;
  std::vector<std::pair<std::string, std::string>> topAttributes(std::size_t limit) const;
  std::vector<SessionSummary> relatedSessions() const;

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
