#pragma once

// Sorts span events into the kinds the instrumentation SDK emits beside ordinary events:
// recommendations, anomalies, policy/audit records, hardware telemetry and token/stream lifecycle.
// Only the event name and the attribute keys decide; values are never read. Each predicate stands
// alone, so one event may satisfy several.

#include <array>
#include <string_view>

#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

class ZolvaTelemetryClassifier {
public:
  using AttributeMap = zolva::tracekit::TelemetryAttributes;

  ZolvaTelemetryClassifier() = delete;

  static constexpr std::string_view recommendationEventName = "zolva.recommendation";
  static constexpr std::string_view recommendationAttributePrefix = "zolva.recommendation.";
  static constexpr std::string_view anomalyNamePrefix = "zolva.anomaly";
  static constexpr std::string_view anomalyAttributePrefix = "zolva.anomaly.";
  /// The OpenTelemetry event of a recorded exception (`exception.type`, `.message`, `.stacktrace`):
  /// an anomaly, and an error wherever events have a severity.
  static constexpr std::string_view exceptionEventName = "exception";
  static constexpr std::string_view policyNamePrefix = "zolva.policy";
  static constexpr std::string_view auditNamePrefix = "zolva.audit";
  static constexpr std::string_view policyAttributePrefix = "zolva.policy.";
  static constexpr std::string_view auditAttributePrefix = "zolva.audit.";
  static constexpr std::array<std::string_view, 6> hardwareNamePrefixes{
      "zolva.process.", "zolva.hw.", "zolva.memory.", "zolva.cache.", "zolva.exec.route.", "zolva.espresso."};

  static const TelemetryKeySet& lifecycleEventNames();
  static const TelemetryKeySet& lifecycleAttributeKeys();
  static const TelemetryKeySet& hardwareAttributeKeys();

  /// All five answers from one pass over the attribute keys.
  struct EventKinds {
    bool recommendation = false, anomaly = false, policy = false, hardware = false, lifecycle = false;
    friend bool operator==(const EventKinds&, const EventKinds&) = default;
  };
  static EventKinds classify(std::string_view name, const AttributeMap& attributes);

  static bool isRecommendationEvent(std::string_view name, const AttributeMap& attributes);
  static bool isAnomalyEvent(std::string_view name, const AttributeMap& attributes);
  static bool isPolicyEvent(std::string_view name, const AttributeMap& attributes);
  static bool isHardwareEvent(std::string_view name, const AttributeMap& attributes);
  static bool isLifecycleEvent(std::string_view name, const AttributeMap& attributes);
  static bool isExceptionEvent(std::string_view name) { return name == exceptionEventName; }
};

}  // namespace skorvel
