#pragma once
// The compare design: one session against its runtime peers (latency cards with the fleet's
// references and an error card), its device peers (distributions) and its related sessions.
// No state: a pure function of its inputs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"

namespace skorvel {

struct CompareSessionDetailView {
  SessionSummary session;
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  std::shared_ptr<const std::vector<SessionSummary>> allSessions;
  std::function<void()> onClose;
  std::function<void(const SessionSummary&)> onSelectSession;

  platform::ui::View body(platform::ui::Context& ctx) const;

  // The peer sets, in the fleet's order; the session is among its own peers.
  std::optional<RuntimeStats> runtimeStats() const;
  std::vector<SessionSummary> runtimePeers() const;
  std::vector<SessionSummary> devicePeers() const;
  // Other sessions on the same runtime or the same device name (exactly), newest first, at most 6.
  std::vector<SessionSummary> relatedSessions() const;

  // Share of samples at or below `current`, 0–100 rounded; none without a value or samples.
  static std::optional<std::int64_t> percentile(const std::vector<double>& samples, std::optional<double> current);
  struct Difference {
    double ms = 0;
    double percent = 0;  // 0 when the p50 is not above 0
    enum class Tone { worse, better, even } tone = Tone::even;
    friend bool operator==(const Difference&, const Difference&) = default;
  };
  static Difference difference(double value, double p50);
  // "+56 ms", "(+33%)"; "-3 ms" shows its sign once.
  static std::string differenceText(double ms);
  static std::string relativeText(double percent);
  struct RugBounds {
    double lower = 0, upper = 1;
  };
  static RugBounds rugBounds(const std::vector<double>& samples);
  // The bound's label: the value cut to a whole number, then the unit; "—" beyond a count.
  static std::string boundLabel(double bound, const std::string& unit);
  // Width of one tape cell for `spans` cells on `width` points (at least 2).
  static double tapeCellWidth(double width, std::size_t spans);
  // "4 of 44 spans failed"; "0 of 1 span failed".
  static std::string failureSummary(std::int64_t failures, std::size_t spanTotal);
  static std::string peerText(std::size_t peers, TraceRuntimeFilter runtime);       // "vs 3 Ollama peers"
  static std::string devicePeerCountText(std::size_t peers);                        // "2 sessions · last 24h"
};

}  // namespace skorvel
