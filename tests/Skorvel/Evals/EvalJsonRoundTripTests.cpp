// Every evaluation record written by its table reads back equal, and its encoded text is stable
// across a second write.
#include "Skorvel/Evals/EvalJson.h"

#include <gtest/gtest.h>

#include "EvalsTestSupport.h"

using namespace skorvel;
using namespace skorvel::test;

namespace {

// The time handed to readers that take a current time. It differs from the 700'000'xxx dates of
// the run fixture, so a reader that put it in place of a stored date would fail the comparison.
constexpr EvalDate kNow = 800'000'000;

// The record type picks the overload of write, while the matching reader is passed in by the
// caller. It returns void because the ASSERT macros need that; a failed one ends this helper but
// not the test that called it.
template <class T, class Read>
void expectRoundTrip(const T& value, Read read) {
  auto text = evaljson::encode([&](platform::foundation::JsonWriter& w) { evaljson::write(w, value); });
  ASSERT_TRUE(text.has_value()) << text.error().message;
  auto back = evaljson::decode<T>(*text, read);
  ASSERT_TRUE(back.has_value()) << back.error().message << "\n" << *text;
  // Equality covers whatever the record's own operator compares, and the text is printed to show
  // which field went wrong.
  EXPECT_EQ(*back, value) << *text;
  // Writes the value that was read, not the original. This catches a difference that equality
  // would miss, such as another key order or number format.
  auto again = evaljson::encode([&](platform::foundation::JsonWriter& w) { evaljson::write(w, *back); });
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *text);
}

// Sets the optional parts of the run, its first item and its aggregate, so a field that is dropped
// on writing or reading breaks equality.
EvalRun fullRun() {
  EvalRun r = run("run-1", "set-1", EvalRunStatus::partial, 700'000'500, 700'000'000, EvalRunMode::live,
                  TraceRuntimeFilter::openClawGateway);
  EvalRunItemResult x = result("item-1", "A response with [1] a citation.", 40);
  // Like the 71.25 and -3.5 below, 12.5 is exact in binary, so the comparison does not depend on
  // how decimals are rounded.
  x.metrics.durationMs = 12.5;
  x.metrics.highIssueCount = 1;
  x.gateViolations.push_back(EvalGateViolation{"v1", EvalViolationType::tokenIncrease, EvalViolationSeverity::medium,
                                               "Tokens rose", "+30%", "<= 20%", false});
  x.status = EvalItemStatus::failed;
  x.executionError = "timed out";
  x.resolvedRuntime = TraceRuntimeFilter::openClawGateway;
  x.resolvedModel = "m-1";
  x.pinResolutionSource = EvalPinResolutionSource::setDefault;
  x.pinWarning = "fell back";
  // The list takes a copy of x, so changes to x have to come before this line.
  r.items = {x, result("item-2", "", 0, false)};
  r.aggregate.meanScore = 71.25;
  r.aggregate.tokenDeltaPercent = -3.5;
  r.baselineRunID = "run-0";
  r.snapshotID = "snap-1";
  r.deterministicReplay = true;
  r.baselineSelectionRunID = "run-0";
  return r;
}

// One item is pinned and has no stored baseline response, the other has a response and no pin set
// here, so both forms pass through the same list.
EvalSet fullSet() {
  EvalItem pinned = item("i-2", "Question /path", std::nullopt, true);
  pinned.pinnedRuntime = TraceRuntimeFilter::openClawGateway;
  pinned.pinnedModel = "model-x";
  pinned.pinStrictness = EvalPinStrictness::preferred;
  // An empty list has to come back empty; a reader that filled in something of its own would fail.
  pinned.tags = {};
  // The quotes, the line break and the slash in the request texts put JSON escaping to work in
  // both directions.
  EvalSet s = set("set-1", {item("i-1", "Hello \"there\"\n", "baseline"), pinned});
  s.defaultRuntime = TraceRuntimeFilter::openClawGateway;
  s.defaultRunMode = EvalRunMode::live;
  // The 3 bands and 12.5 percent differ from the defaults of 2 and 20, so a reader that fell back
  // to the defaults is noticed.
  s.gateConfig = EvalGateConfig{3, false, true, 12.5};
  s.defaultPinnedModel = "model-y";
  return s;
}

EvalReplaySnapshot fullSnapshot() {
  // The first item has its optional response, runtime and model; the second lacks all three. The
  // values are positional, so a change of field order in the record has to be followed here.
  const std::vector<EvalReplaySnapshotItem> items{
      {"s1", "i-1", "L1", "req", "base", true, TraceRuntimeFilter::openClawGateway, "m", EvalPinStrictness::preferred},
      {"s2", "i-2", "L2", "req2", std::nullopt, false, std::nullopt, std::nullopt, EvalPinStrictness::required}};
  // The 2 is the item count, stored separately from the list, and has to be kept in step with it
  // by hand.
  return {"snap-1", "set-1", "Snapshot", 700'000'000, 2, items, "a1", "t1", "n1", "en_US", "digest"};
}

EvalQueuedJob fullJob() {
  // The three times lie ten seconds apart, so a writer or reader that mixed up two of them would
  // break equality.
  return {"job-1", "set-1", "Set", EvalRunMode::replay, TraceRuntimeFilter::openClawGateway, "snap-1", true,
          EvalQueueJobStatus::failed, 700'000'000, 700'000'010, 700'000'020, "boom", "run-1"};
}

}  // namespace

TEST(EvalJsonRoundTrip, SetsAndItems) {
  // The generic parameter spares naming the JSON element type, and the lambda binds the current
  // time that the reader wants as a second argument.
  expectRoundTrip(fullSet(), [](auto e) { return evaljson::readSet(e, kNow); });
  expectRoundTrip(set("bare", {}), [](auto e) { return evaljson::readSet(e, kNow); });
  // The temporary set lives until the end of the whole statement, so the reference to its second
  // item stays valid during the call.
  expectRoundTrip(fullSet().items[1], [](auto e) { return evaljson::readItem(e, kNow); });
  expectRoundTrip(EvalGateConfig{}, [](auto e) { return evaljson::readGateConfig(e); });
}

TEST(EvalJsonRoundTrip, RunsAndTheirParts) {
  const EvalRun r = fullRun();
  expectRoundTrip(r, [](auto e) { return evaljson::readRun(e, kNow); });
  // A run still in progress has no completion time, and that absence has to survive the trip.
  expectRoundTrip(run("bare", "s", EvalRunStatus::running, std::nullopt), [](auto e) { return evaljson::readRun(e, kNow); });
  // The parts are also checked alone, so a failure points at the one record instead of at the
  // whole run.
  expectRoundTrip(r.items[0], [](auto e) { return evaljson::readItemResult(e); });
  expectRoundTrip(r.items[0].metrics, [](auto e) { return evaljson::readMetrics(e); });
  expectRoundTrip(r.items[0].gateViolations[0], [](auto e) { return evaljson::readViolation(e); });
  expectRoundTrip(r.aggregate, [](auto e) { return evaljson::readAggregate(e); });
}

TEST(EvalJsonRoundTrip, SnapshotsJobsAndTheWholeStore) {
  expectRoundTrip(fullSnapshot(), [](auto e) { return evaljson::readSnapshot(e); });
  expectRoundTrip(fullJob(), [](auto e) { return evaljson::readQueuedJob(e); });
  // Puts one filled record into each of the four lists, so the nested writers and readers are used
  // together.
  EvalArtifacts all;
  all.sets = {fullSet()};
  all.runs = {fullRun()};
  all.snapshots = {fullSnapshot()};
  all.queueJobs = {fullJob()};
  expectRoundTrip(all, [](auto e) { return evaljson::readArtifacts(e, kNow); });
}

TEST(EvalJsonRoundTrip, StrictRecordsKeepTheirErrorTexts) {
  struct Case {
    const char* json;
    const char* message;
  };
  // The reader stops at the first problem: with only an id present, the missing evalSetID is named
  // and the other absent keys are not. Later cases therefore supply every key that is read before
  // the one under test. A number does not pass as a Boolean, and a date with a space and no zone
  // is refused.
  const Case cases[] = {
      {R"({"id":"j"})", "No value for key \"evalSetID\" in EvalQueuedJob."},
      {R"({"id":"j","evalSetID":1})", "Expected a string for key \"evalSetID\" in EvalQueuedJob."},
      {R"({"id":"j","evalSetID":"s","evalSetName":"n","mode":"fast"})",
       "Cannot initialize mode from invalid String value fast."},
      {R"({"id":"j","evalSetID":"s","evalSetName":"n","mode":"live","deterministicReplay":1})",
       "Expected a Boolean for key \"deterministicReplay\" in EvalQueuedJob."},
      {R"({"id":"j","evalSetID":"s","evalSetName":"n","mode":"live","deterministicReplay":true,"status":"pending",)"
       R"("queuedAt":"2024-01-01 00:00"})",
       "The date \"2024-01-01 00:00\" of key \"queuedAt\" in EvalQueuedJob is not in ISO 8601 form."},
      {"[]", "Expected an object for EvalQueuedJob."},
  };
  for (const Case& c : cases) {
    auto job = evaljson::decode<EvalQueuedJob>(c.json, [](auto e) { return evaljson::readQueuedJob(e); });
    ASSERT_FALSE(job.has_value()) << c.json;
    EXPECT_EQ(job.error().message, c.message);
  }
  // One wrong element fails the whole item; it is not skipped.
  auto item = evaljson::decode<EvalItem>(R"({"id":"i","tags":["a",2]})", [](auto e) { return evaljson::readItem(e, kNow); });
  ASSERT_FALSE(item.has_value());
  EXPECT_EQ(item.error().message, "Expected a string in \"tags\" of EvalItem.");
  // A fraction is an error here and is not cut down to 1.
  auto metrics = evaljson::decode<EvalItemMetrics>(R"({"requestTokenEstimate":1.5})", [](auto e) { return evaljson::readMetrics(e); });
  ASSERT_FALSE(metrics.has_value());
  EXPECT_EQ(metrics.error().message, "Expected an integer for key \"requestTokenEstimate\" in EvalItemMetrics.");
}
