/*
 * Keeps secrets in a map from account to bytes and holds one mutex through each operation, so
 * concurrent calls take turns.
 */
#include "Platform/Services/InMemorySecureStore.h"

namespace platform::services {

std::expected<std::optional<SecureBytes>, SecureStoreError> InMemorySecureStore::readData(const std::string& account) {
    std::lock_guard lock(mutex_);
    auto it = storage_.find(account);
    // An unknown account is a success holding an empty optional, not an error.
    if (it == storage_.end()) return std::optional<SecureBytes>();
    return std::optional<SecureBytes>(it->second);
}

std::expected<void, SecureStoreError> InMemorySecureStore::writeData(const SecureBytes& data,
                                                                     const std::string& account) {
    std::lock_guard lock(mutex_);
    storage_[account] = data;
    return {};
}

std::expected<void, SecureStoreError> InMemorySecureStore::deleteData(const std::string& account) {
    std::lock_guard lock(mutex_);
    // Erasing an absent account does nothing and still succeeds.
    storage_.erase(account);
    return {};
}

}  // namespace platform::services
