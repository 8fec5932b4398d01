#pragma once
// The sample workspace of demo mode: one eval set with its provenance, one finished replay run
// with two case results, its comparison and release quality, and one remediation. Reads answer
// from it; promotions add cases and eval sets. Nothing is kept on disk. Operations are serialised
// by the store's own lock and never suspend, so a promotion is seen whole or not at all.
#include <cstdint>
#include <expected>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/Flywheel/FlywheelAPIError.h"
#include "Skorvel/Models/Flywheel/FlywheelEvalSetRecords.h"
#include "Skorvel/Models/Flywheel/FlywheelRemediationRecords.h"
#include "Skorvel/Models/Flywheel/FlywheelReplayRecords.h"

namespace skorvel {

class PreviewFlywheelStore {
 public:
  template <class T>
  using Found = std::expected<T, FlywheelAPIError>;  // notFound when the id is not held
  using Clock = platform::foundation::Date (*)();

  // `demoTraces`: whether demo mode was on when the store was made (the sample trace id of the
  // first case follows it). Sample times are `now()` at construction minus fixed offsets.
  explicit PreviewFlywheelStore(bool demoTraces, Clock now = platform::foundation::currentDate);

  std::vector<FlywheelEvalSetEntry> evalSets() const;
  Found<EvalSetProvenance> provenance(const std::string& evalSetID) const;
  std::vector<ReplayRun> replayRuns(const std::optional<std::string>& evalSetID) const;
  Found<ReplayRun> replayRun(const std::string& id) const;
  Found<ComparisonSummary> comparisonSummary(const std::string& runID) const;
  Found<ReleaseQualitySummary> releaseQuality(const std::string& runID) const;
  std::vector<RemediationLink> remediations(const std::optional<std::string>& runID) const;
  PromotionResponse promote(const PromotionRequest& request);

 private:
  Clock now_;
  mutable std::mutex mutex_;
  std::map<std::string, FlywheelEvalSetEntry> evalSetsByID_;
  std::vector<std::string> evalSetOrder_;
  std::map<std::string, EvalSetProvenance> provenanceByEvalSetID_;
  std::map<std::string, ReplayRun> replayRunsByID_;
  std::map<std::string, ComparisonSummary> comparisonByRunID_;
  std::map<std::string, ReleaseQualitySummary> releaseQualityByRunID_;
  std::map<std::string, std::vector<RemediationLink>> remediationsByRunID_;
  std::int64_t nextEvalSetOrdinal_ = 2;
};

}  // namespace skorvel
