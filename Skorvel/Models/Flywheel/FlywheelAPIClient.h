/*
 * Declares the set of asynchronous flywheel calls as an abstract class, together with an
 * implementation that answers all of them with one stored error. Each call yields a Task whose
 * outcome is a FlywheelResult, so a caller gets either the records or a FlywheelFailure through
 * the same value. In the failing client the overrides ignore their arguments and hand a copy of
 * the stored error to one shared coroutine, which wraps it as the failure.
 */
#pragma once
// The flywheel operations of the control plane, access token first. Every operation is
// asynchronous and either returns its records or fails; lists come back in the server's order.
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Skorvel/Models/Flywheel/FlywheelAPIError.h"
#include "Skorvel/Models/Flywheel/FlywheelEvalSetRecords.h"
#include "Skorvel/Models/Flywheel/FlywheelRemediationRecords.h"
#include "Skorvel/Models/Flywheel/FlywheelReplayRecords.h"

namespace skorvel {

// Test the result before reading it: dereferencing one that holds an error is undefined behaviour,
// while value() throws std::bad_expected_access.
template <class T>
using FlywheelResult = std::expected<T, FlywheelFailure>;

// Arguments are taken by value: the operations are coroutines and may outlive the caller's strings.
class FlywheelAPIClient {
 public:
  template <class T>
  using Operation = platform::concurrency::Task<FlywheelResult<T>>;

  // Virtual so that deleting an implementation through a base pointer also destroys its own
  // members, such as the failing client's stored error.
  virtual ~FlywheelAPIClient() = default;

  // The operations are pure virtual, so one added here must also be overridden in
  // FailingFlywheelAPIClient, or that class becomes abstract and can no longer be created.
  virtual Operation<std::vector<FlywheelEvalSetEntry>> listEvalSets(std::string accessToken,
                                                                    std::string workspaceID) = 0;
  virtual Operation<EvalSetProvenance> getEvalSetProvenance(std::string accessToken, std::string evalSetID) = 0;
  virtual Operation<PromotionResponse> promoteToEvalSet(std::string accessToken, std::string workspaceID,
                                                        PromotionRequest request) = 0;
  virtual Operation<std::vector<ReplayRun>> listReplayRuns(std::string accessToken, std::string workspaceID,
                                                           std::optional<std::string> evalSetID) = 0;
  virtual Operation<ReplayRun> getReplayRun(std::string accessToken, std::string runID) = 0;
  virtual Operation<ComparisonSummary> getComparisonSummary(std::string accessToken, std::string replayRunID) = 0;
  virtual Operation<std::vector<RemediationLink>> listRemediations(std::string accessToken, std::string workspaceID,
                                                                   std::optional<std::string> replayRunID) = 0;
  virtual Operation<ReleaseQualitySummary> getReleaseQualitySummary(std::string accessToken,
                                                                    std::string replayRunID) = 0;
};

// Fails every operation at once with its error; sends nothing.
class FailingFlywheelAPIClient final : public FlywheelAPIClient {
 public:
  explicit FailingFlywheelAPIClient(FlywheelAPIError error) : error_(std::move(error)) {}
  const FlywheelAPIError& error() const { return error_; }

  // T is spelled out in these calls because fail's only argument is the error, from which the
  // record type cannot be deduced.
  Operation<std::vector<FlywheelEvalSetEntry>> listEvalSets(std::string, std::string) override { return fail<std::vector<FlywheelEvalSetEntry>>(error_); }
  Operation<EvalSetProvenance> getEvalSetProvenance(std::string, std::string) override { return fail<EvalSetProvenance>(error_); }
  Operation<PromotionResponse> promoteToEvalSet(std::string, std::string, PromotionRequest) override { return fail<PromotionResponse>(error_); }
  Operation<std::vector<ReplayRun>> listReplayRuns(std::string, std::string, std::optional<std::string>) override { return fail<std::vector<ReplayRun>>(error_); }
  Operation<ReplayRun> getReplayRun(std::string, std::string) override { return fail<ReplayRun>(error_); }
  Operation<ComparisonSummary> getComparisonSummary(std::string, std::string) override { return fail<ComparisonSummary>(error_); }
  Operation<std::vector<RemediationLink>> listRemediations(std::string, std::string, std::optional<std::string>) override { return fail<std::vector<RemediationLink>>(error_); }
  Operation<ReleaseQualitySummary> getReleaseQualitySummary(std::string, std::string) override { return fail<ReleaseQualitySummary>(error_); }

 private:
  // The error is taken by value so that the coroutine frame owns its copy, and the function is
  // static so that the frame holds no pointer to the client. A pending operation therefore stays
  // valid after the client is destroyed.
  template <class T>
  static Operation<T> fail(FlywheelAPIError error) {
    // Moving empties only this frame's copy. The API error becomes one alternative of the
    // FlywheelFailure variant, and std::unexpected marks it as the error side of the result.
    co_return std::unexpected(FlywheelFailure(std::move(error)));
  }
  // Copied for each operation and never moved from, so repeated calls report the same error.
  FlywheelAPIError error_;
};

}  // namespace skorvel
