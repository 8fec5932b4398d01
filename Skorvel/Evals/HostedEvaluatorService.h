#pragma once
// The service that supplies a workspace's hosted evaluator data, and its errors. Nothing
// implements it yet.
#include <expected>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Skorvel/Evals/HostedEvaluatorResults.h"

namespace skorvel {

// An answer that could not be read (with what was wrong), a back end that could not be reached,
// or credentials it refused. Only the malformed answer carries a text.
class EvaluatorServiceError {
 public:
  enum class Kind { malformedResponse, backendUnavailable, unauthorized };

  static EvaluatorServiceError malformedResponse(std::string message) {
    return EvaluatorServiceError(Kind::malformedResponse, std::move(message));
  }
  static EvaluatorServiceError backendUnavailable() { return EvaluatorServiceError(Kind::backendUnavailable, {}); }
  static EvaluatorServiceError unauthorized() { return EvaluatorServiceError(Kind::unauthorized, {}); }

  Kind kind() const { return kind_; }
  // Empty for every case but the malformed answer.
  const std::string& message() const { return message_; }

  friend bool operator==(const EvaluatorServiceError&, const EvaluatorServiceError&) = default;

 private:
  EvaluatorServiceError(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}
  Kind kind_;
  std::string message_;
};

template <class T>
using EvaluatorServiceResult = std::expected<T, EvaluatorServiceError>;

class EvaluatorService {
 public:
  virtual ~EvaluatorService() = default;
  // Every evaluator's result for one trace of the workspace, in the back end's order. Arguments
  // are taken by value: the operation is a coroutine and may outlive the caller's strings.
  virtual platform::concurrency::Task<EvaluatorServiceResult<std::vector<EvaluatorResult>>> results(
      std::string workspaceID, std::string traceID) = 0;
};

}  // namespace skorvel
