#pragma once

// Every transport failure of the HTTP client, for tests that go through them all.
#include "Platform/Services/HttpClient.h"

namespace skorvel::test {

inline constexpr platform::services::HttpError kEveryHttpError[] = {
    platform::services::HttpError::invalidURL,
    platform::services::HttpError::unsupportedScheme,
    platform::services::HttpError::invalidHeader,
    platform::services::HttpError::insecureCredentials,
    platform::services::HttpError::cannotFindHost,
    platform::services::HttpError::cannotConnect,
    platform::services::HttpError::timedOut,
    platform::services::HttpError::secureConnectionFailed,
    platform::services::HttpError::tooManyRedirects,
    platform::services::HttpError::responseTooLarge,
    platform::services::HttpError::cancelled,
    platform::services::HttpError::networkFailure,
};

}  // namespace skorvel::test
