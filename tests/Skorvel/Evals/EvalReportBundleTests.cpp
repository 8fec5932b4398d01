/*
 * Checks the export of a finished run: the suggested file name, the report text, the zip with its
 * JSON records, and the save dialog that leads to them. One sample run feeds most of the tests, so
 * its times, id and violations are tied to the expected texts. The bundle tests call the writer
 * directly in a temporary folder, while the last test goes through the exporter with fake panels
 * and alerts and drives the main executor by hand.
 */
#include "Skorvel/Evals/EvalReportBundle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Platform/Foundation/Json.h"
#include "Platform/Host/Panels.h"
#include "Platform/Host/Alert.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Evals/Export/EvalExporter.h"
#include "tests/Skorvel/Evals/EvalsTestSupport.h"

namespace skorvel {
namespace {

using namespace skorvel::test;

EvalRun sampleRun() {
  // The id has more than the eight characters that file names keep, and the two times lie 12.34
  // seconds apart, which the report shows as 12.3 s.
  auto r = run("1f0c9a7e-rest-of-id", "s", EvalRunStatus::failed, 700'000'012.34, 700'000'000.0);
  auto a = result("a", "x", 10);
  // The bar would split a Markdown table cell, so the report has to escape it.
  a.label = "Pipe | label";
  a.status = EvalItemStatus::failed;
  a.gateViolations = {{"v1", EvalViolationType::tokenIncrease, EvalViolationSeverity::medium, "m", "a", "e", true},
                      {"v2", EvalViolationType::citationBreach, EvalViolationSeverity::high, "m", "a", "e", true}};
  // Repeats the citation breach of the first item, so the summary has two equal violations to
  // merge across items.
  auto b = result("b", "y", 10);
  b.gateViolations = {{"v3", EvalViolationType::tierDrop, EvalViolationSeverity::high, "m", "a", "e", true},
                      {"v4", EvalViolationType::citationBreach, EvalViolationSeverity::high, "m", "a", "e", true}};
  r.items = {a, b};
  // Written by hand, not computed from the items, so a change to the items does not alter these
  // totals. The 4 blocking and 3 high violations agree with the lists above.
  r.aggregate = {2, 0, 2, 0, 84.5, "B", 4, 3, 12.345};
  return r;
}

TEST(EvalReportBundle, SuggestedFilename) {
  auto s = set("s", {});
  auto r = sampleRun();
  // The outer spaces are trimmed, then the colon, the spaces and the slash each become a dash. The
  // colon and the space after it therefore give two dashes in a row.
  s.name = "  Support: beta/web ";
  EXPECT_EQ(EvalReportBundle::suggestedFilename(s, r), "eval-report-Support--beta-web-1f0c9a7e.zip");
  // A name of nothing but spaces is replaced by the word eval.
  s.name = "   ";
  EXPECT_EQ(EvalReportBundle::suggestedFilename(s, r), "eval-report-eval-1f0c9a7e.zip");
  // A tab inside the name is kept, and an id shorter than eight characters is used whole.
  s.name = "a\tb";
  r.id = "short";
  EXPECT_EQ(EvalReportBundle::suggestedFilename(s, r), "eval-report-a\tb-short.zip");
}

TEST(EvalReportBundle, DurationTexts) {
  struct Case {
    std::optional<double> seconds;
    std::optional<std::string> text;
  };
  // The unit is chosen before rounding, so 0.9996 gives 1000 ms and 59.96 gives 60.0 s. From 60
  // on, seconds are cut, not rounded: 125.7 - 120 = 5.7 gives 5. There is no hour unit, so 3725.9
  // becomes 62 minutes and 5 seconds.
  for (const auto& c : {Case{0.4567, "457 ms"}, Case{0.9996, "1000 ms"}, Case{1.0, "1.0 s"}, Case{12.34, "12.3 s"},
                        Case{59.96, "60.0 s"}, Case{60.0, "1m 0s"}, Case{125.7, "2m 5s"}, Case{3725.9, "62m 5s"},
                        Case{-1.0, std::nullopt}, Case{std::nullopt, std::nullopt}}) {
    auto r = run("r", "s", EvalRunStatus::passed, std::nullopt, 1000.0);
    // Without a duration the run stays uncompleted and no text is expected. A completion before
    // the start gives none either.
    if (c.seconds) r.completedAt = 1000.0 + *c.seconds;
    EXPECT_EQ(EvalReportBundle::durationText(r), c.text) << (c.seconds ? *c.seconds : -99);
  }
}

TEST(EvalReportBundle, ViolationSummaryOrder) {
  // Four violations on two items become three rows, because rows are grouped by type and severity.
  // The citation breach with its count of 2 leads, and the medium token increase comes last
  // although it is the first in the input.
  auto rows = EvalReportBundle::summarizeViolations(sampleRun().items);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].type, EvalViolationType::citationBreach);
  EXPECT_EQ(rows[0].count, 2);
  EXPECT_EQ(rows[1].type, EvalViolationType::tierDrop);
  EXPECT_EQ(rows[2].severity, EvalViolationSeverity::medium);
}

TEST(EvalReportBundle, MarkdownReport) {
  auto s = set("set-id", {});
  s.name = "A|B";
  auto r = sampleRun();
  // Dates count seconds from the start of 2001, so 700'000'000.5 falls in March 2023 and its half
  // second prints as .500Z.
  const auto text = EvalReportBundle::makeMarkdownReport(s, r, std::nullopt, 700'000'000.5);
  EXPECT_TRUE(text.starts_with("# Eval Report\n\n- Generated: 2023-"));
  // In the list lines the set's name keeps its bar unescaped; only table cells need the backslash.
  EXPECT_NE(text.find(".500Z\n- Eval Set: A|B (`set-id`)\n- Run ID: `1f0c9a7e-rest-of-id`\n- Status: **Failed**\n- Mode: Replay\n- Runtime: Auto\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("- Duration: 12.3 s\n- Baseline: None\n"), std::string::npos);
  EXPECT_LT(text.find("- Completed: "), text.find("- Started: "));
  EXPECT_NE(text.find("| Mean Score | 84.5 |"), std::string::npos);
  // The 12.345 is shown with one decimal.
  EXPECT_NE(text.find("| Token Delta | 12.3% |"), std::string::npos);
  EXPECT_NE(text.find("- Max Token Increase Percent: 20.0%"), std::string::npos);
  EXPECT_NE(text.find("| citationBreach | high | 2 |"), std::string::npos);
  EXPECT_NE(text.find("| Pipe \\| label | failed | "), std::string::npos);
  EXPECT_FALSE(text.ends_with("\n"));

  // With no items and no token delta, the violation table gives way to a sentence and the delta
  // row is left out.
  r.items.clear();
  r.aggregate.tokenDeltaPercent.reset();
  const auto bare = EvalReportBundle::makeMarkdownReport(s, r, r, 0);
  EXPECT_NE(bare.find("No gate violations detected."), std::string::npos);
  EXPECT_EQ(bare.find("Token Delta"), std::string::npos);
  EXPECT_NE(bare.find("- Baseline: `1f0c9a7e-rest-of-id`"), std::string::npos);
  // The item table still gets its header when there are no rows, so the report ends with the
  // separator line.
  EXPECT_TRUE(bare.ends_with("| --- | --- | --- | --- | --- | --- |"));
}

TEST(EvalReportBundle, BundleHoldsTheManifestRecordsAndReport) {
  TempFolder work;
  auto s = set("s", {item("a", "r", std::nullopt)});
  auto r = sampleRun();
  auto baseline = run("base-run", "s", EvalRunStatus::passed, 10);
  // Runs the same export with and without a baseline, since the baseline adds one file and one
  // manifest value.
  for (bool withBaseline : {false, true}) {
    const auto destination = work / (withBaseline ? "with.zip" : "without.zip");
    auto written = EvalReportBundle::writeBundleNow(s, r, withBaseline ? std::optional<EvalRun>(baseline) : std::nullopt,
                                                    destination, "", work.path());
    ASSERT_TRUE(written) << written.error().description;
    const auto entries = zipEntries(destination);
    ASSERT_FALSE(entries.empty());
    // All entries lie under one folder, whose name is read from the first entry up to its slash
    // because only its prefix is known here.
    const std::string top = entries.front().substr(0, entries.front().find('/'));
    EXPECT_TRUE(top.starts_with("SkorvelEvalReport-"));
    std::vector<std::string> files;
    for (const auto& e : entries) {
      // Folder entries end with a slash and are skipped; the rest lose the folder name and its
      // slash.
      if (!e.ends_with("/")) files.push_back(e.substr(top.size() + 1));
    }
    // Sorting makes the check independent of the order in the archive. The baseline file sorts
    // before the others, which is why it is inserted at the front below.
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected{"eval-run.json", "eval-set.json", "manifest.json", "report.md"};
    if (withBaseline) expected.insert(expected.begin(), "baseline.json");
    EXPECT_EQ(files, expected);
    const auto manifestText = zipEntry(destination, top + "/manifest.json");
    auto manifest = platform::foundation::JsonDocument::parse(manifestText);
    ASSERT_TRUE(manifest) << manifestText;
    EXPECT_EQ(*platform::foundation::jsonString(manifest->root(), "appVersion"), "unknown");
    EXPECT_EQ(*platform::foundation::jsonString(manifest->root(), "runtime"), "auto");
    EXPECT_EQ(*platform::foundation::jsonString(manifest->root(), "runStatus"), "failed");
    EXPECT_EQ(platform::foundation::jsonString(manifest->root(), "baselineRunID").has_value(), withBaseline);
    // The first quote in the text opens the first key, so equal positions mean that appVersion
    // comes first.
    EXPECT_EQ(manifestText.find("\"appVersion\""), manifestText.find('"'));  // sorted keys
    // The working folder is gone afterwards.
    EXPECT_FALSE(fs::exists(work / top));
  }
}

TEST(EvalReportBundle, FailedArchiveLeavesNothingBehind) {
  TempFolder work;
  // The target's parent folder does not exist, so the archive cannot be written there. The working
  // files go to the temporary folder itself, which has to be empty again after the failure.
  auto written = EvalReportBundle::writeBundleNow(set("s", {}), sampleRun(), std::nullopt,
                                                  work / "missing-folder" / "x.zip", "1.0", work.path());
  ASSERT_FALSE(written);
  std::size_t left = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(work.path())) ++left;
  EXPECT_EQ(left, 0u);
}

// The save panel and alert of the export, through the host's presenters.
struct FakePanels final : platform::host::PanelPresenter {
  // No value stands for a cancelled panel.
  std::optional<std::filesystem::path> answer;
  platform::host::SaveOptions seen;
  void chooseFolder(const platform::host::OpenFolderOptions&, platform::host::Window*, platform::host::PathCompletion) override {}
  void chooseSaveLocation(const platform::host::SaveOptions& options, platform::host::Window*,
                          platform::host::PathCompletion completion) override {
    // Keeps the options for later checks and answers before returning, so the exporter gets its
    // path within the same call.
    seen = options;
    completion(answer);
  }
};
struct FakeAlerts final : platform::host::AlertPresenter {
  std::vector<platform::host::Alert> shown;
  void present(const platform::host::Alert& alert, platform::host::Window*, platform::host::AlertCompletion done) override {
    shown.push_back(alert);
    // Answers at once, so an export that waits for the alert to be dismissed can finish.
    done(0);
  }
};

TEST(EvalExporter, SavePanelThenBundleOrAlert) {
  platform::concurrency::ManualExecutor manual;
  // The executor and both presenters are process-wide. The executor is held by plain pointer to a
  // local object, so it has to be cleared before this test ends.
  platform::concurrency::setMainExecutor(&manual);
  auto panels = std::make_shared<FakePanels>();
  auto alerts = std::make_shared<FakeAlerts>();
  platform::host::setPanelPresenter(panels);
  platform::host::setAlertPresenter(alerts);
  TempFolder work;
  auto s = set("s", {});
  s.name = "Release gate";
  const auto r = sampleRun();

  bool finished = false;
  panels->answer = work / "out.zip";
  EvalExporter::exportReportBundle(s, r, std::nullopt, nullptr, [&] { finished = true; });
  // Runs the work queued for the main executor on this thread until the completion callback has
  // fired.
  ASSERT_TRUE(manual.runUntil([&] { return finished; }));
  EXPECT_EQ(panels->seen.nameFieldValue, "eval-report-Release-gate-1f0c9a7e.zip");
  EXPECT_EQ(panels->seen.allowedExtensions, std::vector<std::string>{"zip"});
  EXPECT_TRUE(fs::exists(work / "out.zip"));
  EXPECT_TRUE(alerts->shown.empty());

  finished = false;
  // The panel accepts the path but the write fails, which has to end in exactly one alert and
  // still call the completion.
  panels->answer = work / "no-such-folder" / "out.zip";
  EvalExporter::exportReportBundle(s, r, std::nullopt, nullptr, [&] { finished = true; });
  ASSERT_TRUE(manual.runUntil([&] { return finished; }));
  ASSERT_EQ(alerts->shown.size(), 1u);
  EXPECT_EQ(alerts->shown[0].messageText, "Could not export eval report bundle.");
  EXPECT_FALSE(alerts->shown[0].informativeText.empty());

  finished = false;
  panels->answer.reset();
  EvalExporter::exportReportBundle(s, r, std::nullopt, nullptr, [&] { finished = true; });
  // A cancelled panel completes within the call itself, without running the executor, and shows no
  // further alert.
  EXPECT_TRUE(finished);
  EXPECT_EQ(alerts->shown.size(), 1u);
  platform::host::setPanelPresenter(nullptr);
  platform::host::setAlertPresenter(nullptr);
  platform::concurrency::setMainExecutor(nullptr);
}

}  // namespace
}  // namespace skorvel
