#pragma once
// Trace integrity: for one trace, how every span's parent resolves, whether the tree can place
// it, how the runtime was classified and from which attributes; copies the trace id and exports
// the diagnostics as JSON. The Debug page and the workspace's diagnostics surface.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Concurrency/Executor.h"
#include "Platform/UI/Component.h"
#include "Skorvel/Services/TraceDiagnostics.h"

namespace skorvel {

struct TraceDiagnosticsView {
  // Above this many spans the snapshot is made off the main thread (it costs more than a frame)
  // while the page shows that it is computing.
  static constexpr std::size_t snapshotOnWorkerSpanCount = 10'000;

  // Where a large trace's snapshot is made; the pool below the frames when none.
  platform::concurrency::Executor* snapshotWorker = nullptr;

  struct State {
    std::optional<std::string> selectedTraceID;
    bool appeared = false;
    // The snapshot on show and what it was made from; `wantedKey` is what the page shows now, so
    // a snapshot finished for a trace no longer shown is dropped.
    std::string madeKey, wantedKey;
    std::shared_ptr<const TraceDiagnosticsSnapshot> made;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
