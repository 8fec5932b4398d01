/*
 * Supplies the fixtures that evaluation tests share. The record builders fill fixed dates and
 * texts derived from the id, so two calls with the same arguments give comparable records and a
 * test changes only the fields it cares about. Functions are inline because several test sources
 * may include this header.
 */
#pragma once
// Temporary folders, small records and an unzip helper for the evaluation engine's tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/ProcessRunner.h"
#include "tests/support/ZipEntries.h"
#include "Skorvel/Evals/EvalModels.h"
#include "Skorvel/Insights/PromptResponseQualityAnalyzer.h"

namespace skorvel::test {

namespace fs = std::filesystem;

// Owns a folder for the length of a test. The process id and a random number in its name keep
// parallel test runs apart.
class TempFolder {
 public:
  TempFolder() {
    path_ = fs::temp_directory_path() / fmt::format("evals-test-{}-{}", ::getpid(), std::random_device{}());
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    // A test may have taken write access from the folder, which would block the removal, so the
    // owner's rights are added back first. This covers the top folder only. Both calls take an
    // error code because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Reads bytes unchanged. A file that cannot be opened gives an empty text, the same as an empty
// file.
inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces existing content. The parent folder must exist, since a failed open is not reported.
inline void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

inline EvalItem item(std::string id, std::string request, std::optional<std::string> baseline, bool citations = false) {
  EvalItem i;
  i.id = std::move(id);
  // Reads i.id, not the parameter, which has been moved from by now.
  i.sourceTraceID = "trace-" + i.id;
  i.label = "Label " + i.id;
  i.requestBody = std::move(request);
  i.responseBodyBaseline = std::move(baseline);
  i.requiresCitations = citations;
  i.tags = {"t1"};
  i.createdAt = 700'000'000;
  return i;
}

inline EvalSet set(std::string id, std::vector<EvalItem> items) {
  EvalSet s;
  s.id = std::move(id);
  s.name = "Set " + s.id;
  s.details = "details";
  s.createdAt = 700'000'000;
  s.updatedAt = 700'000'100;
  s.items = std::move(items);
  s.defaultPinnedRuntime = TraceRuntimeFilter::openClawGateway;
  return s;
}

inline EvalRunItemResult result(std::string itemID, std::string response, std::int64_t tokens, bool citation = true) {
  EvalRunItemResult r;
  // Must come before the next line, which moves itemID away.
  r.id = "result-" + itemID;
  r.itemID = std::move(itemID);
  r.label = "L";
  r.requestBody = "request";
  r.responseBody = response;
  r.requestQuality = PromptResponseQualityAnalyzer::analyzeRequest("request");
  r.responseQuality = PromptResponseQualityAnalyzer::analyzeResponse(response, std::string_view("request"));
  r.metrics.totalTokens = tokens;
  r.metrics.requestTokenEstimate = tokens / 2;
  // The rest after halving, so the two estimates add up to the total for odd counts too: 41 splits
  // into 20 and 21.
  r.metrics.responseTokenEstimate = tokens - tokens / 2;
  r.metrics.citationDetected = citation;
  return r;
}

// A run without results; callers append their own. Pass nullopt as completedAt for a run that has
// not ended.
inline EvalRun run(std::string id, std::string setID, EvalRunStatus status, std::optional<double> completedAt,
                   double startedAt = 700'000'000, EvalRunMode mode = EvalRunMode::replay,
                   std::optional<TraceRuntimeFilter> runtime = std::nullopt) {
  EvalRun r;
  r.id = std::move(id);
  r.evalSetID = std::move(setID);
  r.startedAt = startedAt;
  r.completedAt = completedAt;
  r.mode = mode;
  r.runtime = runtime;
  r.status = status;
  r.aggregate.overallTier = "B";
  return r;
}


// Prints one archive entry through the unzip program, whose -p option writes the content to
// standard output. The callback arrives through the executor, so the outcome is only there after
// runUntil has pumped it.
inline std::string zipEntry(const fs::path& archive, const std::string& entry) {
  platform::concurrency::ManualExecutor executor;
  auto runner = platform::services::ProcessRunner::make();
  std::optional<platform::services::ProcessOutcome> outcome;
  runner->start({"unzip", {"-p", archive.string(), entry}}, executor,
                [&](platform::services::ProcessOutcome o) { outcome = std::move(o); });
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns a
  // string.
  EXPECT_TRUE(executor.runUntil([&] { return outcome.has_value(); }));
  // The first test asks whether the callback came, the second whether it brought a result.
  // Otherwise the caller gets an empty text.
  return outcome && *outcome ? (*outcome)->standardOutput : std::string();
}

}  // namespace skorvel::test
