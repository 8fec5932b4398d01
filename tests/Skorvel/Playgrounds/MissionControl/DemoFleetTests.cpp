// The seeded demo fleet: drawn values per seed id, the span plan and its timing, error marks, and
// one `now` giving one fleet with shared traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlDemoGenerator.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"

namespace skorvel::demofleet {
namespace {

namespace tk = zolva::tracekit;

const platform::foundation::Date kNow = platform::foundation::dateFromUnixSeconds(1'750'000'000);

// The id must be one of demoSeeds(), as the search result is dereferenced without a check.
const DemoSeed& seed(std::string_view id) {
  auto seeds = demoSeeds();
  return *std::find_if(seeds.begin(), seeds.end(), [&](const DemoSeed& s) { return s.id == id; });
}

// Needs a trace with at least one root. Callers hold on to the trace for as long as they use the
// returned reference.
const tk::TelemetrySpan& rootOf(const tk::Trace& trace) { return trace.rootSpans().front(); }

// Gives any attribute as text, so numbers and booleans compare as plain strings. The marker for a
// missing key differs from an empty value and is easy to spot in a failure message.
std::string text(const tk::TelemetrySpan& span, std::string_view key) {
  auto it = span.attributes.find(key);
  return it == span.attributes.end() ? "<none>" : it->second.text();
}

// The children in start order (the trace's ordered spans without the root).
std::vector<tk::TelemetrySpan> children(const tk::Trace& trace) {
  // The spans are copied, so callers may pass a temporary trace and keep the result.
  std::vector<tk::TelemetrySpan> out;
  for (const auto& span : trace.orderedSpans())
    if (span.parentSpanId) out.push_back(span);
  return out;
}

// Pins the state before the first draw. The seeded figures in the next test follow from it, so a
// change to the hash would shift them too.
TEST(DemoFleetGenerator, GeneratorStartsAtTheHashOfTheSeed) {
  EXPECT_EQ(XorShift64("a1f8-7d21").state(), 0xCE8F1662D3A4DB5Aull);
  EXPECT_EQ(XorShift64("").state(), 0xCBF29CE484222325ull);
}

// The expected values are results of a fixed sequence of draws. Adding, removing or reordering a
// draw in the generator changes those after it, so a failure here may come from a step far from
// the value that differs.
TEST(DemoFleetGenerator, SeedsDrawTheSameRootValuesEveryTime) {
  struct Case {
    const char* id;
    const char* model;
    const char* prompt;
    const char* completion;
    const char* total;
    const char* temperature;
    const char* topP;
    const char* maxTokens;
    const char* thermal;
    const char* gpu;
    const char* kvTokens;
    const char* kvHit;
  };
  // The totals follow from the two token counts, 380 + 410 = 790 and 484 + 577 = 1061, and are not
  // drawn separately.
  for (const Case& c : {Case{"a1f8-7d21", "phi-3-mini-coreml", "380", "410", "790", "0.85", "0.95", "2048", "fair", "64",
                             "4297", "true"},
                        Case{"b2c9-44e6", "llama3.1:8b", "484", "577", "1061", "0.85", "0.9", "1024", "serious", "75",
                             "5097", "false"}}) {
    auto trace = makeTrace(seed(c.id), kNow);
    ASSERT_TRUE(trace) << c.id;
    const auto& root = rootOf(*trace);
    EXPECT_EQ(text(root, "ai.model.name"), c.model) << c.id;
    EXPECT_EQ(text(root, "ai.prompt.tokens"), c.prompt) << c.id;
    EXPECT_EQ(text(root, "ai.completion.tokens"), c.completion) << c.id;
    EXPECT_EQ(text(root, "ai.total.tokens"), c.total) << c.id;
    EXPECT_EQ(text(root, "ai.sampling.temperature"), c.temperature) << c.id;
    EXPECT_EQ(text(root, "ai.sampling.top_p"), c.topP) << c.id;
    EXPECT_EQ(text(root, "ai.sampling.max_tokens"), c.maxTokens) << c.id;
    EXPECT_EQ(text(root, "device.thermal_state"), c.thermal) << c.id;
    EXPECT_EQ(text(root, "device.gpu.utilization_pct"), c.gpu) << c.id;
    EXPECT_EQ(text(root, "ai.kv_cache.tokens"), c.kvTokens) << c.id;
    EXPECT_EQ(text(root, "ai.kv_cache.hit"), c.kvHit) << c.id;
    // The exact number makes an attribute added to or dropped from the root show up, even if no
    // line above reads it.
    EXPECT_EQ(root.attributes.size(), 23u);
  }
  auto a1 = children(*makeTrace(seed("a1f8-7d21"), kNow));
  // Pins the order of the span plan as well as the root's values; the tool call between two decode
  // steps shows that the steps are mixed and not grouped by name.
  std::vector<std::string> firstFive;
  for (std::size_t i = 0; i < 5; ++i) firstFive.push_back(a1[i].name);
  EXPECT_EQ(firstFive, (std::vector<std::string>{"prompt.build", "tokenizer.encode", "ane.decode_token", "tool.call",
                                                 "ane.decode_token"}));
  EXPECT_EQ(rootOf(*makeTrace(seed("a1f8-7d21"), kNow)).name, "coreml.predict");
}

// Holds each seed to the same timeline: prompt build and encoding before the first-token mark,
// then the remaining steps back to back, and the final decode ending no later than the root.
TEST(DemoFleetGenerator, EverySeedHasItsSpansInOneContiguousRun) {
  for (const auto& s : demoSeeds()) {
    auto trace = makeTrace(s, kNow);
    ASSERT_TRUE(trace) << s.id;
    EXPECT_EQ(trace->spanCount(), static_cast<std::size_t>(s.spans)) << s.id;
    const auto& root = rootOf(*trace);
    // minutesAgo sets when the root ends, not when it starts; the start lies one duration earlier.
    EXPECT_DOUBLE_EQ(root.endTime, kNow - s.minutesAgo * 60) << s.id;
    EXPECT_DOUBLE_EQ(root.endTime - root.startTime, 2.0) << s.id;
    EXPECT_TRUE(trace->id().ends_with("-playground-" + s.id));
    auto kids = children(*trace);
    // A seed's span count includes the root, so it has one child fewer than that. The assertion
    // also guards the indexing below.
    ASSERT_EQ(kids.size(), static_cast<std::size_t>(s.spans - 1));
    EXPECT_EQ(kids[0].name, "prompt.build");
    EXPECT_EQ(kids[1].name, "tokenizer.encode");
    EXPECT_EQ(kids.back().name, "tokenizer.decode");
    // The time to first token counts from the root's start, and a seed without one would fail at
    // this dereference.
    const double ttftMark = root.startTime + *s.ttft;
    EXPECT_DOUBLE_EQ(kids[0].startTime, root.startTime);
    EXPECT_LE(kids[1].endTime, ttftMark + 1e-9) << s.id;
    // Each child starts exactly where the one before it ended, so the run has neither gaps nor
    // overlaps.
    for (std::size_t i = 1; i < kids.size(); ++i) EXPECT_DOUBLE_EQ(kids[i].startTime, kids[i - 1].endTime) << s.id << " " << i;
    EXPECT_LE(kids.back().endTime, root.endTime + 1e-9) << s.id;
    for (const auto& kid : kids) EXPECT_EQ(kid.parentSpanId, root.spanId);
    // Exported children first, the root last.
    EXPECT_EQ(trace->spans().back().name, root.name);
  }
}

// Covers span counts too small for the usual plan, on copies so that the shared seeds stay
// untouched.
TEST(DemoFleetGenerator, ShortPlansKeepTwoChildrenOrTheRootAlone) {
  DemoSeed two = seed("a1f8-7d21");
  two.spans = 2;
  auto trace = makeTrace(two, kNow);
  ASSERT_TRUE(trace);
  auto kids = children(*trace);
  // Two spans would leave room for one child beside the root, but the plan keeps its first and
  // last steps, so the trace gets two. The encode step is the one dropped.
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(kids[0].name, "prompt.build");
  EXPECT_EQ(kids[1].name, "tokenizer.decode");

  DemoSeed one = two;
  // A count of 1 is the exception to that minimum and gives no children at all.
  one.spans = 1;
  EXPECT_EQ(makeTrace(one, kNow)->spanCount(), 1u);

  DemoSeed noE2E = two;
  // Without an end-to-end time the root falls back to a length of 8 seconds.
  noE2E.e2e.reset();
  auto longer = makeTrace(noE2E, kNow);
  const auto& root = rootOf(*longer);
  EXPECT_DOUBLE_EQ(root.endTime - root.startTime, 8.0);
}

TEST(DemoFleetGenerator, ErrorsMarkTheLastChildrenBeforeTheDecodeAndTheRoot) {
  auto trace = makeTrace(seed("b2c9-44e6"), kNow);
  auto kids = children(*trace);
  const std::size_t n = kids.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Three errors fall on the three children just before the last. With n = 10 these are 6, 7 and
    // 8, while 9, the closing decode, stays clean.
    const bool marked = i >= n - 4 && i < n - 1;
    EXPECT_EQ(kids[i].status.isError(), marked) << i << " " << kids[i].name;
    if (!marked) continue;
    // The message is stored twice, as the status description and as an attribute, and both must
    // match.
    EXPECT_EQ(text(kids[i], "error.message"), kids[i].status.description());
    // The kind of error follows from the span's name: a tool call has one fixed message, while a
    // decode step draws its message from a short list, so the check there is for membership.
    if (kids[i].name == "tool.call") {
      EXPECT_EQ(kids[i].status.description(), "tool returned non-2xx status (504)");
      EXPECT_EQ(text(kids[i], "error.kind"), "tool_call_failure");
    } else if (kids[i].name == "ollama.decode_token") {
      EXPECT_EQ(text(kids[i], "error.kind"), "inference_timeout");
      const std::vector<std::string> texts{"thermal throttle entered serious", "OOM during sample",
                                           "context window exceeded", "tokenizer eos race"};
      EXPECT_NE(std::find(texts.begin(), texts.end(), kids[i].status.description()), texts.end());
    }
  }
  // The root sums up its children's errors, with singular or plural wording to match the number,
  // and stays free of error when no child failed.
  EXPECT_EQ(rootOf(*trace).status, tk::TelemetryStatus::error("3 child spans failed"));
  EXPECT_EQ(rootOf(*makeTrace(seed("f6a3-10d7"), kNow)).status, tk::TelemetryStatus::error("1 child span failed"));
  EXPECT_FALSE(rootOf(*makeTrace(seed("a1f8-7d21"), kNow)).status.isError());
}

TEST(DemoFleet, OneNowGivesOneFleetWithSharedTraces) {
  // Built twice from the same moment, so any use of the real clock or of unseeded randomness would
  // show up as a difference.
  const auto first = MissionControlPlaygroundData::makeFleet(kNow);
  const auto second = MissionControlPlaygroundData::makeFleet(kNow);
  ASSERT_EQ(first.sessions.size(), 12u);
  ASSERT_EQ(first.notable.size(), 4u);
  for (std::size_t i = 0; i < first.sessions.size(); ++i) {
    EXPECT_EQ(first.sessions[i].id(), second.sessions[i].id());
    // Compares the traces span by span, since equal ids alone would not show that times and
    // attributes match.
    EXPECT_EQ(first.sessions[i].trace.spanVector(), second.sessions[i].trace.spanVector()) << i;
    EXPECT_EQ(first.metrics.allSessions[i].id(), first.sessions[i].id());
  }
  // A notable entry must describe one of the listed sessions, with the same trace and time, so
  // that a view can match the two lists by id.
  for (const auto& n : first.notable) {
    auto match = std::find_if(first.sessions.begin(), first.sessions.end(),
                              [&](const SessionSummary& s) { return s.id() == n.id(); });
    ASSERT_NE(match, first.sessions.end()) << n.id();
    EXPECT_EQ(match->trace.traceId(), n.trace.traceId());
    EXPECT_EQ(match->timestamp, n.timestamp);
  }
  EXPECT_EQ(first.notable[0].reason.description, "3 OOM crashes during decode");
  EXPECT_EQ(first.metrics.notableSessions.size(), 4u);
  // The source ids are kept sorted while the sessions keep their own order, hence the sorted copy
  // of session ids made below for the comparison.
  auto ids = first.metrics.sourceTraceIDs;
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(ids.size(), 12u);
  std::vector<std::string> sessionIds;
  for (const auto& s : first.sessions) sessionIds.push_back(s.id());
  std::sort(sessionIds.begin(), sessionIds.end());
  EXPECT_EQ(ids, sessionIds);
  ASSERT_EQ(first.metrics.activeIncidents.size(), 3u);
  // Despite its name, timeAgo holds a moment and not a length of time: 360 seconds before now is
  // six minutes, and 1800 is half an hour.
  EXPECT_EQ(first.metrics.activeIncidents[0].timeAgo, kNow - 360);
  EXPECT_EQ(first.metrics.activeIncidents[2].timeAgo, kNow - 1800);
  EXPECT_EQ(first.metrics.fleetCoverage.reportingDevices, 147);
  // These flags say that earlier samples exist to compare with; the demo sets all three.
  EXPECT_TRUE(first.metrics.hasPreviousTTFTSamples && first.metrics.hasPreviousE2ESamples &&
              first.metrics.hasPreviousDecodeSamples);
  std::size_t spans = 0;
  for (const auto& s : first.sessions) spans += s.trace.spanCount();
  // The total over the twelve sessions catches a changed span count in any one seed.
  EXPECT_EQ(spans, 518u);
  EXPECT_EQ(first.sessions[2].deviceName, "iPad Pro 11\" \u2014 QA bench");
}

}  // namespace
}  // namespace skorvel::demofleet
