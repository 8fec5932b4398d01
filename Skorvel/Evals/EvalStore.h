#pragma once

// Keeps every local evaluation record as four JSON files in one folder: "eval-sets.json",
// "eval-runs.json", "eval-snapshots.json" and "eval-queue.json", each an envelope of
// `schemaVersion` and its list, pretty-printed with sorted keys and ISO 8601 dates, each replaced
// atomically. No cache: load() reads everything, save() rewrites everything.
//
// A file that exists but cannot be read or decoded is copied aside ("<name>.unreadable-<time>")
// before anything can overwrite it, and is reported with the load result, so that a later save
// never silently turns it into an empty list.

#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Evals/EvalModels.h"

namespace skorvel {

struct EvalStoreError {
  std::string description;
  friend bool operator==(const EvalStoreError&, const EvalStoreError&) = default;
};

struct EvalStoreFileProblem {
  std::string fileName;
  std::string description;
  std::optional<std::filesystem::path> keptAs;  // the copy kept aside, when one could be made
};

struct EvalStoreLoadResult {
  EvalArtifacts artifacts;
  std::vector<EvalStoreFileProblem> problems;  // files that failed, in file order
};

// Where evaluation data lives. The application uses EvalStore; demo mode and tests an in-memory one.
class EvalArtifactStore {
 public:
  virtual ~EvalArtifactStore() = default;
  // Fails only when no file could be decoded and at least one failed (with the first error).
  virtual std::expected<EvalStoreLoadResult, EvalStoreError> load() = 0;
  virtual std::expected<void, EvalStoreError> save(const EvalArtifacts& artifacts) = 0;
};

class EvalStore final : public EvalArtifactStore {
 public:
  static constexpr std::string_view setsFileName = "eval-sets.json";
  static constexpr std::string_view runsFileName = "eval-runs.json";
  static constexpr std::string_view snapshotsFileName = "eval-snapshots.json";
  static constexpr std::string_view queueFileName = "eval-queue.json";

  explicit EvalStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // "<application support>/<bundle identifier>/evals"; not created here.
  static std::filesystem::path defaultDirectoryURL(std::string_view bundleIdentifier = "com.zolva.Skorvel");

  const std::filesystem::path& directoryURL() const { return directory_; }

  std::expected<EvalStoreLoadResult, EvalStoreError> load() override;
  // Creates the folder, encodes all four envelopes, then writes them in the order sets, runs,
  // snapshots, queue; the first failure stops it (files already written stay written).
  std::expected<void, EvalStoreError> save(const EvalArtifacts& artifacts) override;

 private:
  std::filesystem::path directory_;
};

// Holds the artifacts in memory only; nothing reaches the disk.
class InMemoryEvalStore final : public EvalArtifactStore {
 public:
  InMemoryEvalStore() = default;
  explicit InMemoryEvalStore(EvalArtifacts initial) : artifacts_(std::move(initial)) {}

  std::expected<EvalStoreLoadResult, EvalStoreError> load() override;
  std::expected<void, EvalStoreError> save(const EvalArtifacts& artifacts) override;

  // What was saved last, nothing before the first save.
  std::optional<EvalArtifacts> saved() const;
  int saveCount() const;

 private:
  mutable std::mutex mutex_;
  EvalArtifacts artifacts_;
  bool saved_ = false;
  int saveCount_ = 0;
};

}  // namespace skorvel
