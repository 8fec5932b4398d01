#pragma once
// Why a flywheel operation failed. FlywheelAPIError is the control plane's answer mapped to a
// case; a failure may also be a transport error or an answer that did not decode. Every failure
// has a fixed English text that never carries a URL, a token or a value from the answer.
#include <string>
#include <variant>

#include "Platform/Services/HttpClient.h"

namespace skorvel {

struct FlywheelAPIError {
  enum class Kind { invalidRequest, conflict, serverError, invalidBaseURL, invalidResponse, unauthorized, forbidden, notFound };
  Kind kind = Kind::invalidResponse;
  std::string message;  // invalidRequest, conflict and serverError only

  static FlywheelAPIError of(Kind kind, std::string message = {}) { return {kind, std::move(message)}; }
  std::string description() const;
  friend bool operator==(const FlywheelAPIError&, const FlywheelAPIError&) = default;
};

// An answer that is not the expected body: the wire key path that failed ("eval_sets[0].slug").
struct FlywheelDecodingError {
  enum class Problem { notAnObject, missing, null, wrongType, notADate };
  Problem problem = Problem::missing;
  std::string path;
  std::string description() const;
  friend bool operator==(const FlywheelDecodingError&, const FlywheelDecodingError&) = default;
};

using FlywheelFailure = std::variant<FlywheelAPIError, platform::services::HttpError, FlywheelDecodingError>;

std::string description(const FlywheelFailure& failure);
// A request ended by its task's cancellation: not a failure to show.
bool isCancellation(const FlywheelFailure& failure);

}  // namespace skorvel
