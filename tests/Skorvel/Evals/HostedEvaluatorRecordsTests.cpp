// The hosted evaluator records: their enumerations' text values, equality and hashing, and their
// JSON forms read back to the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "Skorvel/Evals/HostedEvaluatorJson.h"
#include "Skorvel/Evals/HostedEvaluatorRecords.h"

namespace skorvel {
namespace {

namespace ej = evaluatorjson;

constexpr EvaluatorDate kQueued = 800'000'000;  // whole seconds: the JSON form keeps no fraction

// Sets every optional, the nested scope's included. Its partner below leaves them all absent, so
// together they cover both sides of each optional field.
EvaluatorDefinition fullDefinition() {
  return {"ev-1",  "Groundedness", "Checks answers against sources", EvaluatorCategory::toolUse, "v3",
          EvaluatorLifecycle::quarantined, {"prod, 10 %", "production", 0.1, "Checkout"}, "run-9", kQueued + 60,
          EvaluatorRunStatus::completedWithFailures, 42};
}
// The empty summary is a present text, not an absent one, and has to be written; the {} entries
// are absent.
EvaluatorDefinition bareDefinition() {
  return {"ev-2", "Cost", "", EvaluatorCategory::cost, "v1", EvaluatorLifecycle::draft, {"all traces", {}, {}, {}},
          {},     {},     {}, 0};
}
EvaluatorRun fullRun() {
  // The error text holds quotes and a newline, so the round trip fails if escaping goes wrong in
  // either direction.
  return {"run-9", "ev-1", "Groundedness", "v3", kQueued, kQueued + 5, kQueued + 60, EvaluatorRunStatus::timedOut,
          120,     100,    20,             "worker lost \"b\"\n", 2, "job/abc"};
}
EvaluatorRun bareRun() {
  return {"run-1", "ev-2", "Cost", "v1", kQueued, {}, {}, EvaluatorRunStatus::scheduled, 0, 0, 0, {}, 0, {}};
}
EvaluatorJob fullJob() {
  return {"job-1", "run-9", "ev-1", "ev-1@3", "4bf92f3577b34da6a3ce929d0e0e4736", EvaluatorJobStatus::retrying,
          2,       5,       "rate limited", kQueued + 90, kQueued + 10, kQueued + 30};
}
// Also the starting text for the malformed records. It holds a single date, nextAttemptAt, so
// damage to the date in its JSON must be blamed on that key.
EvaluatorJob bareJob() {
  return {"job-2", "run-1", "ev-2", "ev-2@1", "t", EvaluatorJobStatus::queued, 0, 3, {}, kQueued, {}, {}};
}
EvaluatorDriftRecord drift() {
  // The details are a text that happens to be JSON. Its quotes and brackets must come back
  // character for character.
  return {"d-1", "ev-1", "ev-1@3", "run-9", "score shift", EvaluatorDriftSeverity::critical, "Mean fell 0.2",
          "{\"mean\":[0.8,0.6]}", kQueued + 3600};
}
// The user is the one optional here, so the two calls with and without it cover the record.
EvaluatorWorkspacePolicy policy(std::optional<std::string> user) {
  return {"ws-1", true, false, 0.25, 4, 10'000, 5'000, 3, 600, 90, "{\"default\":\"openai\"}", std::move(user), kQueued};
}

// The decoder is passed in because each record has its own function, while encode picks its
// overload from the type. An ASSERT that fails in here leaves only this helper, so the calling
// test goes on with its next record.
template <class T, class Decode>
void expectRoundTrip(const T& value, Decode decode) {
  auto json = ej::encode(value);
  ASSERT_TRUE(json) << json.error().description();
  auto back = decode(*json);
  ASSERT_TRUE(back) << back.error().description() << " in " << *json;
  EXPECT_EQ(*back, value) << *json;
}

TEST(HostedEvaluatorRecords, EveryRecordRoundTrips) {
  expectRoundTrip(fullDefinition(), ej::decodeDefinition);
  expectRoundTrip(bareDefinition(), ej::decodeDefinition);
  expectRoundTrip(fullRun(), ej::decodeRun);
  expectRoundTrip(bareRun(), ej::decodeRun);
  expectRoundTrip(fullJob(), ej::decodeJob);
  expectRoundTrip(bareJob(), ej::decodeJob);
  expectRoundTrip(drift(), ej::decodeDriftRecord);
  expectRoundTrip(policy("usr-1"), ej::decodePolicy);
  expectRoundTrip(policy(std::nullopt), ej::decodePolicy);
  // Runs over the full list, so a status whose written text does not read back shows up here with
  // the JSON that caused it.
  for (EvaluatorRunStatus status : allEvaluatorRunStatuses) {
    auto run = bareRun();
    run.status = status;
    expectRoundTrip(run, ej::decodeRun);
  }
  for (EvaluatorCategory category : allEvaluatorCategories) {
    auto definition = bareDefinition();
    definition.category = category;
    expectRoundTrip(definition, ej::decodeDefinition);
  }
}

TEST(HostedEvaluatorRecords, WrittenFormKeysFieldsInOrderAndLeavesAbsentOnesOut) {
  // The text is compared whole because key order is part of the form. Counts of zero are written
  // while absent dates are dropped. Dates count seconds from the start of 2001 in UTC, so
  // 800'000'000 becomes 2026-05-09T06:13:20Z.
  EXPECT_EQ(*ej::encode(bareRun()),
            "{\"id\":\"run-1\",\"definitionID\":\"ev-2\",\"definitionName\":\"Cost\",\"definitionVersion\":\"v1\","
            "\"queuedAt\":\"2026-05-09T06:13:20Z\",\"status\":\"scheduled\",\"targetedTraceCount\":0,"
            "\"producedResultCount\":0,\"failedTraceCount\":0,\"retryCount\":0}");
  EXPECT_EQ(*ej::encode(EvaluatorTargetingScope{"s", {}, 0.5, {}}), "{\"summary\":\"s\",\"samplingFraction\":0.5}");
  const std::string definition = *ej::encode(fullDefinition());
  EXPECT_NE(definition.find("\"scope\":{\"summary\":\"prod, 10 %\",\"environment\":\"production\""), std::string::npos)
      << definition;
  EXPECT_NE(definition.find("\"category\":\"toolUse\""), std::string::npos) << definition;
  EXPECT_EQ(*ej::encode(bareDefinition()),
            "{\"id\":\"ev-2\",\"name\":\"Cost\",\"summary\":\"\",\"category\":\"cost\",\"version\":\"v1\","
            "\"lifecycle\":\"draft\",\"scope\":{\"summary\":\"all traces\"},\"totalRunCount\":0}");
}

// The null startedAt must equal an absent one, and the extra "shard" key must not fail the read.
// Comparing with bareRun() checks both.
TEST(HostedEvaluatorRecords, ReadingAcceptsNullForAbsentAndIgnoresUnknownKeys) {
  auto run = ej::decodeRun(
      "{\"id\":\"run-1\",\"definitionID\":\"ev-2\",\"definitionName\":\"Cost\",\"definitionVersion\":\"v1\","
      "\"queuedAt\":\"2026-05-09T06:13:20Z\",\"startedAt\":null,\"status\":\"scheduled\",\"targetedTraceCount\":0,"
      "\"producedResultCount\":0,\"failedTraceCount\":0,\"retryCount\":0,\"shard\":7}");
  ASSERT_TRUE(run) << run.error().description();
  EXPECT_EQ(*run, bareRun());
}

// One damaged text and the key its error must name. The key is empty when the fault lies in the
// record as a whole and not in a field.
struct BadRecord {
  const char* what;
  std::string json;
  std::string key;
};

TEST(HostedEvaluatorRecords, MalformedRecordsFailNamingTheirKey) {
  std::string good = *ej::encode(bareJob());
  // Works on a copy, so each case has exactly one fault. The text to replace must occur in the
  // good record: otherwise find gives npos and replace throws. Only the first match changes.
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const BadRecord cases[] = {
      {"unknown status", replaced("\"queued\"", "\"Queued\""), "status"},
      {"status with spaces", replaced("\"queued\"", "\" queued\""), "status"},
      {"missing required text", replaced("\"traceID\":\"t\",", ""), "traceID"},
      {"count of another type", replaced("\"maxAttempts\":3", "\"maxAttempts\":\"3\""), "maxAttempts"},
      {"count with a fraction", replaced("\"maxAttempts\":3", "\"maxAttempts\":3.5"), "maxAttempts"},
      {"date with a fraction", replaced("06:13:20Z", "06:13:20.5Z"), "nextAttemptAt"},
      {"date without a zone", replaced("06:13:20Z", "06:13:20"), "nextAttemptAt"},
      {"not an object", "[1]", ""},
  };
  for (const auto& c : cases) {
    auto read = ej::decodeJob(c.json);
    ASSERT_FALSE(read) << c.what;
    EXPECT_EQ(read.error().key, c.key) << c.what << ": " << read.error().description();
  }
  // Text that does not parse has no field to blame, so only the failure is checked.
  EXPECT_FALSE(ej::decodeJob("{not json"));
  std::string definition = *ej::encode(fullDefinition());
  // 23 is the 21 letters of the status plus its two quotes. A shortened status must fail even
  // though it begins like a valid one.
  definition.replace(definition.find("\"completedWithFailures\""), 23, "\"completed\"");
  auto read = ej::decodeDefinition(definition);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().key, "lastRunStatus");
  // The nested scope must be an object; a failure inside it names the scope's own key.
  const std::string bare = *ej::encode(bareDefinition());
  const std::string scope = "{\"summary\":\"all traces\"}";
  // A scope of the wrong type is blamed on "scope", while an empty object gets as far as its
  // required field and is blamed on "summary".
  for (const auto& [nested, key] : {std::pair{"\"all traces\"", "scope"}, std::pair{"{}", "summary"}}) {
    std::string s = bare;
    s.replace(s.find(scope), scope.size(), nested);
    auto bad = ej::decodeDefinition(s);
    ASSERT_FALSE(bad) << s;
    EXPECT_EQ(bad.error().key, key) << s;
  }
}

// JSON has no spelling for NaN or infinity, so encode refuses instead of writing something that
// cannot be read back.
TEST(HostedEvaluatorRecords, NonFiniteValuesCannotBeWritten) {
  auto definition = fullDefinition();
  definition.scope.samplingFraction = std::numeric_limits<double>::quiet_NaN();
  auto json = ej::encode(definition);
  ASSERT_FALSE(json);
  // Writing names a nested field by its path, whereas reading names the inner key alone.
  EXPECT_EQ(json.error().key, "scope.samplingFraction");
  auto p = policy(std::nullopt);
  p.defaultSampleRate = std::numeric_limits<double>::infinity();
  ASSERT_FALSE(ej::encode(p));
  EXPECT_EQ(ej::encode(p).error().key, "defaultSampleRate");
  // A date past what the written form can spell is refused rather than written as an empty text.
  auto run = bareRun();
  run.completedAt = 1e300;
  ASSERT_FALSE(ej::encode(run));
  EXPECT_EQ(ej::encode(run).error().key, "completedAt");
}

TEST(HostedEvaluatorRecords, TextValuesMatchExactly) {
  EXPECT_EQ(evaluatorEnumFromRawValue<EvaluatorRunStatus>("canceled"), EvaluatorRunStatus::canceled);
  // Neither case, nor spaces, nor the spelling with two l's is forgiven, and an empty text names
  // no status.
  for (const char* text : {"Canceled", "cancelled", " canceled", "canceled ", ""})
    EXPECT_FALSE(evaluatorEnumFromRawValue<EvaluatorRunStatus>(text)) << text;
  EXPECT_EQ(evaluatorEnumFromRawValue<EvaluatorJobStatus>("timedOut"), EvaluatorJobStatus::timedOut);
  EXPECT_EQ(evaluatorEnumFromRawValue<EvaluatorCategory>("toolUse"), EvaluatorCategory::toolUse);
  EXPECT_FALSE(evaluatorEnumFromRawValue<EvaluatorCategory>("tooluse"));
  EXPECT_EQ(evaluatorEnumFromRawValue<EvaluatorLifecycle>("quarantined"), EvaluatorLifecycle::quarantined);
  EXPECT_EQ(evaluatorEnumFromRawValue<EvaluatorDriftSeverity>("warning"), EvaluatorDriftSeverity::warning);
  // Every listed case's text value names it back, in declaration order.
  std::size_t i = 0;
  for (EvaluatorRunStatus status : allEvaluatorRunStatuses) {
    EXPECT_EQ(evaluatorEnumFromRawValue<EvaluatorRunStatus>(rawValue(status)), status);
    // The list must follow the declaration and the enumerators must count up from 0 without gaps.
    // Inserting a status in only one of the two places breaks this.
    EXPECT_EQ(static_cast<std::size_t>(status), i++);
  }
  EXPECT_EQ(rawValue(EvaluatorRunStatus::completedWithFailures), "completedWithFailures");
  // The counts are fixed on purpose: adding a case to one of these enumerations means updating its
  // number here.
  EXPECT_EQ(allEvaluatorCategories.size(), 7u);
  EXPECT_EQ(allEvaluatorLifecycles.size(), 4u);
  EXPECT_EQ(allEvaluatorDriftSeverities.size(), 3u);
  // The argument serves to choose the enumeration whose texts are listed.
  EXPECT_EQ(rawValues(EvaluatorJobStatus{}).size(), 6u);
}

TEST(HostedEvaluatorRecords, EqualityAndHashingCoverEveryField) {
  auto a = fullDefinition();
  auto b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<EvaluatorDefinition>{}(a), std::hash<EvaluatorDefinition>{}(b));
  b.lastRunStatus.reset();
  EXPECT_NE(a, b);
  // Unequal values may share a hash by the standard's rules. This fixed pair is expected to
  // differ, which shows that lastRunStatus goes into the hash.
  EXPECT_NE(std::hash<EvaluatorDefinition>{}(a), std::hash<EvaluatorDefinition>{}(b));

  // Equality follows floating-point rules, so a scope with a NaN fraction does not even equal
  // itself and could not be found again in a hashed set.
  EvaluatorTargetingScope nan{"s", {}, std::nan(""), {}};
  EXPECT_NE(nan, nan);
  // An absent optional differs from a present empty one.
  EXPECT_NE(EvaluatorTargetingScope({"s", std::string(), {}, {}}), EvaluatorTargetingScope({"s", {}, {}, {}}));
  EXPECT_NE(std::hash<EvaluatorTargetingScope>{}({"s", std::string(), {}, {}}),
            std::hash<EvaluatorTargetingScope>{}({"s", {}, {}, {}}));

  // The repeated full run collapses into the first, so three entries leave two.
  std::unordered_set<EvaluatorRun> runs{fullRun(), bareRun(), fullRun()};
  EXPECT_EQ(runs.size(), 2u);
  std::unordered_set<EvaluatorJob> jobs{fullJob(), bareJob()};
  auto retried = fullJob();
  // The count goes from 2 to 3 and nothing else changes, which is enough to make the lookup miss.
  retried.attemptCount = 3;
  EXPECT_FALSE(jobs.contains(retried));
  EXPECT_TRUE(jobs.contains(fullJob()));

  auto p = policy("u");
  auto q = p;
  // One second, or one changed details text further down, must already make the records unequal.
  q.updatedAt += 1;
  EXPECT_NE(p, q);
  auto d = drift();
  auto e = d;
  e.detailsJSON = "{}";
  EXPECT_NE(d, e);
}

}  // namespace
}  // namespace skorvel
