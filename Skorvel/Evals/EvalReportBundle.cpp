/*
 * Turns one evaluation run into a folder of JSON files plus a Markdown report, then packs that
 * folder into a zip at the requested destination. writeBundle hands its arguments to a worker,
 * where writeBundleNow does the disk work in a fixed order: folder, manifest, data files, report,
 * zip. The first step that fails ends the export with an EvalExportError. The report text comes
 * from makeMarkdownReport, which draws on summarizeViolations and durationText; these helpers keep
 * no state between calls and write nothing to disk.
 */
#include "Skorvel/Evals/EvalReportBundle.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Services/AtomicFile.h"
#include "Platform/Services/StandardFolders.h"
#include "Platform/Services/ZipArchive.h"
#include "Skorvel/Evals/EvalJson.h"

namespace skorvel {
namespace {

namespace fs = std::filesystem;
namespace pf = platform::foundation;
namespace ps = platform::services;

// Sort key for summarizeViolations: the lower the rank, the earlier the row. A value outside the
// three enumerators gets 3 and so lands after low.
int severityRank(EvalViolationSeverity severity) {
  switch (severity) {
    case EvalViolationSeverity::high: return 0;
    case EvalViolationSeverity::medium: return 1;
    case EvalViolationSeverity::low: return 2;
  }
  return 3;
}

std::string capitalized(std::string_view raw) {
  std::string out(raw);
  // std::toupper is undefined for negative arguments other than EOF, so the byte goes through
  // unsigned char first. Only the first byte changes.
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// A bare pipe would end a Markdown table cell early and push the remaining values into the wrong
// columns, so "a|b" becomes "a\|b".
std::string escapedLabel(std::string_view label) {
  std::string out;
  for (char c : label) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

// Encodes the whole document in memory before touching the disk, so a failed encode never reaches
// the file write. Encoder and file errors are both reduced to the plain text that EvalExportError
// carries.
std::expected<void, EvalExportError> writeJsonFile(const fs::path& path,
                                                   const std::function<void(pf::JsonWriter&)>& body) {
  auto encoded = evaljson::encode(body);
  if (!encoded) return std::unexpected(EvalExportError{encoded.error().message});
  auto written = ps::AtomicFile::write(path, std::string_view(*encoded));
  if (!written) return std::unexpected(EvalExportError{std::string(ps::description(written.error()))});
  return {};
}

// Removes the working folder whatever happens.
struct FolderRemover {
  fs::path folder;
  // The error_code overload keeps filesystem errors from being thrown, since an exception leaving
  // a destructor would terminate the process. A folder that can't be deleted doesn't change the
  // result of the export.
  ~FolderRemover() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

}  // namespace

std::string EvalReportBundle::suggestedFilename(const EvalSet& evalSet, const EvalRun& run) {
  std::string name = evalTrimmed(evalSet.name);
  // Each slash, colon or space becomes its own dash and runs aren't merged: "Chat / QA" turns into
  // "Chat---QA".
  std::replace(name.begin(), name.end(), '/', '-');
  std::replace(name.begin(), name.end(), ':', '-');
  std::replace(name.begin(), name.end(), ' ', '-');
  if (name.empty()) name = "eval";
  return "eval-report-" + name + "-" + run.id.substr(0, std::min<std::size_t>(8, run.id.size())) + ".zip";
}

// Counts violations across all items per pair of type and severity, so one type seen at two
// severities yields two rows. No items, or items without violations, give an empty list, which the
// report shows as a sentence instead of a table.
std::vector<EvalReportBundle::ViolationSummaryRow> EvalReportBundle::summarizeViolations(
    const std::vector<EvalRunItemResult>& items) {
  std::map<std::pair<EvalViolationType, EvalViolationSeverity>, std::int64_t> counts;
  for (const auto& item : items) {
    for (const auto& v : item.gateViolations) ++counts[{v.type, v.severity}];
  }
  std::vector<ViolationSummaryRow> rows;
  for (const auto& [key, count] : counts) rows.push_back({key.first, key.second, count});
  // Most severe first, then the larger count, then the type's raw name. Rows with equal severity
  // always differ in type, so the name settles ties and the order doesn't depend on std::sort,
  // which isn't stable.
  std::sort(rows.begin(), rows.end(), [](const ViolationSummaryRow& a, const ViolationSummaryRow& b) {
    if (severityRank(a.severity) != severityRank(b.severity)) return severityRank(a.severity) < severityRank(b.severity);
    if (a.count != b.count) return a.count > b.count;
    return rawValue(a.type) < rawValue(b.type);
  });
  return rows;
}

std::optional<std::string> EvalReportBundle::durationText(const EvalRun& run) {
  if (!run.completedAt) return std::nullopt;
  const double d = *run.completedAt - run.startedAt;
  if (d < 0) return std::nullopt;
  if (d < 1) return fmt::format("{:.0f} ms", d * 1000);
  if (d < 60) return fmt::format("{:.1f} s", d);
  const auto n = static_cast<std::int64_t>(d);
  return fmt::format("{}m {}s", n / 60, n % 60);
}

// Collects the report line by line and joins it at the end. The export time is passed in rather
// than read here, so the report and the manifest carry the same moment and equal input gives equal
// text. The empty lines matter: they set headings and tables apart from the text before them.
std::string EvalReportBundle::makeMarkdownReport(const EvalSet& evalSet, const EvalRun& run,
                                                 const std::optional<EvalRun>& baseline, EvalDate exportedAt) {
  std::vector<std::string> lines;
  auto add = [&](std::string line) { lines.push_back(std::move(line)); };
  add("# Eval Report");
  add("");
  add("- Generated: " + pf::iso8601WithMilliseconds(exportedAt));
  add(fmt::format("- Eval Set: {} (`{}`)", evalSet.name, evalSet.id));
  add(fmt::format("- Run ID: `{}`", run.id));
  add(fmt::format("- Status: **{}**", capitalized(rawValue(run.status))));
  add(std::string("- Mode: ") + (run.mode == EvalRunMode::replay ? "Replay" : "Live"));
  add("- Runtime: " + (run.runtime ? std::string(TraceRuntimeFilters::title(*run.runtime)) : std::string("Auto")));
  if (run.completedAt) add("- Completed: " + pf::iso8601WithMilliseconds(*run.completedAt));
  add("- Started: " + pf::iso8601WithMilliseconds(run.startedAt));
  if (auto duration = durationText(run)) add("- Duration: " + *duration);
  add(baseline ? fmt::format("- Baseline: `{}`", baseline->id) : std::string("- Baseline: None"));
  add("");
  add("## Aggregate");
  add("");
  add("| Metric | Value |");
  add("| --- | --- |");
  const auto& a = run.aggregate;
  auto row = [&](std::string_view label, const std::string& value) { add(fmt::format("| {} | {} |", label, value)); };
  row("Overall Tier", a.overallTier);
  row("Mean Score", fmt::format("{:.1f}", a.meanScore));
  row("Pass / Total", fmt::format("{} / {}", a.passedItems, a.totalItems));
  row("Failed Items", std::to_string(a.failedItems));
  row("Error Items", std::to_string(a.errorItems));
  row("Blocking Violations", std::to_string(a.blockingViolations));
  row("High Violations", std::to_string(a.highViolations));
  // The row appears only when the aggregate holds a delta, so a missing value isn't mistaken for
  // 0.0%.
  if (a.tokenDeltaPercent) row("Token Delta", fmt::format("{:.1f}%", *a.tokenDeltaPercent));
  add("");
  add("## Gate Policy");
  add("");
  const auto& g = evalSet.gateConfig;
  add(fmt::format("- Max Tier Drop Bands: {}", g.maxTierDropBands));
  add(std::string("- Fail On New High Severity Issue: ") + (g.failOnNewHighSeverityIssue ? "Yes" : "No"));
  add(std::string("- Fail On Citation Breach: ") + (g.failOnCitationBreach ? "Yes" : "No"));
  add(fmt::format("- Max Token Increase Percent: {:.1f}%", g.maxTokenIncreasePercent));
  add("");
  add("## Violations");
  add("");
  const auto summary = summarizeViolations(run.items);
  if (summary.empty()) {
    add("No gate violations detected.");
  } else {
    add("| Type | Severity | Count |");
    add("| --- | --- | --- |");
    for (const auto& r : summary) add(fmt::format("| {} | {} | {} |", rawValue(r.type), rawValue(r.severity), r.count));
  }
  add("");
  add("## Item Results");
  add("");
  add("| Item | Status | Tier | Score | High Issues | Violations |");
  add("| --- | --- | --- | --- | --- | --- |");
  for (const auto& item : run.items) {
    add(fmt::format("| {} | {} | {} | {} | {} | {} |", escapedLabel(item.label), rawValue(item.status),
                    item.responseQuality.tier(), item.responseQuality.score, item.metrics.highIssueCount,
                    item.gateViolations.size()));
  }
  // Newlines go between lines only, so the text doesn't end with one.
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

std::expected<void, EvalExportError> EvalReportBundle::writeBundleNow(const EvalSet& evalSet, const EvalRun& run,
                                                                      const std::optional<EvalRun>& baseline,
                                                                      const fs::path& destination,
                                                                      const std::string& appVersion,
                                                                      const std::optional<fs::path>& temporaryDirectory) {
  // The fresh UUID gives every export its own folder, so exports running at the same time don't
  // write into each other's files or delete them.
  const fs::path folder = temporaryDirectory.value_or(ps::StandardFolders::temporary()) /
                          ("SkorvelEvalReport-" + pf::makeUuid());
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return std::unexpected(EvalExportError{"The report folder couldn't be created: " + ec.message()});
  // Declared after the folder exists and before the first file is written, so every later return,
  // early or not, deletes the folder. The zip has to be finished before this goes out of scope.
  FolderRemover remover{folder};

  // This list goes into the manifest before the other files are written. It must match the names
  // used in the writes below, including the condition on the baseline.
  std::vector<std::string> files{"manifest.json", "eval-set.json", "eval-run.json"};
  if (baseline) files.emplace_back("baseline.json");
  files.emplace_back("report.md");
  const EvalDate exportedAt = pf::currentDate();

  auto manifest = writeJsonFile(folder / "manifest.json", [&](pf::JsonWriter& w) {
    w.beginObject();
    w.member("schemaVersion", 1);
    w.key("exportedAt");
    evaljson::writeDate(w, exportedAt);
    w.member("appVersion", appVersion.empty() ? std::string("unknown") : appVersion);
    w.member("evalSetID", evalSet.id);
    w.member("evalSetName", evalSet.name);
    w.member("runID", run.id);
    w.member("runStatus", rawValue(run.status));
    w.member("mode", rawValue(run.mode));
    w.member("runtime", run.runtime ? TraceRuntimeFilters::rawValue(*run.runtime) : std::string_view("auto"));
    if (baseline) {
      w.member("baselineRunID", baseline->id);
    }
    w.key("files");
    w.beginArray();
    for (const auto& file : files) w.value(file);
    w.endArray();
    w.endObject();
  });
  if (!manifest) return manifest;
  if (auto r = writeJsonFile(folder / "eval-set.json", [&](pf::JsonWriter& w) { evaljson::write(w, evalSet); }); !r) return r;
  if (auto r = writeJsonFile(folder / "eval-run.json", [&](pf::JsonWriter& w) { evaljson::write(w, run); }); !r) return r;
  if (baseline) {
    if (auto r = writeJsonFile(folder / "baseline.json", [&](pf::JsonWriter& w) { evaljson::write(w, *baseline); }); !r) return r;
  }
  if (auto written = ps::AtomicFile::write(folder / "report.md", makeMarkdownReport(evalSet, run, baseline, exportedAt));
      !written) {
    return std::unexpected(EvalExportError{std::string(ps::description(written.error()))});
  }
  // The destination is first touched here, so a failure while building the folder leaves whatever
  // is at that path as it was.
  if (auto zipped = ps::ZipArchive::zipFolder(folder, destination); !zipped) {
    return std::unexpected(EvalExportError{std::string(ps::description(zipped.error()))});
  }
  return {};
}

// Takes its arguments by value and moves them into the job, so the worker reads its own copies
// even if the caller's objects change or go away while the coroutine is suspended.
platform::concurrency::Task<std::expected<void, EvalExportError>> EvalReportBundle::writeBundle(
    EvalSet evalSet, EvalRun run, std::optional<EvalRun> baseline, fs::path destination, std::string appVersion) {
  auto job = [evalSet = std::move(evalSet), run = std::move(run), baseline = std::move(baseline),
              destination = std::move(destination), appVersion = std::move(appVersion)] {
    return writeBundleNow(evalSet, run, baseline, destination, appVersion);
  };
  co_return co_await platform::concurrency::runOnWorker(std::move(job));
}

}  // namespace skorvel
