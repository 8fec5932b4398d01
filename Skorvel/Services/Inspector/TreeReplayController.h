/*
 * Declares the observable state of a replay, its private timeline entries, and the conversion
 * between speed steps and numbers.
 */
#pragma once

// The state of a replay of one trace's span tree: visible spans, expanded nodes, progress, speed.

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/Observable.h"

namespace skorvel {

class TreeReplayController : public platform::ui::Observable {
public:
  enum class ReplaySpeed { half, normal, double_, five, ten };

  struct ReplaySpeeds {
    // fromRawValue searches this list, so a new speed must be added both here and to the switch in
    // rawValue. Left out here, it could not be parsed back; left out of the switch, it would read
    // as 1.0.
    static constexpr std::array<ReplaySpeed, 5> allCases{ReplaySpeed::half, ReplaySpeed::normal, ReplaySpeed::double_,
                                                         ReplaySpeed::five, ReplaySpeed::ten};
    static double rawValue(ReplaySpeed speed);
    /// Exactly 0.5, 1, 2, 5 and 10.
    static std::optional<ReplaySpeed> fromRawValue(double raw);
  };

  platform::ui::Tracked<bool> isActive{false};
  platform::ui::Tracked<bool> isPlaying{false};
  platform::ui::Tracked<double> replayProgress{0};
  platform::ui::Tracked<ReplaySpeed> speed{ReplaySpeed::normal};
  // A set ordered by id text, so iterating it does not follow the spans' start times.
  platform::ui::Tracked<std::set<std::string>> visibleSpanIDs;
  platform::ui::Tracked<std::set<std::string>> replayExpandedNodeIDs;
  platform::ui::Tracked<platform::foundation::Date> traceStartTime{0};
  platform::ui::Tracked<platform::foundation::Date> traceEndTime{0};
  platform::ui::Tracked<double> traceDuration{0};

private:
  struct SpanTimelineEntry {
    std::string id;
    platform::foundation::Date startTime = 0;
    platform::foundation::Date endTime = 0;
    bool isError = false;
    std::vector<std::string> parentChain;
    friend bool operator==(const SpanTimelineEntry&, const SpanTimelineEntry&) = default;
  };

  std::vector<SpanTimelineEntry> spanTimeline;
  // Holds entries by value, not references into spanTimeline, so a change to an entry in one
  // container does not show in the other.
  std::map<std::string, SpanTimelineEntry> spanLookup;
  std::optional<platform::concurrency::TaskHandle<void>> replayTask;
};

}  // namespace skorvel
