/*
 * Turns flywheel failures into display text and tells cancellations apart from the rest. The free
 * description function dispatches on the alternative the variant holds and forwards to that type's
 * own description, while isCancellation looks only at the transport alternative.
 */
#include "Skorvel/Models/Flywheel/FlywheelAPIError.h"

namespace skorvel {

std::string FlywheelAPIError::description() const {
  switch (kind) {
    // The first three kinds prefer the message they carry: a conflict with "Already promoted"
    // yields that text, and one with an empty message yields "State conflict." The remaining kinds
    // ignore the message.
    case Kind::invalidRequest: return message.empty() ? "Invalid request." : message;
    case Kind::conflict: return message.empty() ? "State conflict." : message;
    case Kind::serverError: return message.empty() ? "The control plane could not complete the request." : message;
    case Kind::invalidBaseURL: return "The control plane URL is invalid.";
    case Kind::invalidResponse: return "The control plane returned an invalid flywheel response.";
    case Kind::unauthorized: return "Your session is no longer valid. Please sign in again.";
    case Kind::forbidden: return "You do not have permission to perform this action.";
    case Kind::notFound: return "The requested resource could not be found.";
  }
  // Reached only when kind holds a value outside the enumerators; the switch has no default, so
  // compilers can warn about an unhandled new one.
  return "Flywheel operation failed.";
}

std::string FlywheelDecodingError::description() const {
  switch (problem) {
    case Problem::notAnObject: return "The control plane's answer is not a JSON object.";
    // For the path "name" this gives: The control plane's answer is missing "name".
    case Problem::missing: return "The control plane's answer is missing \"" + path + "\".";
    case Problem::null: return "The control plane's answer has no value for \"" + path + "\".";
    case Problem::wrongType: return "The control plane's answer has a value of the wrong type for \"" + path + "\".";
    case Problem::notADate:
      return "The control plane's answer has a date that is not an internet date-time in whole seconds for \"" +
             path + "\".";
  }
  return "The control plane's answer could not be read.";
}

std::string description(const FlywheelFailure& failure) {
  // One overload per alternative: a type added to FlywheelFailure needs its own here, or
  // std::visit does not compile unless the type converts to one of these.
  struct Text {
    std::string operator()(const FlywheelAPIError& e) const { return e.description(); }
    std::string operator()(platform::services::HttpError e) const {
      return std::string(platform::services::description(e));
    }
    std::string operator()(const FlywheelDecodingError& e) const { return e.description(); }
  };
  return std::visit(Text{}, failure);
}

bool isCancellation(const FlywheelFailure& failure) {
  // get_if gives null when another alternative is held, so the null test must come before the
  // dereference.
  const auto* transport = std::get_if<platform::services::HttpError>(&failure);
  return transport && *transport == platform::services::HttpError::cancelled;
}

}  // namespace skorvel
