#pragma once
// The inspector design: one session's trace in three panes, an outline of the span tree, the
// selected span's inspector (identity, stats, lifeline, failure, attributes, place in the tree)
// and a chronology of span starts and ends; ↑ and ↓ step the selection through the outline.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

// One outline row: a span and its number of ancestors.
struct InspectorRow {
  std::string id;
  zolva::tracekit::TelemetrySpan span;
  std::int64_t depth = 0;

  // Roots (spans without a parent in the trace) by start, each followed depth-first by its
  // descendants; spans whose parents loop come last. Every span gives exactly one row.
  static std::vector<InspectorRow> build(const zolva::tracekit::Trace& trace);
};

// A span's start, or its end (an error end for a failed span), in time order.
struct InspectorEvent {
  enum class Kind { start, end, error };
  std::string spanID;
  zolva::tracekit::TelemetryDate time = 0;
  Kind kind = Kind::start;
  zolva::tracekit::TelemetrySpan span;

  static std::vector<InspectorEvent> build(const zolva::tracekit::Trace& trace);
};

struct InspectorSessionDetailView {
  SessionSummary session;
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  std::shared_ptr<const std::vector<SessionSummary>> allSessions;
  std::function<void()> onClose;
  std::function<void(const SessionSummary&)> onSelectSession;

  struct State {
    std::optional<std::string> selectedSpanID;
    std::optional<std::int64_t> hoveredEventIdx;
    bool focused = false;  // the design's column holds the keyboard
  };

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  // The selected span, else the first ordered span; none only for a trace without spans.
  static std::optional<zolva::tracekit::TelemetrySpan> selectedSpan(const zolva::tracekit::Trace& trace,
                                                                    const std::optional<std::string>& selectedSpanID);
  // The first failed span by start, else the first span.
  static std::optional<std::string> defaultSelection(const zolva::tracekit::Trace& trace);
  // One outline row up (-1) or down (+1), wrapping; the first row when nothing (or nothing known) is selected.
  static std::optional<std::string> steppedSelection(const zolva::tracekit::Trace& trace,
                                                     const std::optional<std::string>& selectedSpanID, int step);

  // Attributes sorted by key (Unicode scalars after NFC), without error.kind and error.message, at most 20.
  struct Attribute {
    std::string key;
    std::string value;
  };
  static std::vector<Attribute> attributeRows(const zolva::tracekit::TelemetrySpan& span);
  static std::string errorKind(const zolva::tracekit::TelemetrySpan& span);     // "UNKNOWN" without a text
  static std::string errorMessage(const zolva::tracekit::TelemetrySpan& span);  // "(no message)"

  struct Chain {
    std::optional<zolva::tracekit::TelemetrySpan> parent;
    std::string parentText;    // the parent's name or "— root —"
    std::string siblingsText;  // "2 others", "1 other", "0 others"
    std::string childrenText;
  };
  static Chain chain(const zolva::tracekit::Trace& trace, const zolva::tracekit::TelemetrySpan& span);

  // Whole milliseconds of seconds, halves away from zero; "—" beyond a count.
  static std::string wholeMs(double seconds);
  // "+12" for an offset, "-3" for a negative one: the sign shows once.
  static std::string signedWholeMs(double seconds);
};

}  // namespace skorvel
