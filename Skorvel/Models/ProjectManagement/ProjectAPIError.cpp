/*
 * Gives each error kind one fixed sentence for the screen, except that a transport failure uses
 * the HTTP layer's own text when its detail is present.
 */
#include "Skorvel/Models/ProjectManagement/ProjectAPIClient.h"

namespace skorvel {

std::string ProjectAPIError::description() const {
  switch (kind) {
    case Kind::invalidBaseURL: return "The control plane address of this build is not a valid URL.";
    case Kind::invalidResponse: return "The control plane sent an answer that could not be read.";
    case Kind::unauthorized: return "Your session has expired. Sign in again.";
    case Kind::notFound: return "The control plane does not know this item.";
    case Kind::serverError: return "The control plane could not complete the request.";
    // The qualified name is needed, since a plain description would find this member function
    // first.
    case Kind::transport:
      return transport ? std::string(platform::services::description(*transport))
                       : std::string("The control plane could not be reached.");
  }
  // Reached only when kind holds a value outside the enumerators.
  return "The control plane could not complete the request.";
}

}  // namespace skorvel
