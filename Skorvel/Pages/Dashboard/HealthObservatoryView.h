#pragma once
// The Dashboard page once traces are loaded: the header, the KPI strip, the session switcher, the
// replay of a past session and the card grid, all drawn from one snapshot that is rebuilt only when
// its inputs change.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Dashboard/ObservatoryCards.h"
#include "Skorvel/Models/Dashboard/Session/DashboardProductionSnapshot.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionCache.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionReplay.h"

namespace skorvel {

// One snapshot with what its cards summarise once: the sessions' summaries, the newest id, the
// selected session's figures and, for a past session, its replay.
struct ObservatorySnapshot {
  DashboardProductionSnapshot snapshot;
  std::vector<DashboardSessionSummary> sessionSummaries;  // in snapshot.sessions order
  std::optional<DashboardSessionSummary> selectedSummary;
  std::optional<std::string> newestSessionID;
  observatory::SessionFigures selectedFigures;
  std::shared_ptr<const DashboardSessionReplay> replay;  // while the selected session is a past one
};

// What a snapshot was built from; a new key builds a new snapshot.
struct ObservatorySnapshotKey {
  std::uint64_t tracesGeneration = 0;
  std::optional<std::string> selectedTraceID;
  std::optional<std::string> selectedSessionID;
  bool receiverRunning = false;
  std::size_t deviceCount = 0;
  friend bool operator==(const ObservatorySnapshotKey&, const ObservatorySnapshotKey&) = default;
};

struct HealthObservatoryView {
  struct State {
    std::optional<std::string> expandedStepSpanId;
    std::set<std::string> dismissedInsightIDs;
    double replayProgress = 1.0;
    bool isReplayPlaying = false;
    std::shared_ptr<const ObservatorySnapshot> cachedSnapshot;
    ObservatorySnapshotKey cachedKey;
    // The sessions of the traces, kept across generations: a new generation builds only the
    // sessions whose traces changed, and none at all when it holds the same traces.
    std::shared_ptr<DashboardSessionCache> sessions = std::make_shared<DashboardSessionCache>();
    std::uint64_t liveWindowTick = 0;  // bumped when the 5-second live window ends
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  // How many snapshots observatories have built in this process (tests and benchmarks).
  static std::uint64_t snapshotBuildCount();
  // How many times its parts (header, strip, switcher, each card) have been built (tests).
  static std::uint64_t partBuildCount();
};

}  // namespace skorvel
