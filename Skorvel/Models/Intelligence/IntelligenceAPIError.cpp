/*
 * Supplies the user-facing text for intelligence failures and tells a cancelled request from a
 * real one. Both free functions branch on which of the two error types the variant holds.
 */
#include "Skorvel/Models/Intelligence/IntelligenceAPIClient.h"

namespace skorvel {

// A server-supplied message matters for two kinds; the others ignore it. notFound leaves the
// switch for the final return.
std::string IntelligenceAPIError::description() const {
  switch (kind) {
    case Kind::invalidRequest: return message.empty() ? "Invalid intelligence request." : message;
    case Kind::serverError:
      return message.empty() ? "The control plane could not complete the intelligence request." : message;
    case Kind::invalidBaseURL: return "The control plane URL is invalid.";
    case Kind::invalidResponse: return "The control plane returned an invalid intelligence response.";
    case Kind::unauthorized: return "Your session is no longer valid. Please sign in again.";
    case Kind::forbidden: return "You do not have permission to view production intelligence.";
    case Kind::notFound: break;
  }
  return "The requested cluster could not be found.";
}

std::string description(const IntelligenceFailure& failure) {
  // The variant has two alternatives, so when this test fails the HttpError read below succeeds.
  if (const auto* api = std::get_if<IntelligenceAPIError>(&failure)) return api->description();
  return std::string(platform::services::description(std::get<platform::services::HttpError>(failure)));
}

// An IntelligenceAPIError yields a null pointer here and so never counts as a cancellation.
bool isCancellation(const IntelligenceFailure& failure) {
  const auto* http = std::get_if<platform::services::HttpError>(&failure);
  return http && *http == platform::services::HttpError::cancelled;
}

}  // namespace skorvel
