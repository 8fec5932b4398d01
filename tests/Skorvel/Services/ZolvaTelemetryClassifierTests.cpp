/*
 * Checks which kinds an event belongs to, judged from its name and attribute keys. A table runs
 * each case through the separate predicates and through classify, which must agree. Kinds can
 * overlap, and an event may have none.
 */
#include <gtest/gtest.h>

#include "Skorvel/Services/ZolvaTelemetryClassifier.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using C = ZolvaTelemetryClassifier;

// The flags are listed in the order in which EventKinds is initialised below; swapping two would
// silently change what a row means.
struct EventCase {
  const char* name;
  std::vector<std::string> keys;
  bool recommendation, anomaly, policy, hardware, lifecycle;
};

TEST(ZolvaTelemetryClassifier, ClassifiesByNameAndAttributeKeys) {
  // Name rules differ by kind: recommendation needs the exact name, anomaly accepts any
  // continuation ("zolva.anomalyx"), and hardware needs something after "zolva.hw.". An attribute
  // key must go past the dot, so a bare "zolva.anomaly" key does not count. Matching is
  // case-sensitive, and "exception" is an anomaly only as the exact name.
  const std::vector<EventCase> cases = {
      {"zolva.recommendation", {}, true, false, false, false, false},
      {"zolva.recommendation.next", {}, false, false, false, false, false},
      {"x", {"zolva.recommendation.action"}, true, false, false, false, false},
      {"x", {"zolva.recommendation"}, false, false, false, false, false},
      {"zolva.anomalyx", {}, false, true, false, false, false},
      {"x", {"zolva.anomaly"}, false, false, false, false, false},
      {"ZOLVA.ANOMALY", {}, false, false, false, false, false},
      {"zolva.auditlog", {}, false, false, true, false, false},
      {"x", {"zolva.policy.rule"}, false, false, true, false, false},
      {"x", {"zolva.audit.actor"}, false, false, true, false, false},
      {"zolva.hw", {}, false, false, false, false, false},
      {"zolva.hw.thermal", {}, false, false, false, true, false},
      {"x", {"process.memory.peak_mb"}, false, false, false, true, false},
      {"x", {"process.memory.other"}, false, false, false, false, false},
      {"x", {"zolva.espresso.anything"}, false, false, false, true, false},
      {"zolva.first_token", {}, false, false, false, false, true},
      {"zolva.stream.lifecycle.end", {}, false, false, false, false, false},
      {"x", {"zolva.stream.chunk_count"}, false, false, false, false, true},
      {"x", {"zolva.token.whatever"}, false, false, false, false, true},
      {"zolva.hw.rss", {"zolva.anomaly.stalled_token"}, false, true, false, true, false},
      {"", {}, false, false, false, false, false},
      {"exception", {"exception.type", "exception.message", "exception.stacktrace"}, false, true, false, false, false},
      {"exception", {}, false, true, false, false, false},
      {"Exception", {}, false, false, false, false, false},
      {"exception.thrown", {}, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    TelemetryAttributes a;
    // Every key gets the same dummy value, since the expected results depend on names and keys
    // alone.
    for (const auto& k : c.keys) a.emplace(k, str("v"));
    // Many rows share the name "x", so the first key is added to identify the failing one.
    SCOPED_TRACE(std::string(c.name) + (c.keys.empty() ? "" : " + " + c.keys.front()));
    EXPECT_EQ(C::isRecommendationEvent(c.name, a), c.recommendation);
    EXPECT_EQ(C::isAnomalyEvent(c.name, a), c.anomaly);
    EXPECT_EQ(C::isPolicyEvent(c.name, a), c.policy);
    EXPECT_EQ(C::isHardwareEvent(c.name, a), c.hardware);
    EXPECT_EQ(C::isLifecycleEvent(c.name, a), c.lifecycle);
    EXPECT_EQ(C::classify(c.name, a), (C::EventKinds{c.recommendation, c.anomaly, c.policy, c.hardware, c.lifecycle}));
  }
}

TEST(ZolvaTelemetryClassifier, HardwareKeySetHasTwentyFiveKeys) {
  // The fixed sizes make any added or dropped key fail here until the number is updated too.
  EXPECT_EQ(C::hardwareAttributeKeys().size(), 25u);
  EXPECT_EQ(C::lifecycleAttributeKeys().size(), 6u);
  EXPECT_EQ(C::lifecycleEventNames().size(), 3u);
}

}  // namespace
}  // namespace skorvel
