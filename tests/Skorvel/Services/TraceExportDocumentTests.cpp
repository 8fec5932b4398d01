// The exact text of a diagnostics export and of runtime evidence's compact form.
#include "Skorvel/Services/TraceExporter.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

TEST(TraceExportDocument, AnEmptySnapshotWritesEveryMemberSortedAndPretty) {
  const auto document = TraceExporter::encode(TraceDiagnosticsSnapshot{});
  ASSERT_TRUE(document) << document.error().description();
  EXPECT_EQ(*document, R"({
  "appVersion" : "",
  "generatedAt" : "2001-01-01T00:00:00Z",
  "linkDiagnostics" : {
    "linkedCount" : 0,
    "missingParentCount" : 0,
    "orphanedCount" : 0,
    "parentInOtherTraceCount" : 0,
    "records" : [

    ],
    "rootCount" : 0,
    "totalSpans" : 0,
    "treeRenderableCount" : 0
  },
  "runtimeDiagnostics" : {
    "confidence" : "none",
    "detectedRuntime" : "other",
    "evidence" : [

    ],
    "hasMLXSignal" : false,
    "hasRuntimeSignal" : false,
    "reason" : ""
  },
  "spanCount" : 0,
  "traceFileID" : "",
  "traceID" : "",
  "traceName" : ""
})");
}

TEST(TraceExportDocument, EvidenceCompactFormLeavesAnAbsentRuntimeOut) {
  TraceRuntimeEvidence e{"i", "s", "n", "k", "raw", "norm", std::nullopt, "why", TraceRuntimeDetectionConfidence::low};
  EXPECT_EQ(e.toJson(), R"({"id":"i","spanID":"s","spanName":"n","key":"k","rawValue":"raw","normalizedValue":"norm","reason":"why","confidence":"low"})");
  e.matchedRuntime = TraceRuntimeFilter::openClawGateway;
  EXPECT_EQ(e.toJson(), R"({"id":"i","spanID":"s","spanName":"n","key":"k","rawValue":"raw","normalizedValue":"norm","matchedRuntime":"openClawGateway","reason":"why","confidence":"low"})");
  auto back = TraceRuntimeEvidence::fromJson(e.toJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, e);
}

TEST(TraceExportDocument, EvidenceCompactFormReadsAllOrNothing) {
  const std::string full =
      R"({"id":"i","spanID":"s","spanName":"n","key":"k","rawValue":"raw","normalizedValue":"norm","reason":"why",)";
  EXPECT_TRUE(TraceRuntimeEvidence::fromJson(full + R"("confidence":"low","matchedRuntime":null})"));
  const std::string rejected[] = {
      full + R"("confidence":"certain"})",
      full + R"("confidence":"low","matchedRuntime":"nowhere"})",
      full + R"("confidence":"low","matchedRuntime":1})",
      full + R"("confidence":null})",
      R"({"id":"i","confidence":"low"})",
      "[]",
      "{",
  };
  for (const std::string& json : rejected) EXPECT_FALSE(TraceRuntimeEvidence::fromJson(json)) << json;
}

}  // namespace
}  // namespace skorvel
