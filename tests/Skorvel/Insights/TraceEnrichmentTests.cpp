/*
 * Checks the value types that describe an enriched trace: phases, provider kinds, snapshots,
 * errors, resolutions and the status derived from a resolution. One builder supplies a filled
 * snapshot whose only varying part is its generation time. The tests use it to show what equality
 * takes into account and how a resolution hands its snapshot's provider on to a status. No
 * executor, server or view is involved, so the tests are independent and need no set order.
 */
#include <gtest/gtest.h>

#include "Skorvel/Insights/TraceEnrichment.h"

namespace skorvel {
namespace {

// Leaves the provider at its default; a test that depends on the provider must set it, as the
// resolution test does.
TraceEnrichmentSnapshot snapshot(double generatedAt) {
  TraceEnrichmentSnapshot s;
  s.traceID = std::string(32, 'a');
  s.summary = {"goal", "what", "outcome", "high", {"w"}};
  s.phaseSegments = {{"phase-0-x", TraceEnrichmentPhase::plan, "x", 0, std::nullopt}};
  s.groupedToolBursts = {{"search-1-2", "search", 2, 10, 1, 2, "Burst of repeated search calls", {"c1"}}};
  s.whyLinesByNodeID = {{std::string(16, '0'), "why"}};
  s.generatedAt = generatedAt;
  return s;
}

TEST(TraceEnrichment, RawValues) {
  EXPECT_EQ(traceEnrichmentPhaseFromRawValue("synthesize"), TraceEnrichmentPhase::synthesize);
  // Lookup is case-sensitive, and a text that matches no case gives an empty result rather than
  // the unknown phase.
  EXPECT_FALSE(traceEnrichmentPhaseFromRawValue("Synthesize"));
  EXPECT_FALSE(traceEnrichmentPhaseFromRawValue(""));
  EXPECT_EQ(rawValue(TraceEnrichmentPhase::unknown), "unknown");
  EXPECT_EQ(traceEnrichmentProviderKindFromRawValue("foundationModels"), TraceEnrichmentProviderKind::foundationModels);
  EXPECT_FALSE(traceEnrichmentProviderKindFromRawValue("Rules"));
  EXPECT_EQ(rawValue(TraceEnrichmentProviderKind::rules), "rules");
}

TEST(TraceEnrichment, Equality) {
  EXPECT_EQ(snapshot(1), snapshot(1));
  EXPECT_NE(snapshot(1), snapshot(2));
  auto rules = TraceEnrichmentProviderKind::rules;
  // Same case and same provider: the reason alone makes these two differ.
  EXPECT_NE(TraceEnrichmentStatus::fallback(rules, "a"), TraceEnrichmentStatus::fallback(rules, "b"));
  EXPECT_EQ(TraceEnrichmentStatus::idle(), TraceEnrichmentStatus::idle());
  EXPECT_NE(TraceEnrichmentStatus::idle(), TraceEnrichmentStatus::loading());
  // Same text, different case: equality has to look at the case as well.
  EXPECT_NE(TraceEnrichmentError::unavailable("x"), TraceEnrichmentError::failed("x"));
}

TEST(TraceEnrichment, ErrorTexts) {
  // Cases that carry a text return it unchanged; timeout and parse failure have fixed sentences.
  EXPECT_EQ(TraceEnrichmentError::unavailable("no model").description(), "no model");
  EXPECT_EQ(TraceEnrichmentError::failed("broke").description(), "broke");
  EXPECT_EQ(TraceEnrichmentError::timeout().description(), "Timed out generating enrichment.");
  EXPECT_EQ(TraceEnrichmentError::parseFailure().description(), "Unable to parse enrichment payload.");
}

TEST(TraceEnrichment, StatusFromResolution) {
  // The provider is set before the resolutions are built, since ready and fallback statuses are
  // expected to name it.
  auto s = snapshot(1);
  s.provider = TraceEnrichmentProviderKind::rules;
  EXPECT_EQ(TraceEnrichmentStatus::from(TraceEnrichmentResolution::ready(s)),
            TraceEnrichmentStatus::ready(TraceEnrichmentProviderKind::rules));
  EXPECT_EQ(TraceEnrichmentStatus::from(TraceEnrichmentResolution::fallback(s, "why")),
            TraceEnrichmentStatus::fallback(TraceEnrichmentProviderKind::rules, "why"));
  EXPECT_EQ(TraceEnrichmentStatus::from(TraceEnrichmentResolution::unavailable("u")),
            TraceEnrichmentStatus::unavailable("u"));
  EXPECT_EQ(TraceEnrichmentStatus::from(TraceEnrichmentResolution::failed("m")), TraceEnrichmentStatus::failed("m"));
  // A failed resolution has no snapshot and answers with a null pointer, so callers must test it
  // before dereferencing.
  EXPECT_EQ(TraceEnrichmentResolution::failed("m").snapshot(), nullptr);
  EXPECT_EQ(*TraceEnrichmentResolution::fallback(s, "r").snapshot(), s);
}

}  // namespace
}  // namespace skorvel
