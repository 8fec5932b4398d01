#pragma once
// Where the sign-in controller keeps the session between launches: one secure-store item holding
// the session's JSON, or memory only (demo mode, tests).
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "Platform/Services/SecureStoring.h"
#include "Skorvel/Auth/AccountJson.h"
#include "Skorvel/Auth/AppSession.h"

namespace skorvel {

// What kept a store from its work: the secure store's failure, or a stored value that is not a
// session (the item is left as it is).
using SessionStoreError = std::variant<platform::services::SecureStoreError, JsonShapeError>;

class AppSessionStoring {
 public:
  virtual ~AppSessionStoring() = default;
  // The stored session, none when nothing is stored.
  virtual std::expected<std::optional<AppSessionSnapshot>, SessionStoreError> read() = 0;
  virtual std::expected<void, SessionStoreError> write(const AppSessionSnapshot& snapshot) = 0;
  // Removing what is not there is no error.
  virtual std::expected<void, SessionStoreError> remove() = 0;
};

// The session under the account "appSessionSnapshot" of a secure store.
class KeychainAppSessionStore final : public AppSessionStoring {
 public:
  static constexpr const char* account = "appSessionSnapshot";

  explicit KeychainAppSessionStore(std::shared_ptr<platform::services::SecureStoring> store)
      : store_(std::move(store)) {}

  // The bundle identifier followed by ".session"; in memory under automated tests, so that no
  // test reaches the user's keyring.
  static std::shared_ptr<KeychainAppSessionStore> makeDefault();
  static std::string defaultServiceName();

  std::expected<std::optional<AppSessionSnapshot>, SessionStoreError> read() override;
  std::expected<void, SessionStoreError> write(const AppSessionSnapshot& snapshot) override;
  std::expected<void, SessionStoreError> remove() override;

  platform::services::SecureStoring& secureStore() const { return *store_; }

 private:
  std::shared_ptr<platform::services::SecureStoring> store_;
};

// Keeps the session in memory only: nothing reaches the secure store. Main thread only.
class MemoryAppSessionStore final : public AppSessionStoring {
 public:
  MemoryAppSessionStore() = default;
  explicit MemoryAppSessionStore(std::optional<AppSessionSnapshot> stored) : snapshot(std::move(stored)) {}
  std::expected<std::optional<AppSessionSnapshot>, SessionStoreError> read() override { return snapshot; }
  std::expected<void, SessionStoreError> write(const AppSessionSnapshot& s) override {
    snapshot = s;
    return {};
  }
  std::expected<void, SessionStoreError> remove() override {
    snapshot.reset();
    return {};
  }

  std::optional<AppSessionSnapshot> snapshot;
};

}  // namespace skorvel
