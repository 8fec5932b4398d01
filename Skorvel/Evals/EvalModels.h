/*
 * Defines the data that evaluation code passes around and stores, along with the functions that
 * convert its enumerations to and from text. Records refer to each other by string ids: a run
 * names its set and perhaps a snapshot, an item result names its item, and a queued job names its
 * set and later a run. Nothing here checks that such an id resolves, so code that follows one has
 * to handle a missing target. The fields are public and totals are stored beside the lists they
 * describe, which leaves whoever changes a record to keep them in step. EvalArtifacts gathers the
 * stored lists into one value.
 */
#pragma once

// The records of local evaluations: sets with their items and gate policy, runs with per-item
// results, replay snapshots, queue jobs and the whole stored data. Plain values, compared field by
// field; records with an `id` are identified by it in lists.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Insights/PromptResponseQualityReport.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel {

using EvalDate = platform::foundation::Date;

// Enumerators are stored by name, so reordering them doesn't disturb saved data, while renaming or
// adding one needs the matching table in EvalModels.cpp changed too.
enum class EvalRunMode { replay, live };
enum class EvalPinStrictness { required, preferred };
enum class EvalRunStatus { running, passed, failed, partial, error };
enum class EvalItemStatus { passed, failed, error };
enum class EvalViolationType { tierDrop, newHighIssue, citationBreach, tokenIncrease, pinUnavailable, determinismMismatch };
enum class EvalViolationSeverity { high, medium, low };
enum class EvalPinResolutionSource { itemPin, setDefault, requestPayload, fallback, none };
enum class EvalQueueJobStatus { pending, running, completed, failed, canceled, interrupted };
enum class EvalTrendWindow { sevenDays, thirtyDays, ninetyDays, all };

// Raw values are the case names, exactly; parsing is case-sensitive.
std::string_view rawValue(EvalRunMode value);
std::string_view rawValue(EvalPinStrictness value);
std::string_view rawValue(EvalRunStatus value);
std::string_view rawValue(EvalItemStatus value);
std::string_view rawValue(EvalViolationType value);
std::string_view rawValue(EvalViolationSeverity value);
std::string_view rawValue(EvalPinResolutionSource value);
std::string_view rawValue(EvalQueueJobStatus value);
std::string_view rawValue(EvalTrendWindow value);

// Defined for each of these enumerations only; declared here so that no caller instantiates the
// primary template.
template <class E>
std::optional<E> evalEnumFromRawValue(std::string_view raw);
// The type has to be spelled out at the call, as in evalEnumFromRawValue<EvalRunMode>("live"),
// because it appears only in the return type and can't be deduced. For a type without a
// specialization the call compiles but fails to link, since the primary template has no body.
template <>
std::optional<EvalRunMode> evalEnumFromRawValue<EvalRunMode>(std::string_view raw);
template <>
std::optional<EvalPinStrictness> evalEnumFromRawValue<EvalPinStrictness>(std::string_view raw);
template <>
std::optional<EvalRunStatus> evalEnumFromRawValue<EvalRunStatus>(std::string_view raw);
template <>
std::optional<EvalItemStatus> evalEnumFromRawValue<EvalItemStatus>(std::string_view raw);
template <>
std::optional<EvalViolationType> evalEnumFromRawValue<EvalViolationType>(std::string_view raw);
template <>
std::optional<EvalViolationSeverity> evalEnumFromRawValue<EvalViolationSeverity>(std::string_view raw);
template <>
std::optional<EvalPinResolutionSource> evalEnumFromRawValue<EvalPinResolutionSource>(std::string_view raw);
template <>
std::optional<EvalQueueJobStatus> evalEnumFromRawValue<EvalQueueJobStatus>(std::string_view raw);
template <>
std::optional<EvalTrendWindow> evalEnumFromRawValue<EvalTrendWindow>(std::string_view raw);
template <>
std::optional<TraceRuntimeFilter> evalEnumFromRawValue<TraceRuntimeFilter>(std::string_view raw);

// Quality-tier bands the tier rule counts in: "S+" 6 ... "D" 1, anything else 0.
struct EvalTierBand {
  // The default equals the result for unrecognized text, so an unset band and an unknown tier
  // can't be told apart.
  int value = 0;
  // Upper-cases the text first; "s+" is 6, " A" is 0.
  static EvalTierBand fromTier(std::string_view tier);
};

// The defaults already lie within the clamped ranges. Assigning fields directly checks nothing, so
// values from outside should go through clamped() before they are used or stored.
struct EvalGateConfig {
  std::int64_t maxTierDropBands = 2;
  bool failOnNewHighSeverityIssue = true;
  bool failOnCitationBreach = true;
  // In percent, not as a fraction: 20.0 is twenty percent, and 0.2 would be a fifth of one
  // percent.
  double maxTokenIncreasePercent = 20.0;

  // Clamped into the stored ranges: bands 0...6, percent 0...500.
  EvalGateConfig clamped() const;
  // A NaN percent makes a config unequal even to its own copy; clamped() replaces NaN with 0 and
  // so restores ordinary equality.
  friend bool operator==(const EvalGateConfig&, const EvalGateConfig&) = default;
};

struct EvalItem {
  std::string id;
  std::string sourceTraceID;
  std::string label;
  std::string requestBody;
  // Absent and empty are different values here, for equality and in JSON, where only the absent
  // one is left out.
  std::optional<std::string> responseBodyBaseline;
  bool requiresCitations = false;
  std::vector<std::string> tags;
  EvalDate createdAt = 0;
  // The runtime and the model are separate optionals, so either can be pinned alone. pinStrictness
  // holds a value even when neither is set; test the pins first.
  std::optional<TraceRuntimeFilter> pinnedRuntime;
  std::optional<std::string> pinnedModel;
  EvalPinStrictness pinStrictness = EvalPinStrictness::required;

  friend bool operator==(const EvalItem&, const EvalItem&) = default;
};

struct EvalSet {
  std::string id;
  std::string name;
  std::string details;
  EvalDate createdAt = 0;
  // Takes part in equality, so two sets with the same contents but different update times compare
  // unequal. Nothing here advances it; the code that edits a set has to.
  EvalDate updatedAt = 0;
  std::vector<EvalItem> items;
  // Independent of defaultPinnedRuntime below: setting one doesn't change the other.
  std::optional<TraceRuntimeFilter> defaultRuntime;
  EvalRunMode defaultRunMode = EvalRunMode::replay;
  EvalGateConfig gateConfig;
  std::optional<TraceRuntimeFilter> defaultPinnedRuntime;
  std::optional<std::string> defaultPinnedModel;

  friend bool operator==(const EvalSet&, const EvalSet&) = default;
};

struct EvalItemMetrics {
  std::int64_t requestTokenEstimate = 0;
  std::int64_t responseTokenEstimate = 0;
  // Stored, not computed: code that changes either estimate has to update the total as well.
  std::int64_t totalTokens = 0;
  // Absent means that no duration was recorded, which is different from a measured 0.
  std::optional<double> durationMs;
  bool citationDetected = false;
  std::int64_t highIssueCount = 0;

  friend bool operator==(const EvalItemMetrics&, const EvalItemMetrics&) = default;
};

// A default-constructed violation is already a blocking tier drop of high severity, so set every
// field when building one. Severity and blocking are independent; neither is derived from the
// other.
struct EvalGateViolation {
  std::string id;
  EvalViolationType type = EvalViolationType::tierDrop;
  EvalViolationSeverity severity = EvalViolationSeverity::high;
  std::string message;
  std::string actual;
  std::string expected;
  bool blocking = true;

  friend bool operator==(const EvalGateViolation&, const EvalGateViolation&) = default;
};

// A summary kept beside the run's item results. It isn't recalculated when those change, so
// replace both together.
struct EvalRunAggregate {
  std::int64_t totalItems = 0;
  std::int64_t passedItems = 0;
  std::int64_t failedItems = 0;
  std::int64_t errorItems = 0;
  // Has to stay finite, or encoding the run fails. With no items, keep the 0 instead of dividing
  // by the count.
  double meanScore = 0;
  std::string overallTier;
  std::int64_t blockingViolations = 0;
  std::int64_t highViolations = 0;
  // Absent means there is no figure to show; 0 means no change.
  std::optional<double> tokenDeltaPercent;

  friend bool operator==(const EvalRunAggregate&, const EvalRunAggregate&) = default;
};

// Carries its own copies of the label and request body, so a result stays readable after its item
// is edited or removed. `id` identifies the result, `itemID` the item it came from.
struct EvalRunItemResult {
  std::string id;
  std::string itemID;
  std::string label;
  std::string requestBody;
  std::string responseBody;
  PromptResponseQualityReport requestQuality;
  PromptResponseQualityReport responseQuality;
  EvalItemMetrics metrics;
  std::vector<EvalGateViolation> gateViolations;
  // Starts as passed, so code that handles an error has to set the status as well as
  // executionError.
  EvalItemStatus status = EvalItemStatus::passed;
  std::optional<std::string> executionError;
  std::optional<TraceRuntimeFilter> resolvedRuntime;
  std::optional<std::string> resolvedModel;
  EvalPinResolutionSource pinResolutionSource = EvalPinResolutionSource::none;
  std::optional<std::string> pinWarning;

  friend bool operator==(const EvalRunItemResult&, const EvalRunItemResult&) = default;
};

struct EvalRun {
  std::string id;
  std::string evalSetID;
  EvalDate startedAt = 0;
  // Setting this can move a run in newest-first lists: one started at 100 sorts by 100 until it
  // completes at 160, then by 160.
  std::optional<EvalDate> completedAt;
  EvalRunMode mode = EvalRunMode::replay;
  std::optional<TraceRuntimeFilter> runtime;
  // The default is passed, not running, so code that starts a run has to set the status itself.
  EvalRunStatus status = EvalRunStatus::passed;
  std::vector<EvalRunItemResult> items;
  EvalRunAggregate aggregate;
  std::optional<std::string> baselineRunID;
  std::optional<std::string> snapshotID;
  bool deterministicReplay = false;
  std::optional<std::string> baselineSelectionRunID;

  // completedAt, else startedAt: the key of every newest-first order of runs.
  EvalDate sortDate() const { return completedAt.value_or(startedAt); }
  friend bool operator==(const EvalRun&, const EvalRun&) = default;
};

// Copies the parts of an item that it holds, so later edits to the set don't reach the snapshot.
// The source trace, tags and creation date of the item are not carried over.
struct EvalReplaySnapshotItem {
  std::string id;
  std::string itemID;
  std::string label;
  std::string requestBody;
  std::optional<std::string> responseBodyBaseline;
  bool requiresCitations = false;
  std::optional<TraceRuntimeFilter> pinnedRuntime;
  std::optional<std::string> pinnedModel;
  EvalPinStrictness pinStrictness = EvalPinStrictness::required;

  friend bool operator==(const EvalReplaySnapshotItem&, const EvalReplaySnapshotItem&) = default;
};

struct EvalReplaySnapshot {
  std::string id;
  std::string evalSetID;
  std::string name;
  EvalDate createdAt = 0;
  // Kept separately from items.size(); whoever builds a snapshot has to set both to the same
  // number.
  std::int64_t itemCount = 0;
  std::vector<EvalReplaySnapshotItem> items;
  std::string analyzerVersion;
  std::string tokenizerVersion;
  std::string normalizationVersion;
  std::string localeIdentifier;
  // The snapshot holds this text but no EvalGateConfig, so the gate settings can't be read back
  // from it.
  std::string gateConfigDigest;

  friend bool operator==(const EvalReplaySnapshot&, const EvalReplaySnapshot&) = default;
};

// Queue jobs are read strictly, and one that fails to read fails the whole stored document. A new
// required field would therefore make existing data unreadable, whereas an optional one may be
// missing. The set's name is a copy and doesn't follow a later rename.
struct EvalQueuedJob {
  std::string id;
  std::string evalSetID;
  std::string evalSetName;
  EvalRunMode mode = EvalRunMode::replay;
  std::optional<TraceRuntimeFilter> runtime;
  std::optional<std::string> snapshotID;
  bool deterministicReplay = false;
  EvalQueueJobStatus status = EvalQueueJobStatus::pending;
  EvalDate queuedAt = 0;
  std::optional<EvalDate> startedAt;
  std::optional<EvalDate> completedAt;
  std::optional<std::string> errorMessage;
  std::optional<std::string> runID;

  friend bool operator==(const EvalQueuedJob&, const EvalQueuedJob&) = default;
};

struct EvalArtifacts {
  static constexpr std::int64_t currentSchemaVersion = 2;

  // Any newly built value starts at the current version, so a reader has to overwrite this with
  // what the document says.
  std::int64_t schemaVersion = currentSchemaVersion;
  std::vector<EvalSet> sets;
  std::vector<EvalRun> runs;
  std::vector<EvalReplaySnapshot> snapshots;
  std::vector<EvalQueuedJob> queueJobs;

  // Version 2, four empty lists.
  static EvalArtifacts empty() { return {}; }
  friend bool operator==(const EvalArtifacts&, const EvalArtifacts&) = default;
};

// A line diff of one item result against its baseline result, as the item drill-down shows it.
// No JSON form. Line ranges are half-open and count lines from 0.
struct EvalLineRange {
  std::int64_t lowerBound = 0;
  std::int64_t upperBound = 0;
  friend bool operator==(const EvalLineRange&, const EvalLineRange&) = default;
};

struct EvalItemDiffBlock {
  enum class Kind { unchanged, added, removed, changed };
  std::string id;
  Kind kind = Kind::unchanged;
  // Both ranges start out absent and nothing ties them to `kind`, so check each one before using
  // it.
  std::optional<EvalLineRange> baselineLineRange;
  std::optional<EvalLineRange> currentLineRange;
  std::string baselinePreview;
  std::string currentPreview;
  friend bool operator==(const EvalItemDiffBlock&, const EvalItemDiffBlock&) = default;
};

// "unchanged", "added", "removed", "changed".
std::string_view rawValue(EvalItemDiffBlock::Kind kind);

struct EvalItemDiffSummary {
  std::int64_t addedLines = 0;
  std::int64_t removedLines = 0;
  std::int64_t changedLines = 0;
  std::optional<double> tokenDeltaPercent;
  // Signed: a negative number means fewer high issues than in the baseline.
  std::int64_t highIssueDelta = 0;
  std::vector<EvalItemDiffBlock> blocks;
  friend bool operator==(const EvalItemDiffSummary&, const EvalItemDiffSummary&) = default;
};

// The gateway settings of one run.
struct EvalGatewayConfig {
  std::string endpoint;
  // EvalJson.h declares no writer for this type and EvalArtifacts doesn't hold it, so the token is
  // not part of the stored document. Equality does include it.
  std::optional<std::string> bearerToken;
  std::optional<std::string> defaultModel;

  friend bool operator==(const EvalGatewayConfig&, const EvalGatewayConfig&) = default;
};

// White space and line breaks removed from both ends.
std::string evalTrimmed(std::string_view text);
// Trimmed, or nothing when absent or blank.
std::optional<std::string> evalNormalizedNonEmpty(const std::optional<std::string>& text);
// "yyyy-MM-dd HH:mm" in the local time zone, for default names such as "Snapshot • …".
std::string evalLocalMinuteText(EvalDate date);

}  // namespace skorvel
