#pragma once
// Browser sign-in: what a sign-in screen asks for, and the seams at which the browser, the
// loopback listener and the randomness can be replaced.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Concurrency/Clock.h"
#include "Platform/Concurrency/Task.h"
#include "Skorvel/Auth/AppAuthAPIClient.h"

namespace skorvel {

enum class DesktopAuthProviderStrategy { google, github, enterpriseSSO };

std::string_view rawValue(DesktopAuthProviderStrategy strategy);
std::optional<DesktopAuthProviderStrategy> desktopAuthProviderStrategy(std::string_view raw);

struct DesktopAuthRequest {
  std::optional<std::string> loginHint;
  std::optional<DesktopAuthProviderStrategy> providerStrategy;
  friend bool operator==(const DesktopAuthRequest&, const DesktopAuthRequest&) = default;
};

class DesktopIdentityAuthenticating {
 public:
  virtual ~DesktopIdentityAuthenticating() = default;
  virtual platform::concurrency::Task<AuthResult<AppIdentityExchangeRequest>> authenticate(
      DesktopAuthRequest request) = 0;
};

// Every browser sign-in fails with `notConfigured` (no usable authorize URL, redirect or client id).
class FailingDesktopIdentityAuthenticator final : public DesktopIdentityAuthenticating {
 public:
  platform::concurrency::Task<AuthResult<AppIdentityExchangeRequest>> authenticate(DesktopAuthRequest) override;
};

class BrowserOpening {
 public:
  virtual ~BrowserOpening() = default;
  // Whether the desktop accepted the URL; nothing waits for the page to load.
  virtual bool open(const std::string& url) = 0;
};

// The desktop's default browser, through the host's workspace.
class SystemBrowserOpener final : public BrowserOpening {
 public:
  bool open(const std::string& url) override;
};

struct PKCEMaterial {
  std::string state, codeVerifier, codeChallenge;
  friend bool operator==(const PKCEMaterial&, const PKCEMaterial&) = default;
};

class PKCEMaterialGenerating {
 public:
  virtual ~PKCEMaterialGenerating() = default;
  virtual PKCEMaterial generate() = 0;
};

// A bound loopback listener waiting for the browser's redirect. Only a GET to the expected path
// decides it; anything else is answered or closed and the wait goes on.
class LoopbackCallbackWait {
 public:
  virtual ~LoopbackCallbackWait() = default;
  // The bound port (the one asked for, or the one picked for port 0).
  virtual std::uint16_t port() const = 0;
  // The callback URL (http://<host>:<port><target>) or `callbackTimedOut`; once per wait.
  virtual platform::concurrency::Task<AuthResult<std::string>> result(platform::concurrency::Duration timeout) = 0;
  // Closes the listener; a pending result() ends with `callbackTimedOut`.
  virtual void cancel() = 0;
};

class LoopbackCallbackListening {
 public:
  virtual ~LoopbackCallbackListening() = default;
  // Binds `host` (a loopback address) and `port` before anything else happens: a busy port fails
  // here, at once.
  virtual platform::concurrency::Task<AuthResult<std::shared_ptr<LoopbackCallbackWait>>> listen(
      std::string host, std::uint16_t port, std::string expectedPath) = 0;
};

}  // namespace skorvel
