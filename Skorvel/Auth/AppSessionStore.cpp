/*
 * Stores the session as JSON bytes under one account of a secure store. Reading and writing pass
 * through the session codec, and its errors travel in the same error type as the store's own. The
 * service name is derived from the application's bundle identifier, so changing that identifier
 * makes an earlier session unreachable.
 */
#include "Skorvel/Auth/AppSessionStore.h"

#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/KeychainStore.h"
#include "Skorvel/App/AppRuntime.h"
#include "Skorvel/App/AppSettings.h"

namespace skorvel {

namespace ps = platform::services;

// A bundle identifier of "app.example" gives "app.example.session"; the fallback keeps the name
// from being only the suffix.
std::string KeychainAppSessionStore::defaultServiceName() {
  std::string bundle = AppSettings::bundleIdentifier();
  if (bundle.empty()) bundle = AppSettings::fallbackBundleIdentifier;
  return bundle + ".session";
}

std::shared_ptr<KeychainAppSessionStore> KeychainAppSessionStore::makeDefault() {
  const std::string service = defaultServiceName();
  std::shared_ptr<ps::SecureStoring> store;
  if (AppRuntime::isRunningAutomatedTests()) store = std::make_shared<ps::InMemorySecureStore>(service);
  else store = std::make_shared<ps::KeychainStore>(service);
  return std::make_shared<KeychainAppSessionStore>(std::move(store));
}

std::expected<std::optional<AppSessionSnapshot>, SessionStoreError> KeychainAppSessionStore::read() {
  auto data = store_->readData(account);
  if (!data) return std::unexpected(data.error());
  // Nothing stored is a success with an empty optional, which the controller treats as signed out
  // without an error message.
  if (!*data) return std::optional<AppSessionSnapshot>();
  const auto& bytes = **data;
  auto snapshot = decodeSessionSnapshot(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!snapshot) return std::unexpected(snapshot.error());
  return std::optional<AppSessionSnapshot>(std::move(*snapshot));
}

std::expected<void, SessionStoreError> KeychainAppSessionStore::write(const AppSessionSnapshot& snapshot) {
  // Encoded completely before the store is touched, so a failed encoding leaves the earlier item
  // in place.
  auto json = encodeSessionSnapshot(snapshot);
  if (!json) return std::unexpected(json.error());
  ps::SecureBytes bytes(json->begin(), json->end());
  auto written = store_->writeData(bytes, account);
  if (!written) return std::unexpected(written.error());
  return {};
}

std::expected<void, SessionStoreError> KeychainAppSessionStore::remove() {
  auto removed = store_->deleteData(account);
  if (!removed) return std::unexpected(removed.error());
  return {};
}

}  // namespace skorvel
