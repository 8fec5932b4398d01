/*
 * Lets a test play the server for flywheel calls. Each operation passes its name, token and
 * arguments to one shared coroutine, which records a Call and then either returns the preset for
 * that operation or suspends. A suspended call resumes when the test invokes the answer or fail
 * function stored in its record. Records stay in the list after they are answered, so a test can
 * also count requests and inspect their arguments. Tests should end waiting calls before the
 * objects used by the resumed tasks go away.
 */
#pragma once
// A flywheel client whose answers the test gives by hand: every call is recorded and waits until
// the test answers it (or answers at once from a default set with `autoAnswer`).
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/Models/Flywheel/FlywheelAPIClient.h"

namespace skorvel::testing {

namespace pc = platform::concurrency;

class ScriptedFlywheelClient final : public FlywheelAPIClient {
 public:
  struct Call {
    std::string operation;
    std::string token;
    // The operation's arguments in order, without the token. A filter that was not given is
    // recorded as an empty optional, so a test can tell it from an empty string.
    std::vector<std::optional<std::string>> arguments;
    // Resolves the awaiting call with a value of the operation's result type, or a failure.
    std::function<void(const void* value)> answer;
    // Both functions are empty until the call starts to wait, and they stay empty for a call
    // answered from a preset.
    std::function<void(FlywheelFailure)> fail;
    bool answered = false;
  };

  // Answers from these at once when set (per operation).
  std::optional<std::vector<FlywheelEvalSetEntry>> evalSets;
  std::optional<EvalSetProvenance> provenance;
  std::optional<std::vector<ReplayRun>> runs;
  std::optional<ReplayRun> run;
  std::optional<ComparisonSummary> comparison;
  std::optional<std::vector<RemediationLink>> links;
  std::optional<ReleaseQualitySummary> release;

  std::vector<std::shared_ptr<Call>> calls;

  // Unanswered calls hold their waiting tasks: let them go.
  ~ScriptedFlywheelClient() override {
    // A test may still share ownership of a record, so dropping the list alone might not free the
    // closures. Clearing them releases the resolvers they hold.
    for (auto& call : calls) call->answer = nullptr, call->fail = nullptr;
  }

  std::vector<std::shared_ptr<Call>> callsOf(const std::string& operation) const {
    std::vector<std::shared_ptr<Call>> found;
    for (const auto& call : calls)
      if (call->operation == operation) found.push_back(call);
    return found;
  }

  // Ends every call still waiting, as cancelled by the transport, so that no task is left behind.
  void failPending() {
    // Failing a call can resume a task that makes another call and so grows the list. An index
    // stays valid where an iterator might not, and the size is read again on each pass, so such
    // new calls are ended too.
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (!calls[i]->answered && calls[i]->fail) calls[i]->fail(platform::services::HttpError::cancelled);
  }

  // T must be exactly the result type of the operation, because the value travels as an untyped
  // pointer and is cast back without a check. It is copied during the call, so a local variable is
  // enough.
  template <class T>
  static void answer(Call& call, const T& value) {
    call.answer(&value);
  }

  Operation<std::vector<FlywheelEvalSetEntry>> listEvalSets(std::string token, std::string workspaceID) override {
    return scripted("listEvalSets", std::move(token), {workspaceID}, evalSets);
  }
  Operation<EvalSetProvenance> getEvalSetProvenance(std::string token, std::string evalSetID) override {
    return scripted("getEvalSetProvenance", std::move(token), {evalSetID}, provenance);
  }
  // This operation has no preset, so it waits for the test each time. The promotion request itself
  // is not recorded.
  Operation<PromotionResponse> promoteToEvalSet(std::string token, std::string workspaceID, PromotionRequest) override {
    return scripted("promoteToEvalSet", std::move(token), {workspaceID}, std::optional<PromotionResponse>());
  }
  Operation<std::vector<ReplayRun>> listReplayRuns(std::string token, std::string workspaceID,
                                                   std::optional<std::string> evalSetID) override {
    return scripted("listReplayRuns", std::move(token), {workspaceID, evalSetID}, runs);
  }
  Operation<ReplayRun> getReplayRun(std::string token, std::string runID) override {
    return scripted("getReplayRun", std::move(token), {runID}, run);
  }
  Operation<ComparisonSummary> getComparisonSummary(std::string token, std::string runID) override {
    return scripted("getComparisonSummary", std::move(token), {runID}, comparison);
  }
  Operation<std::vector<RemediationLink>> listRemediations(std::string token, std::string workspaceID,
                                                           std::optional<std::string> runID) override {
    return scripted("listRemediations", std::move(token), {workspaceID, runID}, links);
  }
  Operation<ReleaseQualitySummary> getReleaseQualitySummary(std::string token, std::string runID) override {
    return scripted("getReleaseQualitySummary", std::move(token), {runID}, release);
  }

 private:
  // The parameters are taken by value because they live in the coroutine frame. The preset is
  // therefore a copy too, and moving from it leaves the member set for later calls.
  template <class T>
  Operation<T> scripted(std::string operation, std::string token, std::vector<std::optional<std::string>> arguments,
                        std::optional<T> preset) {
    auto call = std::make_shared<Call>();
    call->operation = std::move(operation);
    call->token = std::move(token);
    call->arguments = std::move(arguments);
    calls.push_back(call);
    if (preset) {
      // Marks the record as done, so failPending passes over it.
      call->answered = true;
      co_return std::move(*preset);
    }
    // The closures are stored in the Call itself, so they hold a plain pointer: a shared one would
    // make the record own itself and never be freed. The calls list keeps it alive.
    auto start = [raw = call.get()](pc::Resolver<FlywheelResult<T>> resolve) {
      raw->answer = [raw, resolve](const void* value) {
        // Set before resolving, so that code resumed by the resolver already sees this call as
        // answered.
        raw->answered = true;
        resolve(FlywheelResult<T>(*static_cast<const T*>(value)));
      };
      raw->fail = [raw, resolve](FlywheelFailure failure) {
        raw->answered = true;
        resolve(FlywheelResult<T>(std::unexpected(std::move(failure))));
      };
    };
    co_return co_await pc::awaitCompletion<FlywheelResult<T>>(std::move(start));
  }
};

}  // namespace skorvel::testing
