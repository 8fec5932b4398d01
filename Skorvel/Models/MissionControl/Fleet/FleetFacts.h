#pragma once

// What the fleet engine reads of each trace, gathered in one pass over the spans so that every
// builder works from the same figures without searching the attribute maps again (private to this
// folder).

#include "Skorvel/Models/MissionControl/Fleet/FleetTextScan.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"

#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace skorvel::fleet {

// A span the incidents and notable sessions look at: an error or a thermal signal.
struct MarkedSpan {
  const zolva::tracekit::TelemetrySpan* span = nullptr;
  std::optional<std::string> statusMessage;
  bool thermal = false;
};

struct TraceFacts {
  const zolva::tracekit::Trace* trace = nullptr;
  TraceRuntimeFilter runtime = TraceRuntimeFilter::other;
  // The samples of the spans that have them, in the trace's stored span order.
  std::vector<double> ttftMs;
  std::vector<double> e2eMs;
  std::vector<double> tokensPerSecond;
  std::vector<MarkedSpan> marked;  // in the trace's stored span order
  std::int64_t thermalSpanCount = 0;
  std::int64_t thermalEventCount = 0;
  std::int64_t errorSpanCount = 0;
  // Spans per error category (by position in kAllErrorCategories).
  std::int64_t categorySpans[std::size(kAllErrorCategories)] = {};
  // The device (id, name and host name from the identity keys), when the reader gathered signals.
  std::optional<MissionControlViewModel::DeviceInfo> device;
};

// Window-wide figures that only the engine's own pass collects.
struct Accumulator {
  std::set<std::string, std::less<>> agents;
  std::set<std::string, std::less<>> tools;
  std::set<std::string, std::less<>> models;
  double gpuPeak = 0;
  double memoryPeak = 0;
  double kvPeak = 0;
  std::int64_t aneRoutes = 0;
};

class FactReader {
 public:
  FactReader();
  ~FactReader();
  // With an accumulator, also adds the span's names, peaks and route to it. Without `signals` only
  // the latency and speed samples are read (the previous window needs no more). The traces must
  // outlive the reader (it remembers their texts by view).
  TraceFacts read(const zolva::tracekit::Trace& trace, Accumulator* accumulator = nullptr, bool signals = true);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

std::vector<TraceFacts> readAll(std::span<const zolva::tracekit::Trace> traces);

// Adds what another accumulator gathered of later traces, as if one had read them all in order.
void join(Accumulator& into, Accumulator&& from);

// One window to read: its traces, whether signals are read, and the accumulator to fill (none for
// the previous window).
struct WindowRead {
  std::span<const zolva::tracekit::Trace> traces;
  Accumulator* accumulator = nullptr;
  bool signals = true;
};

// Reads each window's traces as FactReader::read would, one after another, but with the traces cut
// into contiguous runs read on up to `threads` threads (the caller among them), each run with its
// own reader and accumulator, joined in trace order. Fewer than `minimumTraces` traces or
// `minimumSpans` spans in all, or one thread, read on the calling thread alone. The facts come
// back in each window's trace order.
std::vector<std::vector<TraceFacts>> readWindows(std::span<const WindowRead> windows, std::size_t threads,
                                                 std::size_t minimumTraces, std::size_t minimumSpans);

std::vector<SessionSummary> sessions(std::span<const TraceFacts> traces,
                                     std::span<const MissionControlViewModel::DeviceInfo> devices);
std::vector<NotableSession> notableSessions(std::span<const TraceFacts> traces,
                                            std::span<const MissionControlViewModel::DeviceInfo> devices,
                                            std::optional<double> fleetE2EP95);
std::vector<Incident> incidents(std::span<const TraceFacts> traces,
                                std::span<const MissionControlViewModel::DeviceInfo> devices);
std::vector<RuntimeStats> runtimeBreakdown(std::span<const TraceFacts> traces);
MissionControlTrendSeries trendSeries(std::span<const TraceFacts> traces);
void categorize(const zolva::tracekit::TelemetrySpan& span, const std::optional<std::string>& statusMessage,
                std::map<ErrorCategory, std::int64_t>& breakdown);
// Adds the categories a reader found for a trace's spans (as categorize does span by span).
void addCategories(const TraceFacts& trace, std::map<ErrorCategory, std::int64_t>& breakdown);
// classifyErrorText(searchableText(...)) without building the text.
std::optional<ErrorCategory> classifySpanText(std::string_view name,
                                              const zolva::tracekit::TelemetryAttributes& attributes,
                                              const std::optional<std::string>& statusMessage);

}  // namespace skorvel::fleet
