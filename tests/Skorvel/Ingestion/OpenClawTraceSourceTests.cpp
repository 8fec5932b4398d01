/*
 * Pins down two kinds of matching: sorting a trace into gateway, diagnostics or other, and
 * stripping known noise from process output. The first runs a table of built traces through the
 * classifier and then through the filters, so that both must agree on each row. The second feeds
 * in raw text and compares the whole result.
 */
#include "Skorvel/Ingestion/OpenClaw/OpenClawTraceSource.h"
#include "Skorvel/Ingestion/OpenClaw/ProcessOutputSanitizer.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

namespace tk = zolva::tracekit;
using TV = tk::TelemetryAttributeValue;

// Each attribute map becomes one span. The spans share a trace id, and their span ids count up
// from 1 so that they differ.
tk::Trace traceOf(std::string id, std::vector<tk::TelemetryAttributes> spanAttributes) {
  std::vector<tk::TelemetrySpan> spans;
  std::uint64_t next = 1;
  for (auto& attributes : spanAttributes) {
    tk::TelemetrySpan span;
    span.traceId = {1, 1};
    span.spanId = {next++};
    span.attributes = std::move(attributes);
    spans.push_back(std::move(span));
  }
  return *tk::Trace::make(std::move(id), std::move(spans));
}

TEST(OpenClawTraceSource, Classification) {
  struct Case {
    const char* name;
    std::string id;
    std::vector<tk::TelemetryAttributes> spans;
    OpenClawTraceSource expected;
  };
  // The id is looked at first: the first row is diagnostics although its span says gateway. After
  // that the spans are tried in order until one decides. Within a span the gateway checks come
  // before the mode, so a span with both is gateway. Case is ignored, but a leading blank in the
  // runtime is not trimmed and spoils the match.
  const std::vector<Case> cases = {
      {"id diagnostics", "100-DiAgNoStIcS", {{{"zolva.openclaw.gateway", TV::makeBool(true)}}}, OpenClawTraceSource::diagnostics},
      {"id openclaw-", "100-OPENCLAW-x", {{}}, OpenClawTraceSource::diagnostics},
      {"id gateway.log", "100-gateway.log-3", {{}}, OpenClawTraceSource::diagnostics},
      {"bool true", "100", {{{"zolva.openclaw.gateway", TV::makeBool(true)}}}, OpenClawTraceSource::gateway},
      {"text TRUE", "100", {{{"zolva.openclaw.gateway", TV::makeString("TRUE")}}}, OpenClawTraceSource::gateway},
      {"yes and 1 do not decide", "100",
       {{{"zolva.openclaw.gateway", TV::makeString("yes")}}, {{"zolva.openclaw.gateway", TV::makeInt(1)}}},
       OpenClawTraceSource::other},
      {"runtime mixed case", "100", {{{"zolva.runtime", TV::makeString("OpenClaw_Gateway")}}}, OpenClawTraceSource::gateway},
      {"runtime leading blank", "100", {{{"zolva.runtime", TV::makeString(" openclaw_gateway")}}}, OpenClawTraceSource::other},
      {"mode", "100", {{{"zolva.openclaw.mode", TV::makeString("Diagnostics-Verbose")}}}, OpenClawTraceSource::diagnostics},
      {"first deciding span wins", "100",
       {{{"zolva.openclaw.mode", TV::makeString("diagnostics")}}, {{"zolva.openclaw.gateway", TV::makeBool(true)}}},
       OpenClawTraceSource::diagnostics},
      {"gateway test first within a span", "100",
       {{{"zolva.openclaw.mode", TV::makeString("diagnostics")}, {"zolva.openclaw.gateway", TV::makeBool(true)}}},
       OpenClawTraceSource::gateway},
      {"ollama", "100-ollama-server.log-7", {{{"zolva.runtime", TV::makeString("ollama")}}}, OpenClawTraceSource::other},
  };
  for (const auto& c : cases) {
    tk::Trace trace = traceOf(c.id, c.spans);
    EXPECT_EQ(openClawSource(trace), c.expected) << c.name;
    // The widest filter lets a trace classed as other through. The two narrower ones accept just
    // their own source, so such a trace passes neither.
    EXPECT_TRUE(passes(OpenClawTraceSourceFilter::all, trace)) << c.name;
    EXPECT_EQ(passes(OpenClawTraceSourceFilter::gateway, trace), c.expected == OpenClawTraceSource::gateway) << c.name;
    EXPECT_EQ(passes(OpenClawTraceSourceFilter::diagnostics, trace), c.expected == OpenClawTraceSource::diagnostics)
        << c.name;
  }
  EXPECT_EQ(openClawTraceSourceFilterFromRawValue("gateway"), OpenClawTraceSourceFilter::gateway);
  // Raw filter values must match in case, unlike the ids and attributes above.
  EXPECT_EQ(openClawTraceSourceFilterFromRawValue("Gateway"), std::nullopt);
}

TEST(ProcessOutputSanitizer, DropsBenignAndBlankLines) {
  EXPECT_EQ(ProcessOutputSanitizer::sanitizedText(
                "  error: gateway not running  \nCannot index window tabs due to missing main bundle identifier\n"),
            "error: gateway not running");
  // The known phrase is found inside the line, so the date and process name before it make no
  // difference. The remaining lines are trimmed, keep their order and are joined without a newline
  // at the end.
  EXPECT_EQ(ProcessOutputSanitizer::sanitizedText("2024-05-01 openclaw[12]: ViewBridge to RemoteViewService "
                                                  "Terminated: Error\n b \n\n a"),
            "b\na");
  EXPECT_EQ(ProcessOutputSanitizer::sanitizedText(" \n\n"), "");
  // Empty or blank output is not noise: at least one known line must be present for a true answer.
  EXPECT_FALSE(ProcessOutputSanitizer::containsOnlyKnownBenignNoise("", ""));
  EXPECT_FALSE(ProcessOutputSanitizer::containsOnlyKnownBenignNoise(" \n", "\n"));
  EXPECT_TRUE(ProcessOutputSanitizer::containsOnlyKnownBenignNoise(
      "", "Error Domain=com.apple.ViewBridge Code=18\nNSViewBridgeErrorCanceled\n"));
  // Noise in the first text does not excuse an unknown line in the second.
  EXPECT_FALSE(ProcessOutputSanitizer::containsOnlyKnownBenignNoise(
      "unable to obtain a task name port right for pid 4", "real failure"));
}

}  // namespace
}  // namespace skorvel
