#pragma once
// The production Mission Control screen. It turns the loaded traces and the device roster into
// fleet metrics 0.3 s after the last change of either (off the main thread, one computation per
// burst), shows a skeleton while the first traces load, keeps the receiver's Live/Idle flag
// current with a timer, and lays the inspected session's detail over the fleet screen; Escape and
// Ctrl+W close it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Component.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/VitalsSessionDetailView.h"

namespace skorvel {

class AppState;

struct MissionControlView {
  using Compute = std::function<MissionControlMetrics(std::span<const zolva::tracekit::Trace>,
                                                      std::span<const MissionControlDeviceRosterEntry>, Date now)>;
  // The engine; tests count its runs. Runs on worker threads as well as the main thread.
  Compute compute;
  // The wall clock of the live flag; tests fix it.
  std::function<Date()> clock;

  static constexpr double stalenessInterval = 5;
  static constexpr double timerSlack = 0.05;
  static constexpr double refreshDebounce = 0.3;
  // Up to this many spans the first rendering of new traces computes their metrics on the spot;
  // more cost more than a frame, and wait for the refresh run.
  static constexpr std::size_t interimOnMainSpanCount = 10'000;

  struct RefreshKey {
    std::uint64_t tracesGeneration = 0, deviceRosterGeneration = 0;
    bool operator==(const RefreshKey&) const = default;
  };
  struct ReceiverLiveKey {
    bool isRunning = false;
    std::optional<double> lastArrival;
    bool operator==(const ReceiverLiveKey&) const = default;
  };

  struct State {
    std::shared_ptr<const MissionControlMetrics> metrics = std::make_shared<const MissionControlMetrics>();
    bool isComputing = false;
    std::int64_t receiverLiveRefreshTick = 0;
    // While the stored metrics belong to other traces: what this key's traces give, made once.
    std::optional<RefreshKey> interimKey;
    std::shared_ptr<const MissionControlMetrics> interim;
    // The traces were too many to compute on the spot: the refresh run's metrics are awaited.
    bool awaitingRefresh = false;
  };

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  // The detail of one session over the given metrics, its actions routed to the application state.
  static VitalsSessionDetailView sessionDetail(const SessionSummary& session,
                                               const std::shared_ptr<const MissionControlMetrics>& metrics, AppState* app);

  // Eight cards in rows of three, two and three, drawn as a placeholder.
  static platform::ui::View loadingSkeleton(platform::ui::Color card);
};

}  // namespace skorvel
