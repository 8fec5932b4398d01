/*
 * Checks that evaluation artifacts survive the trip through EvalStore's folder of four JSON files,
 * and that the evaljson readers treat odd input as intended. The store tests work in a fresh
 * TempFolder: they save or hand-write files, load them and compare values, reported problems or
 * the error. The EvalJson tests skip the disk and pass literal text to evaljson::decode with a
 * reader for one record. Readers that take a number beside the element use it as the date for
 * records that carry none.
 */
#include "Skorvel/Evals/EvalStore.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Json.h"
#include "Skorvel/Evals/EvalJson.h"
#include "tests/Skorvel/Evals/EvalsTestSupport.h"

namespace skorvel {
namespace {

using namespace skorvel::test;

// Fills all four lists, so each file written by a save has content to lose. Times are whole
// seconds because saving drops fractions, which would break the equality check after a reload.
// Item i1 has a baseline and a pin while i2 has neither, so present and absent optionals are both
// covered.
EvalArtifacts sample() {
  EvalArtifacts a;
  auto s = set("set-1", {item("i1", "Explain the latency.", std::string("It is fine."), true), item("i2", "Hi", std::nullopt)});
  s.items[0].pinnedModel = "llama3";
  s.items[0].pinnedRuntime = TraceRuntimeFilter::mlx;
  s.defaultRuntime = TraceRuntimeFilter::coreML;
  a.sets.push_back(s);
  auto r = run("run-1", "set-1", EvalRunStatus::failed, 700'000'200.0, 700'000'150.0);
  r.items.push_back(result("i1", "See https://example.com", 40));
  // The violation goes on the result just appended, so this must follow the push_back of that
  // result.
  r.items.back().gateViolations.push_back({"v1", EvalViolationType::citationBreach, EvalViolationSeverity::high, "m", "a", "e", true});
  r.items.back().metrics.durationMs = 12.5;
  r.aggregate.tokenDeltaPercent = 4.5;
  r.baselineRunID = "run-0";
  a.runs.push_back(r);
  EvalReplaySnapshot snap;
  snap.id = "snap-1";
  snap.evalSetID = "set-1";
  snap.name = "Snapshot";
  snap.createdAt = 700'000'300;
  snap.itemCount = 1;
  snap.items.push_back({"si", "i1", "L", "R", std::nullopt, true, std::nullopt, std::string("m"), EvalPinStrictness::preferred});
  snap.analyzerVersion = "pra-v2";
  a.snapshots.push_back(snap);
  EvalQueuedJob job;
  job.id = "job-1";
  job.evalSetID = "set-1";
  job.evalSetName = "Set set-1";
  job.queuedAt = 700'000'400;
  a.queueJobs.push_back(job);
  return a;
}

// Compares the whole value after a reload, then saves it again and expects the same bytes. That
// second part needs a fixed key order and date form.
TEST(EvalStore, RoundTripWritesFourSortedFilesAndReadsThemBack) {
  TempFolder folder;
  EvalStore store(folder / "app" / "evals");
  const auto artifacts = sample();
  ASSERT_TRUE(store.save(artifacts));
  for (auto name : {"eval-sets.json", "eval-runs.json", "eval-snapshots.json", "eval-queue.json"}) {
    EXPECT_TRUE(fs::exists(folder / "app" / "evals" / name)) << name;
  }
  const std::string runs = readFile(folder / "app" / "evals" / "eval-runs.json");
  EXPECT_LT(runs.find("\"runs\""), runs.find("\"schemaVersion\""));  // sorted keys: the list first
  // Pins the written form of a date as well as its value: ISO 8601 text, with a space on both
  // sides of the colon.
  EXPECT_NE(runs.find("\"completedAt\" : \"" + platform::foundation::iso8601(700'000'200.0) + "\""), std::string::npos) << runs;
  // Absent optionals are left out, not written as null. The search covers the whole file, so no
  // text in sample()'s run may contain that word.
  EXPECT_EQ(runs.find("null"), std::string::npos);
  const std::string sets = readFile(folder / "app" / "evals" / "eval-sets.json");
  EXPECT_LT(sets.find("\"schemaVersion\""), sets.find("\"sets\""));

  auto loaded = store.load();
  ASSERT_TRUE(loaded) << loaded.error().description;
  EXPECT_TRUE(loaded->problems.empty());
  EXPECT_EQ(loaded->artifacts, artifacts);

  // Saving the same value again gives byte-identical files.
  ASSERT_TRUE(store.save(loaded->artifacts));
  EXPECT_EQ(readFile(folder / "app" / "evals" / "eval-runs.json"), runs);
}

// Fractions are cut, not rounded: 700'000'010.75 comes back as 700'000'010, where rounding would
// give 700'000'011.
TEST(EvalStore, FractionsOfSecondsAreDroppedOnSave) {
  TempFolder folder;
  EvalStore store(folder.path());
  EvalArtifacts a;
  a.runs.push_back(run("r", "s", EvalRunStatus::passed, 700'000'010.75, 700'000'000.5));
  ASSERT_TRUE(store.save(a));
  auto loaded = store.load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->artifacts.runs[0].startedAt, 700'000'000.0);
  EXPECT_EQ(loaded->artifacts.runs[0].completedAt, 700'000'010.0);
}

// A folder that does not exist is an ordinary first start: load succeeds with empty artifacts and
// reports no problem.
TEST(EvalStore, MissingFolderLoadsEmptyArtifacts) {
  TempFolder folder;
  EvalStore store(folder / "never-created");
  auto loaded = store.load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->artifacts, EvalArtifacts::empty());
  EXPECT_TRUE(loaded->problems.empty());
}

// One bad file costs only its own list. Runs come back empty while the set survives, and the bad
// text is kept under another path so that a later save cannot destroy it.
TEST(EvalStore, UnreadableFileIsKeptAsideAndReportedWhileTheOthersLoad) {
  TempFolder folder;
  EvalStore store(folder.path());
  ASSERT_TRUE(store.save(sample()));
  writeFile(folder / "eval-runs.json", "not json at all");
  auto loaded = store.load();
  ASSERT_TRUE(loaded) << loaded.error().description;
  EXPECT_EQ(loaded->artifacts.sets.size(), 1u);
  EXPECT_TRUE(loaded->artifacts.runs.empty());
  ASSERT_EQ(loaded->problems.size(), 1u);
  EXPECT_EQ(loaded->problems[0].fileName, "eval-runs.json");
  ASSERT_TRUE(loaded->problems[0].keptAs);
  EXPECT_EQ(readFile(*loaded->problems[0].keptAs), "not json at all");

  // A second load keeps no second identical copy; a save then leaves the copy alone.
  auto again = store.load();
  ASSERT_TRUE(again);
  // The unreadable file is reported again on the second load, with the same path for its copy.
  EXPECT_EQ(again->problems[0].keptAs, loaded->problems[0].keptAs);
  ASSERT_TRUE(store.save(again->artifacts));
  EXPECT_EQ(readFile(*loaded->problems[0].keptAs), "not json at all");
}

// Load fails as a whole when files are present but none of them decodes. This differs from an
// absent folder, which loads as empty, and from one bad file among good ones, which is reported as
// a problem.
TEST(EvalStore, FailsWithTheFirstErrorWhenNoFileDecodes) {
  struct Case {
    const char* name;
    std::string setsContent;
    bool queueAsFolder;
  };
  for (const auto& c : {Case{"corrupt sets only", "{", false},
                        Case{"envelope without version", "{\"sets\": []}", false},
                        Case{"top-level array", "[]", false},
                        Case{"corrupt sets and a folder as queue file", "{", true}}) {
    TempFolder folder;
    writeFile(folder / "eval-sets.json", c.setsContent);
    // A directory under the queue file's name cannot be read as a file, which gives this case a
    // second failure. The error must still name the sets file.
    if (c.queueAsFolder) fs::create_directories(folder / "eval-queue.json");
    EvalStore store(folder.path());
    auto loaded = store.load();
    ASSERT_FALSE(loaded) << c.name;
    EXPECT_TRUE(loaded.error().description.starts_with("\"eval-sets.json\" could not be read")) << loaded.error().description;
  }
}

// The result is the maximum of 2 and the versions found: files with 3 and 1 give 3, and a lone
// file with 1 gives 2. Files that are absent do not stop the load.
TEST(EvalStore, SchemaVersionIsTheLargestOfTwoAndTheFilesRead) {
  TempFolder folder;
  writeFile(folder / "eval-sets.json", "{\"schemaVersion\": 3, \"sets\": []}");
  writeFile(folder / "eval-runs.json", "{\"schemaVersion\": 1, \"runs\": []}");
  EvalStore store(folder.path());
  auto loaded = store.load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->artifacts.schemaVersion, 3);

  TempFolder older;
  writeFile(older / "eval-queue.json", "{\"schemaVersion\": 1, \"queueJobs\": []}");
  auto old = EvalStore(older.path()).load();
  ASSERT_TRUE(old);
  EXPECT_EQ(old->artifacts.schemaVersion, 2);
}

TEST(EvalStore, SaveFailsBeforeWritingWhenTheFolderCannotBeMade) {
  TempFolder folder;
  // A regular file stands where a parent folder is needed, so creating the folder fails whatever
  // permissions the test runs with.
  writeFile(folder / "blocker", "x");
  EvalStore store(folder / "blocker" / "evals");
  auto saved = store.save(sample());
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().description.find("couldn't be created"), std::string::npos);
}

// The bad number sits in a run, yet the sets file must not appear either. All the encoding
// therefore has to succeed before the first file is written.
TEST(EvalStore, NonFiniteNumberFailsTheSaveAndTouchesNoFile) {
  TempFolder folder;
  EvalStore store(folder.path());
  auto a = sample();
  a.runs[0].aggregate.meanScore = std::numeric_limits<double>::quiet_NaN();
  ASSERT_FALSE(store.save(a));
  EXPECT_FALSE(fs::exists(folder / "eval-sets.json"));
}

// ---- Lenient and strict reading -------------------------------------------------------------------

TEST(EvalJson, SetWithOnlyAnIdReadsWithDefaults) {
  // A null name counts as absent and gets the default. The 5000 passed to the reader becomes both
  // dates.
  auto s = evaljson::decode<EvalSet>("{\"id\": \"x\", \"name\": null}", [](auto e) { return evaljson::readSet(e, 5000); });
  ASSERT_TRUE(s) << s.error().message;
  EXPECT_EQ(s->name, "Eval");
  EXPECT_EQ(s->createdAt, 5000);
  EXPECT_EQ(s->updatedAt, 5000);
  EXPECT_EQ(s->gateConfig, EvalGateConfig{});
  EXPECT_EQ(s->defaultRunMode, EvalRunMode::replay);
  EXPECT_FALSE(s->defaultPinnedRuntime);
}

// Numbers out of range are pulled to the nearest limit, 0 to 6 for bands and 0 to 500 for percent,
// so 9 bands read as 6 and 900 percent as 500. Absent ones become 2 and 20.
TEST(EvalJson, GateConfigClampsOnRead) {
  struct Case {
    const char* json;
    std::int64_t bands;
    double percent;
  };
  for (const auto& c : {Case{"{}", 2, 20}, Case{"{\"maxTierDropBands\": -3}", 0, 20}, Case{"{\"maxTierDropBands\": 9}", 6, 20},
                        Case{"{\"maxTokenIncreasePercent\": -5}", 2, 0}, Case{"{\"maxTokenIncreasePercent\": 900}", 2, 500},
                        Case{"{\"maxTokenIncreasePercent\": 35.5}", 2, 35.5}}) {
    auto g = evaljson::decode<EvalGateConfig>(c.json, [](auto e) { return evaljson::readGateConfig(e); });
    ASSERT_TRUE(g) << c.json;
    EXPECT_EQ(g->maxTierDropBands, c.bands) << c.json;
    EXPECT_EQ(g->maxTokenIncreasePercent, c.percent) << c.json;
  }
  // Clamping does not excuse a wrong type: a fractional band count and a number in place of a
  // boolean both fail the read.
  for (const char* bad : {"{\"maxTierDropBands\": 2.5}", "{\"failOnCitationBreach\": 1}"}) {
    EXPECT_FALSE(evaljson::decode<EvalGateConfig>(bad, [](auto e) { return evaljson::readGateConfig(e); })) << bad;
  }
}

TEST(EvalJson, PinsAreTrimmedAndEnumerationsAreCaseSensitive) {
  auto s = evaljson::decode<EvalSet>("{\"id\": \"x\", \"defaultPinnedModel\": \"  llama3\\n\", \"items\": [{\"id\": \"a\", \"pinnedModel\": \"   \"}]}",
                                     [](auto e) { return evaljson::readSet(e, 0); });
  ASSERT_TRUE(s);
  EXPECT_EQ(s->defaultPinnedModel, "llama3");
  // A pin made only of spaces reads as an empty text.
  EXPECT_EQ(s->items[0].pinnedModel, "");
  EXPECT_EQ(s->items[0].label, "Eval Item");
  // One bad enumeration text inside an item fails the whole set, as the capital R shows.
  EXPECT_FALSE(evaljson::decode<EvalSet>("{\"id\": \"x\", \"items\": [{\"id\": \"a\", \"pinStrictness\": \"Required\"}]}",
                                         [](auto e) { return evaljson::readSet(e, 0); }));
}

TEST(EvalJson, QueueJobsAndRunsReadStrictlyWhereTheyMust) {
  const char* cancelled = "{\"id\":\"j\",\"evalSetID\":\"s\",\"evalSetName\":\"n\",\"mode\":\"replay\",\"deterministicReplay\":false,"
                          "\"status\":\"cancelled\",\"queuedAt\":\"2024-01-01T00:00:00Z\"}";
  EXPECT_FALSE(evaljson::decode<EvalQueuedJob>(cancelled, [](auto e) { return evaljson::readQueuedJob(e); }));
  // The status is spelt with one l here and queuedAt is left out. A queued job has no fallback
  // date, unlike a run.
  const char* noQueued = "{\"id\":\"j\",\"evalSetID\":\"s\",\"evalSetName\":\"n\",\"mode\":\"replay\",\"deterministicReplay\":false,"
                         "\"status\":\"canceled\"}";
  EXPECT_FALSE(evaljson::decode<EvalQueuedJob>(noQueued, [](auto e) { return evaljson::readQueuedJob(e); }));

  // The null status falls back to passed and the absent startedAt to the 42 given to the reader.
  const char* minimal = "{\"id\":\"r\",\"evalSetID\":\"s\",\"status\":null,\"aggregate\":{\"totalItems\":0,\"passedItems\":0,"
                        "\"failedItems\":0,\"errorItems\":0,\"meanScore\":0,\"overallTier\":\"F\",\"blockingViolations\":0,"
                        "\"highViolations\":0}}";
  auto r = evaljson::decode<EvalRun>(minimal, [](auto e) { return evaljson::readRun(e, 42); });
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(r->startedAt, 42);
  EXPECT_EQ(r->status, EvalRunStatus::passed);
  EXPECT_FALSE(r->aggregate.tokenDeltaPercent);
  std::string noTier = minimal;
  noTier.replace(noTier.find("\"overallTier\":\"F\","), 19, "");
  EXPECT_FALSE(evaljson::decode<EvalRun>(noTier, [](auto e) { return evaljson::readRun(e, 0); }));
  // The first "null" in the text is the status value. Null means the default, but a text that
  // matches no status is an error.
  EXPECT_FALSE(evaljson::decode<EvalRun>(std::string(minimal).replace(std::string(minimal).find("null"), 4, "\"Passed\""),
                                         [](auto e) { return evaljson::readRun(e, 0); }));
}

// An empty object reads as version 1, while empty() carries 2, so the two differ even though
// neither holds any records.
TEST(EvalJson, ArtifactsDocumentWithoutVersionIsVersionOne) {
  auto a = evaljson::decode<EvalArtifacts>("{}", [](auto e) { return evaljson::readArtifacts(e, 0); });
  ASSERT_TRUE(a);
  EXPECT_EQ(a->schemaVersion, 1);
  EXPECT_NE(*a, EvalArtifacts::empty());
  EXPECT_EQ(EvalArtifacts::empty().schemaVersion, 2);
}

}  // namespace
}  // namespace skorvel
