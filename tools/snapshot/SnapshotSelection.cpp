/*
 * Brings the application's state to what the command line asks for by walking a table of steps in
 * order. Each step reads its own option, does nothing and succeeds when that option is absent, and
 * otherwise changes AppState or returns a message naming the unmatched value. The first error ends
 * the walk. The order carries meaning: the span step looks at the trace that the trace step has
 * just selected.
 */
#include "tools/snapshot/SnapshotSelection.h"

#include <array>
#include <optional>

#include "Platform/Foundation/Date.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"

namespace skorvel::snapshot {

namespace {

namespace tk = zolva::tracekit;
using Applied = std::expected<void, std::string>;

constexpr std::size_t kChoicesShown = 5;

// Changes ASCII letters only, so the result does not depend on the locale. Callers lowercase just
// the wanted value, so it can equal an id's text only where that text has no capitals.
std::string lowercased(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// Builds the hint that ends an error message. With seven traces loaded it names the first five and
// ends in "and 2 more"; with exactly five there is no such ending.
std::string traceChoices(const std::vector<tk::Trace>& traces) {
  if (traces.empty()) return "no traces are loaded";
  std::string out = "loaded: ";
  for (std::size_t i = 0; i < traces.size() && i < kChoicesShown; ++i)
    out += (i ? ", " : "") + traces[i].id() + " (" + traces[i].traceID().text() + ")";
  if (traces.size() > kChoicesShown) out += " and " + std::to_string(traces.size() - kChoicesShown) + " more";
  return out;
}

std::string spanChoices(const tk::Trace& trace) {
  const auto spans = trace.spans();
  if (spans.empty()) return "the trace has no spans";
  std::string out = "spans: ";
  for (std::size_t i = 0; i < spans.size() && i < kChoicesShown; ++i)
    out += (i ? ", " : "") + spans[i].spanId.text() + " " + spans[i].name;
  if (spans.size() > kChoicesShown) out += " and " + std::to_string(spans.size() - kChoicesShown) + " more";
  return out;
}

// An exact id is tried on all traces before any trace id is compared, so it wins even over an
// earlier trace whose hex would match. The result points into the given vector and is valid only
// while that stays unchanged.
const tk::Trace* findTrace(const std::vector<tk::Trace>& traces, std::string_view wanted) {
  for (const auto& trace : traces)
    if (trace.id() == wanted) return &trace;
  const std::string hex = lowercased(wanted);
  for (const auto& trace : traces)
    if (trace.traceID().text() == hex) return &trace;
  return nullptr;
}

// Hands back a copy of the first match, which callers can move into the selection without tying it
// to the trace's own span list.
std::optional<tk::TelemetrySpan> findSpan(const tk::Trace& trace, const std::string& hex) {
  for (const auto& span : trace.spans())
    if (span.spanId.text() == hex) return span;
  return std::nullopt;
}

Applied selectTrace(const SnapshotOptions& options, SnapshotTarget& target) {
  if (!options.trace) return {};
  const auto& traces = target.app.traces();
  const tk::Trace* trace = findTrace(traces, *options.trace);
  if (!trace) {
    return std::unexpected("no loaded trace has the id or file name \"" + *options.trace + "\" (" +
                           traceChoices(traces) + ")");
  }
  target.app.selectTrace(*trace);
  return {};
}

Applied selectSpan(const SnapshotOptions& options, SnapshotTarget& target) {
  if (!options.span) return {};
  const std::string hex = lowercased(*options.span);
  // When a trace was named too, only that trace is searched: a span that exists solely in another
  // loaded trace is an error here, and the message lists the spans of the selected one.
  if (const auto& selected = target.app.selectedTrace(); options.trace && selected) {
    auto span = findSpan(*selected, hex);
    if (!span) {
      return std::unexpected("no span \"" + *options.span + "\" in trace \"" + selected->id() + "\" (" +
                             spanChoices(*selected) + ")");
    }
    target.app.selectSpan(std::move(span));
    return {};
  }
  // Without --trace the span's own trace is selected with it.
  for (const auto& trace : target.app.traces()) {
    // If several traces hold the same span id, the first loaded one is taken.
    if (auto span = findSpan(trace, hex)) {
      target.app.selectTrace(trace);
      target.app.selectSpan(std::move(span));
      return {};
    }
  }
  return std::unexpected("no loaded trace has a span \"" + *options.span + "\" (" +
                         traceChoices(target.app.traces()) + "; name one with --trace to see its spans)");
}

Applied showSurface(const SnapshotOptions& options, SnapshotTarget& target) {
  if (options.surface) target.app.traceWorkspaceSurface = *options.surface;
  return {};
}

Applied showWorkspaceLayout(const SnapshotOptions& options, SnapshotTarget& target) {
  if (options.workspacePlayground) target.app.workspacePlaygroundLayout = *options.workspacePlayground;
  return {};
}

Applied showPage(const SnapshotOptions& options, SnapshotTarget& target) {
  if (options.page) target.app.activePage = *options.page;
  return {};
}

// The app's id, the 32 hex digits after its last "-", or the trace id itself.
bool namesTrace(const tk::Trace& trace, std::string_view wanted) {
  if (trace.id() == wanted) return true;
  const std::string hex = lowercased(wanted);
  // Only the part after the last dash counts, whatever its length: "run-2-AB12" is found by "ab12"
  // or "AB12", but not by "2-AB12". An id without a dash goes straight to the trace id comparison.
  const auto dash = trace.id().rfind('-');
  if (dash != std::string::npos && lowercased(trace.id().substr(dash + 1)) == hex) return true;
  return trace.traceID().text() == hex;
}

Applied openSession(const SnapshotOptions& options, SnapshotTarget& target) {
  if (!options.session) return {};
  const auto& traces = target.app.traces();
  // Sessions are worked out afresh from the loaded traces and the current time, so a trace can be
  // loaded and still have no session to open. That is why the error below speaks of the fleet yet
  // lists the loaded traces.
  const auto metrics = MissionControlViewModel::compute(traces, target.app.missionControlDeployedDevices(),
                                                        platform::foundation::currentDate());
  for (const auto& session : metrics.allSessions) {
    if (!namesTrace(session.trace, *options.session)) continue;
    target.app.showingMissionControl = true;
    target.app.setInspectedSession(session);
    return {};
  }
  return std::unexpected("no session of the fleet has the trace \"" + *options.session + "\" (" + traceChoices(traces) + ")");
}

// Row order is execution order. Moving "--span" above "--trace" would make it search whatever
// trace was selected before.
constexpr std::array kSteps{
    SnapshotStep{"--trace", selectTrace},
    SnapshotStep{"--span", selectSpan},
    SnapshotStep{"--surface", showSurface},
    SnapshotStep{"--workspace-layout", showWorkspaceLayout},
    SnapshotStep{"--page", showPage},
    SnapshotStep{"--session", openSession},
};

}  // namespace

std::span<const SnapshotStep> snapshotSteps() { return kSteps; }

// Steps that already ran are not undone on failure: with a valid "--trace" and an unknown
// "--span", the trace stays selected, the error is returned and the surface step never runs.
std::expected<void, std::string> applySnapshotSteps(const SnapshotOptions& options, SnapshotTarget& target) {
  for (const auto& step : kSteps)
    if (auto applied = step.apply(options, target); !applied) return applied;
  return {};
}

}  // namespace skorvel::snapshot
