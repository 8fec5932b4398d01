#pragma once
// Span events as glyphs on the timeline's bars: classified into eight kinds, coalesced per kind,
// span and 2-point slice of the x axis, thinned to a limit by a stride, and handed to the canvas
// in batches so the first markers show at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Models/TraceWorkspace/TimelineLayout.h"

namespace skorvel {

enum class TimelineEventMarkerKind { promptEval, decode, tokenLifecycle, stall, recommendation, anomaly, hardware, unknown };

std::string_view rawValue(TimelineEventMarkerKind kind);
std::optional<TimelineEventMarkerKind> timelineEventMarkerKindFromRawValue(std::string_view raw);
// Whether the canvas writes the kind's label beside its glyph (stall and anomaly).
bool drawsLabel(TimelineEventMarkerKind kind);

struct TimelineEventMarker {
  const zolva::tracekit::TelemetrySpan* span = nullptr;
  const zolva::tracekit::TelemetrySpan::Event* event = nullptr;
  double x = 0, y = 0;
  TimelineEventMarkerKind kind = TimelineEventMarkerKind::unknown;

  // Span id, "|", event time (seconds since 2001, shortest round-trip text), "|", event name.
  std::string id() const;
  // "P", "D", "T", "!", "R", "A", "H", or the event's name for unknown events.
  std::string label() const;
};

struct TimelineMarkerCompactionResult {
  std::vector<TimelineEventMarker> markers;
  std::size_t sourceCount = 0;
  std::size_t coalescedCount = 0;
  std::size_t sampledCount = 0;
  std::size_t maxMarkerLimit = 0;
};

// The kind's raw value: the first of these that holds, in order: a stalled-token name, a
// prompt-eval name, a decode name, then the lifecycle, hardware, recommendation and anomaly
// classifiers; else "unknown".
std::string markerKindName(std::string_view eventName, const zolva::tracekit::TelemetryAttributes& attributes);

// The events of a layout's spans that land on the axis (inside [trace start, 2 % past its end]),
// in layout order and then event order, each with its kind and the share of the trace's duration
// at which it falls. Kinds depend on names and attributes alone and the shares on times alone, so
// one list serves every width and zoom of a model.
struct TimelineMarkerSources {
  struct Source {
    std::uint32_t layout = 0;
    const zolva::tracekit::TelemetrySpan::Event* event = nullptr;
    double fraction = 0;
    TimelineEventMarkerKind kind = TimelineEventMarkerKind::unknown;
  };
  std::vector<Source> sources;
  std::size_t layoutCount = 0;
  // The axis the fractions are of; a live run's longer axis later scales them.
  double axisLength = 0.001;
  static TimelineMarkerSources of(const TimelineLayout& layout, const zolva::tracekit::Trace& trace);
};

// Markers of every event of the laid-out spans inside [trace start, 2 % past its end]; `sources`,
// made for a layout of the same model, saves classifying and placing the events again.
std::vector<TimelineEventMarker> buildTimelineEventMarkers(const TimelineLayout& layout, const zolva::tracekit::Trace& trace,
                                                           double totalWidth, double availableWidth,
                                                           const TimelineMarkerSources* sources = nullptr);

// `spansApart` promises that the markers of one span come together and no two spans share an
// id (markers built from a layout whose span ids are unique): coalescing then only compares
// markers of the same span.
TimelineMarkerCompactionResult compactedMarkers(std::vector<TimelineEventMarker> markers, std::int64_t maxEventMarkers,
                                                double bucketWidth = 2, bool spansApart = false);

struct TimelineMarkerRenderState {
  std::size_t sourceCount = 0, coalescedCount = 0, sampledCount = 0;
  std::size_t renderedCount = 0, targetCount = 0, maxMarkerLimit = 0;
  bool isRendering = false;
  std::string aggregationLevel = "none";

  static TimelineMarkerRenderState empty() { return {}; }
  // "Markers 256/1000 • aggregation=sampled • coalesced=2000 • sampled=2000 • rendering • limit=1200"
  std::string statusText() const;
  friend bool operator==(const TimelineMarkerRenderState&, const TimelineMarkerRenderState&) = default;
};

// The survivors of one compaction, shown batch by batch. A generation raised by every start makes
// a batch meant for an older layout a no-op.
class TimelineMarkerRendering {
 public:
  explicit TimelineMarkerRendering(std::size_t batchSize = 256) : batchSize_(batchSize) {}

  // Shows the first batch; true when more batches must follow (the caller starts the task).
  bool start(TimelineMarkerCompactionResult result);
  // No lanes: nothing shown, the state empty, the generation as it was.
  void reset();
  // The next batch of generation `g`; false once `g` is stale or the last batch is in.
  bool appendBatch(std::uint64_t g);

  std::uint64_t generation() const { return generation_; }
  const TimelineMarkerRenderState& state() const { return state_; }
  // The markers drawn now: a prefix of the survivors.
  const TimelineEventMarker* markers() const { return all_ ? all_->data() : nullptr; }
  std::size_t renderedCount() const { return state_.renderedCount; }

 private:
  std::size_t batchSize_;
  std::shared_ptr<const std::vector<TimelineEventMarker>> all_;
  TimelineMarkerRenderState state_;
  std::uint64_t generation_ = 0;
};

}  // namespace skorvel
