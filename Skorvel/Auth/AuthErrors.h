#pragma once
// The errors of the sign-in road. None carries a text of its own: the controller and the sign-in
// screens word what the user sees. Lower layers' errors pass through unchanged.
#include <expected>
#include <variant>

#include "Platform/Services/HttpClient.h"
#include "Platform/Services/TcpListener.h"
#include "Skorvel/Auth/AppSessionStore.h"
#include "Skorvel/ControlPlane/StrictJson.h"

namespace skorvel {

enum class AppAuthAPIError { invalidBaseURL, invalidResponse, unauthorized };

enum class DesktopIdentityAuthError {
  invalidConfiguration,
  browserLaunchFailed,
  callbackMissingCode,
  callbackStateMismatch,
  callbackTimedOut,
  notConfigured,
};

using AuthFailure = std::variant<AppAuthAPIError, DesktopIdentityAuthError, platform::services::HttpError,
                                 controlplane::JsonShapeError, platform::services::TcpError, SessionStoreError>;

template <class T>
using AuthResult = std::expected<T, AuthFailure>;

template <class E>
bool isFailure(const AuthFailure& failure, E value) {
  const E* held = std::get_if<E>(&failure);
  return held && *held == value;
}

}  // namespace skorvel
