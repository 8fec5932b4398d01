/*
 * Replaces the session store, the API client and the browser authenticator with objects that tests
 * script and then inspect. A Script holds the answers for one API operation and counts and records
 * its calls; ScriptedAPI routes its operations to one Script apiece. With hold set, a call parks a
 * resolver in its Script until release() wakes it, so a test can act while a request is in flight.
 * Failures are the default: a Script with nothing queued answers invalidResponse, and the
 * authenticator answers callbackTimedOut.
 */
#pragma once
// Scripted stand-ins for the sign-in controller's seams.
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Skorvel/Auth/AppAuthAPIClient.h"
#include "Skorvel/Auth/AppSessionStore.h"
#include "Skorvel/Auth/DesktopAuth.h"

namespace skorvel::test {

namespace pc = platform::concurrency;

// A store that keeps one snapshot and fails the operations it is told to.
struct ScriptedStore final : AppSessionStoring {
  std::optional<AppSessionSnapshot> stored;
  bool failRead = false, failWrite = false, failRemove = false;
  std::optional<SessionStoreError> readError;  // what a read fails with, before failRead
  // Both counters count attempts: they go up before the failure flags are looked at, so a refused
  // write still shows in writes.
  int writes = 0, removes = 0;

  std::expected<std::optional<AppSessionSnapshot>, SessionStoreError> read() override {
    // readError wins over failRead, which lets a test choose the exact error while failRead gives
    // a JSON shape error.
    if (readError) return std::unexpected(*readError);
    if (failRead) return std::unexpected(JsonShapeError{"userID", "is missing"});
    return stored;
  }
  std::expected<void, SessionStoreError> write(const AppSessionSnapshot& s) override {
    ++writes;
    // A failed write returns before the assignment, so the earlier snapshot stays readable, as it
    // does after a failed remove.
    if (failWrite) return std::unexpected(platform::services::SecureStoreError{});
    stored = s;
    return {};
  }
  std::expected<void, SessionStoreError> remove() override {
    ++removes;
    if (failRemove) return std::unexpected(platform::services::SecureStoreError{});
    stored.reset();
    return {};
  }
};

// One operation's answers: queued ones first, then `fallback`. With `hold` set a call waits
// until release() (or its task's cancellation).
template <class T>
struct Script {
  std::deque<AuthResult<T>> answers;
  AuthResult<T> fallback = std::unexpected(AuthFailure(AppAuthAPIError::invalidResponse));
  bool hold = false;
  int calls = 0, finished = 0;
  std::vector<std::string> arguments;
  std::vector<pc::Resolver<int>> held;

  pc::Task<AuthResult<T>> call(std::string argument) {
    ++calls;
    arguments.push_back(std::move(argument));
    // The answer is settled before any parking, so answers queued while a call is held go to later
    // calls.
    AuthResult<T> answer = fallback;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    if (hold) {
      // The parked lambda uses this, so the Script has to outlive its held calls. The int only
      // wakes the waiter; its value is discarded.
      auto park = [this](pc::Resolver<int> r) { held.push_back(r); };
      co_await pc::awaitCompletion<int>(std::move(park));
    }
    // finished trails calls by the number of calls still parked, which is how a test can tell
    // started from completed.
    ++finished;
    co_return answer;
  }
  void release() {
    // The resolvers are moved out first because waking a call may lead to a new call that pushes
    // into held, which would break iteration over it. hold stays set, so such a call waits for the
    // next release().
    auto waiting = std::move(held);
    held.clear();
    for (auto& r : waiting) r(0);
  }
};

struct ScriptedAPI final : AppAuthAPIClient {
  Script<AppSessionSnapshot> exchangeScript, refreshScript;
  Script<std::monostate> logoutScript;
  Script<AppAuthRemoteUser> meScript;
  Script<AppAuthWorkspaceState> workspacesScript;
  Script<WorkspaceEntitlements> entitlementsScript;
  std::vector<AppIdentityExchangeRequest> exchanges;

  int networkCalls() const {
    return exchangeScript.calls + refreshScript.calls + logoutScript.calls + meScript.calls + workspacesScript.calls +
           entitlementsScript.calls;
  }

  Call<AppSessionSnapshot> exchange(AppIdentityExchangeRequest request) override {
    // The whole request is kept here because the script's arguments receive only the identity
    // token, or an empty string when there is none.
    exchanges.push_back(request);
    return exchangeScript.call(request.identityToken.value_or(""));
  }
  Call<AppSessionSnapshot> refresh(std::string token) override { return refreshScript.call(std::move(token)); }
  Call<std::monostate> logout(std::string token) override { return logoutScript.call(std::move(token)); }
  Call<AppAuthRemoteUser> me(std::string token) override { return meScript.call(std::move(token)); }
  Call<AppAuthWorkspaceState> workspaces(std::string token) override { return workspacesScript.call(std::move(token)); }
  Call<WorkspaceEntitlements> entitlements(std::string token, std::string workspaceID) override {
    // Token and workspace share one recorded argument: "tok" and "ws-1" are stored as "tok|ws-1".
    return entitlementsScript.call(token + "|" + workspaceID);
  }
};

struct ScriptedAuthenticator final : DesktopIdentityAuthenticating {
  AuthResult<AppIdentityExchangeRequest> answer = std::unexpected(AuthFailure(DesktopIdentityAuthError::callbackTimedOut));
  std::vector<DesktopAuthRequest> requests;
  pc::Task<AuthResult<AppIdentityExchangeRequest>> authenticate(DesktopAuthRequest request) override {
    requests.push_back(request);
    co_return answer;
  }
};

}  // namespace skorvel::test
