#pragma once

#include "Platform/Services/SecureStoring.h"

#include <map>
#include <mutex>

namespace platform::services {

// Keeps secrets in memory only (tests and harness mode never touch the user's keyring).
class InMemorySecureStore final : public SecureStoring {
public:
    explicit InMemorySecureStore(std::string service) : service_(std::move(service)) {}

    const std::string& service() const { return service_; }

    std::expected<std::optional<SecureBytes>, SecureStoreError> readData(const std::string& account) override;
    std::expected<void, SecureStoreError> writeData(const SecureBytes& data, const std::string& account) override;
    std::expected<void, SecureStoreError> deleteData(const std::string& account) override;

private:
    const std::string service_;
    std::mutex mutex_;
    std::map<std::string, SecureBytes> storage_;
};

}  // namespace platform::services
