/*
 * Carries an enrichment along its path: a request holds the trace to work on, a snapshot holds the
 * result, and the error, resolution and status classes each wrap a variant naming one outcome or
 * state. TraceEnrichmentStatus::from reduces a resolution to a status, keeping the provider and
 * the texts but not the snapshot. The three wrappers have no default constructor, so a value has
 * to start as a definite case, and containers that default-build elements, such as std::map
 * through operator[], cannot hold them that way.
 */
#pragma once

// The values that carry a trace enrichment between the enrichment service, the application state
// and the agent-trace views: request, snapshot and its parts, provider error, coordinator
// resolution and per-trace status. Plain immutable data; never written to a file.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

enum class TraceEnrichmentProviderKind { foundationModels, rules };
// "foundationModels", "rules".
std::string_view rawValue(TraceEnrichmentProviderKind kind);
// Exact, case-sensitive match of a raw value; nothing otherwise.
std::optional<TraceEnrichmentProviderKind> traceEnrichmentProviderKindFromRawValue(std::string_view text);

enum class TraceEnrichmentPhase { plan, gather, analyze, synthesize, complete, unknown };
// The case name.
std::string_view rawValue(TraceEnrichmentPhase phase);
// Exact match of a case name. Unrecognised text gives an empty optional, not the unknown case, so
// a caller who wants unknown must choose it.
std::optional<TraceEnrichmentPhase> traceEnrichmentPhaseFromRawValue(std::string_view text);

struct TraceEnrichmentPhaseSegment {
  std::string id;
  TraceEnrichmentPhase phase = TraceEnrichmentPhase::unknown;
  std::string label;
  double startOffsetMs = 0;  // after the trace start; never negative
  // Empty is distinct from 0: a segment without an end and one ending at the trace start compare
  // unequal.
  std::optional<double> endOffsetMs;

  friend bool operator==(const TraceEnrichmentPhaseSegment&, const TraceEnrichmentPhaseSegment&) = default;
};

struct TraceToolBurstGroup {
  std::string id;
  std::string toolName;
  // Starts at 1, so a default-built group already counts one call while callIDs is still empty.
  std::int64_t count = 1;
  double totalDurationMs = 0;
  double firstObservedAt = 0;  // seconds since 2001-01-01 UTC
  double lastObservedAt = 0;
  std::string reason;
  std::vector<std::string> callIDs;

  friend bool operator==(const TraceToolBurstGroup&, const TraceToolBurstGroup&) = default;
};

struct TraceEnrichmentSummary {
  std::string goal;
  std::string whatHappened;
  std::string outcome;
  // Plain text that this type does not check; the default is an empty string, which is none of the
  // three.
  std::string confidence;  // "high", "medium" or "low"
  std::vector<std::string> warnings;

  friend bool operator==(const TraceEnrichmentSummary&, const TraceEnrichmentSummary&) = default;
};

struct TraceEnrichmentSnapshot {
  std::string traceID;  // 32 lower-case hex characters
  TraceEnrichmentSummary summary;
  std::vector<TraceEnrichmentPhaseSegment> phaseSegments;
  std::vector<TraceToolBurstGroup> groupedToolBursts;
  // Ordered by span id, so walking the lines gives the same sequence for the same content.
  std::map<std::string, std::string> whyLinesByNodeID;  // span id (16 hex) -> one sentence
  TraceEnrichmentProviderKind provider = TraceEnrichmentProviderKind::rules;
  // Takes part in equality: two snapshots with the same content but different generation times are
  // unequal, and code that looks for real changes must compare the parts.
  double generatedAt = 0;  // seconds since 2001-01-01 UTC

  friend bool operator==(const TraceEnrichmentSnapshot&, const TraceEnrichmentSnapshot&) = default;
};

// No equality: it holds a whole trace.
struct TraceEnrichmentRequest {
  zolva::tracekit::Trace trace;
  // Off by default, so a caller must ask for payloads explicitly.
  bool includePayloads = false;
  std::int64_t maxLatencyMs = 1200;
};

// Holds exactly one of four cases. Unavailable and Failed both carry a reason but stay separate
// types, so equal texts in different cases still compare unequal.
class TraceEnrichmentError {
 public:
  struct Unavailable {
    std::string reason;
    friend bool operator==(const Unavailable&, const Unavailable&) = default;
  };
  struct Failed {
    std::string reason;
    friend bool operator==(const Failed&, const Failed&) = default;
  };
  struct Timeout {
    friend bool operator==(const Timeout&, const Timeout&) = default;
  };
  struct ParseFailure {
    friend bool operator==(const ParseFailure&, const ParseFailure&) = default;
  };
  using Value = std::variant<Unavailable, Failed, Timeout, ParseFailure>;

  // Left implicit on purpose of the factories below: they return a Value, which this constructor
  // turns into the class. Marking it explicit would stop them compiling. The other two wrappers
  // rely on the same conversion.
  TraceEnrichmentError(Value v) : value(std::move(v)) {}
  static TraceEnrichmentError unavailable(std::string reason) { return Value(Unavailable{std::move(reason)}); }
  static TraceEnrichmentError failed(std::string reason) { return Value(Failed{std::move(reason)}); }
  static TraceEnrichmentError timeout() { return Value(Timeout{}); }
  static TraceEnrichmentError parseFailure() { return Value(ParseFailure{}); }

  // The reason for unavailable and failed; "Timed out generating enrichment." and
  // "Unable to parse enrichment payload." for the other two.
  std::string description() const;

  friend bool operator==(const TraceEnrichmentError&, const TraceEnrichmentError&) = default;
  Value value;
};

// How a request ended. Ready and Fallback both hold a usable snapshot, and Fallback adds why it
// was used; Unavailable and Failed hold only text. Use snapshot() when the difference between the
// first two does not matter.
class TraceEnrichmentResolution {
 public:
  struct Ready {
    TraceEnrichmentSnapshot snapshot;
    friend bool operator==(const Ready&, const Ready&) = default;
  };
  struct Fallback {
    TraceEnrichmentSnapshot snapshot;
    std::string reason;
    friend bool operator==(const Fallback&, const Fallback&) = default;
  };
  struct Unavailable {
    std::string reason;
    friend bool operator==(const Unavailable&, const Unavailable&) = default;
  };
  struct Failed {
    std::string message;
    friend bool operator==(const Failed&, const Failed&) = default;
  };
  using Value = std::variant<Ready, Fallback, Unavailable, Failed>;

  TraceEnrichmentResolution(Value v) : value(std::move(v)) {}
  static TraceEnrichmentResolution ready(TraceEnrichmentSnapshot s) { return Value(Ready{std::move(s)}); }
  static TraceEnrichmentResolution fallback(TraceEnrichmentSnapshot s, std::string reason) {
    return Value(Fallback{std::move(s), std::move(reason)});
  }
  static TraceEnrichmentResolution unavailable(std::string reason) { return Value(Unavailable{std::move(reason)}); }
  static TraceEnrichmentResolution failed(std::string message) { return Value(Failed{std::move(message)}); }

  // The snapshot of ready and fallback; nullptr otherwise.
  const TraceEnrichmentSnapshot* snapshot() const;

  friend bool operator==(const TraceEnrichmentResolution&, const TraceEnrichmentResolution&) = default;
  Value value;
};

// The light counterpart of a resolution. Since it keeps the provider in place of the snapshot, two
// ready resolutions with different snapshots but the same provider give equal statuses, so a
// change of status cannot serve as the signal for new content.
class TraceEnrichmentStatus {
 public:
  struct Ready {
    // Has no default value; the ready factory supplies it.
    TraceEnrichmentProviderKind provider;
    friend bool operator==(const Ready&, const Ready&) = default;
  };
  struct Fallback {
    TraceEnrichmentProviderKind provider;
    std::string reason;
    friend bool operator==(const Fallback&, const Fallback&) = default;
  };
  struct Unavailable {
    std::string reason;
    friend bool operator==(const Unavailable&, const Unavailable&) = default;
  };
  struct Failed {
    std::string message;
    friend bool operator==(const Failed&, const Failed&) = default;
  };
  // Idle and Loading have no counterpart in a resolution, so from() never yields them; they come
  // from idle() and loading().
  struct Idle {
    friend bool operator==(const Idle&, const Idle&) = default;
  };
  struct Loading {
    friend bool operator==(const Loading&, const Loading&) = default;
  };
  using Value = std::variant<Ready, Fallback, Unavailable, Failed, Idle, Loading>;

  TraceEnrichmentStatus(Value v) : value(std::move(v)) {}
  static TraceEnrichmentStatus ready(TraceEnrichmentProviderKind p) { return Value(Ready{p}); }
  static TraceEnrichmentStatus fallback(TraceEnrichmentProviderKind p, std::string reason) {
    return Value(Fallback{p, std::move(reason)});
  }
  static TraceEnrichmentStatus unavailable(std::string reason) { return Value(Unavailable{std::move(reason)}); }
  static TraceEnrichmentStatus failed(std::string message) { return Value(Failed{std::move(message)}); }
  static TraceEnrichmentStatus idle() { return Value(Idle{}); }
  static TraceEnrichmentStatus loading() { return Value(Loading{}); }

  // Case by case: ready and fallback take the snapshot's provider, the others carry their text.
  static TraceEnrichmentStatus from(const TraceEnrichmentResolution& resolution);

  friend bool operator==(const TraceEnrichmentStatus&, const TraceEnrichmentStatus&) = default;
  Value value;
};

}  // namespace skorvel
