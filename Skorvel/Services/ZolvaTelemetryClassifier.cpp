/*
 * Decides which of five kinds a span event belongs to by comparing its name, and then its
 * attribute keys, with fixed names, prefixes and key sets. A caller can ask about one kind, which
 * stops at the first match, or about all of them through classify, which walks the attributes
 * once. The two ways spell out the same tests separately, so a change to the rule of one kind has
 * to be made both in its predicate and in classify. The only state is the three key sets, built on
 * first use and constant afterwards.
 */
#include "Skorvel/Services/ZolvaTelemetryClassifier.h"

namespace skorvel {

namespace {

// Serves event names and attribute keys alike. The prefixes end in a dot, so "zolva.hw.rss_mb"
// matches while a bare "zolva.hw" does not.
bool hasHardwarePrefix(std::string_view text) {
  for (std::string_view prefix : ZolvaTelemetryClassifier::hardwareNamePrefixes) {
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

// Stops at the first key the predicate accepts. With no attributes the answer is false, so such an
// event is judged by its name alone.
template <typename Predicate>
bool anyKey(const ZolvaTelemetryClassifier::AttributeMap& attributes, Predicate predicate) {
  for (const auto& entry : attributes) {
    if (predicate(std::string_view(entry.first))) return true;
  }
  return false;
}

}  // namespace

// These names must match in full: "zolva.stream.lifecycle" counts, a longer name that begins with
// it does not. As a function-local static the set is built once, even with several threads
// calling.
const TelemetryKeySet& ZolvaTelemetryClassifier::lifecycleEventNames() {
  static const TelemetryKeySet names{"zolva.first_token", "zolva.token.lifecycle", "zolva.stream.lifecycle"};
  return names;
}

// The "zolva.token." keys are also caught by the prefix test that stands beside each lookup; the
// "zolva.stream." keys are recognised through this set alone.
const TelemetryKeySet& ZolvaTelemetryClassifier::lifecycleAttributeKeys() {
  static const TelemetryKeySet keys{"zolva.token.stage",         "zolva.token.index",
                                    "zolva.token.gap_ms",        "zolva.stream.chunk_count",
                                    "zolva.stream.output_tokens", "zolva.stream.time_to_first_token_ms"};
  return keys;
}

// The two "process.memory." keys count as hardware only because they are listed here. The others
// begin with one of hardwareNamePrefixes and would match without the set.
const TelemetryKeySet& ZolvaTelemetryClassifier::hardwareAttributeKeys() {
  static const TelemetryKeySet keys{"zolva.process.thermal_state",
                                    "process.memory.resident_delta_mb",
                                    "process.memory.peak_mb",
                                    "zolva.hw.power_state",
                                    "zolva.hw.memory_pressure",
                                    "zolva.hw.rss_mb",
                                    "zolva.hw.memory_churn_mb",
                                    "zolva.hw.gpu_occupancy_pct",
                                    "zolva.hw.ane_utilization_pct",
                                    "zolva.memory.model_footprint_mb",
                                    "zolva.cache.kv_usage_pct",
                                    "zolva.hw.ane.hw_execution_time_ns",
                                    "zolva.hw.ane.host_overhead_ms",
                                    "zolva.hw.ane.probe_status",
                                    "zolva.hw.ane.probe_source",
                                    "zolva.exec.route.requested",
                                    "zolva.exec.route.observed",
                                    "zolva.exec.route.estimated_primary",
                                    "zolva.exec.route.supported",
                                    "zolva.exec.route.capture_mode",
                                    "zolva.exec.route.confidence",
                                    "zolva.espresso.total_gflops",
                                    "zolva.espresso.memory_bound_ops",
                                    "zolva.espresso.compute_bound_ops",
                                    "zolva.espresso.avg_work_unit_efficiency"};
  return keys;
}

ZolvaTelemetryClassifier::EventKinds ZolvaTelemetryClassifier::classify(std::string_view name,
                                                                        const AttributeMap& attributes) {
  EventKinds k;
  k.recommendation = name == recommendationEventName;
  // The name prefix has no trailing dot, so "zolva.anomaly" itself matches as well as
  // "zolva.anomaly.x". The attribute prefix does end in a dot.
  k.anomaly = name.starts_with(anomalyNamePrefix) || isExceptionEvent(name);
  k.policy = name.starts_with(policyNamePrefix) || name.starts_with(auditNamePrefix);
  k.hardware = hasHardwarePrefix(name);
  k.lifecycle = lifecycleEventNames().contains(name);
  const auto& hardwareKeys = hardwareAttributeKeys();
  const auto& lifecycleKeys = lifecycleAttributeKeys();
  // For the name "exception" with the single key "zolva.token.index", the name has already set
  // anomaly, the key adds lifecycle, and the other three stay false.
  for (const auto& entry : attributes) {
    if (k.recommendation && k.anomaly && k.policy && k.hardware && k.lifecycle) break;
    // A key outside these two namespaces never reaches the tests further down, so listing a new
    // one elsewhere means widening this filter too; otherwise classify and the single predicates
    // would disagree.
    const std::string_view key = entry.first;
    // Every prefix and key of interest starts with "zolva." or "process.".
    if (!key.starts_with("zolva.") && !key.starts_with("process.")) continue;
    // Each flag is tested only while it is false, so a later key that does not match cannot clear
    // what the name or an earlier key has set.
    if (!k.recommendation) k.recommendation = key.starts_with(recommendationAttributePrefix);
    if (!k.anomaly) k.anomaly = key.starts_with(anomalyAttributePrefix);
    if (!k.policy) k.policy = key.starts_with(policyAttributePrefix) || key.starts_with(auditAttributePrefix);
    if (!k.hardware) k.hardware = hasHardwarePrefix(key) || hardwareKeys.contains(key);
    if (!k.lifecycle) k.lifecycle = key.starts_with("zolva.token.") || lifecycleKeys.contains(key);
  }
  return k;
}

bool ZolvaTelemetryClassifier::isRecommendationEvent(std::string_view name, const AttributeMap& attributes) {
  if (name == recommendationEventName) return true;
  return anyKey(attributes, [](std::string_view key) { return key.starts_with(recommendationAttributePrefix); });
}

bool ZolvaTelemetryClassifier::isAnomalyEvent(std::string_view name, const AttributeMap& attributes) {
  if (name.starts_with(anomalyNamePrefix) || isExceptionEvent(name)) return true;
  return anyKey(attributes, [](std::string_view key) { return key.starts_with(anomalyAttributePrefix); });
}

bool ZolvaTelemetryClassifier::isPolicyEvent(std::string_view name, const AttributeMap& attributes) {
  if (name.starts_with(policyNamePrefix) || name.starts_with(auditNamePrefix)) return true;
  return anyKey(attributes, [](std::string_view key) {
    return key.starts_with(policyAttributePrefix) || key.starts_with(auditAttributePrefix);
  });
}

bool ZolvaTelemetryClassifier::isHardwareEvent(std::string_view name, const AttributeMap& attributes) {
  if (hasHardwarePrefix(name)) return true;
  const auto& keys = hardwareAttributeKeys();
  return anyKey(attributes, [&](std::string_view key) { return hasHardwarePrefix(key) || keys.contains(key); });
}

bool ZolvaTelemetryClassifier::isLifecycleEvent(std::string_view name, const AttributeMap& attributes) {
  if (lifecycleEventNames().contains(name)) return true;
  const auto& keys = lifecycleAttributeKeys();
  return anyKey(attributes, [&](std::string_view key) { return key.starts_with("zolva.token.") || keys.contains(key); });
}

}  // namespace skorvel
