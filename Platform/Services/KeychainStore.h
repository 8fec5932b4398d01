#pragma once

#include "Platform/Services/SecureStoring.h"

namespace platform::services {

// Generic-password items in the Secret Service (GNOME Keyring and the like, over D-Bus), one per
// service and account, in the default collection.
class KeychainStore final : public SecureStoring {
public:
    explicit KeychainStore(std::string service) : service_(std::move(service)) {}

    const std::string& service() const { return service_; }

    std::expected<std::optional<SecureBytes>, SecureStoreError> readData(const std::string& account) override;
    std::expected<void, SecureStoreError> writeData(const SecureBytes& data, const std::string& account) override;
    std::expected<void, SecureStoreError> deleteData(const std::string& account) override;

private:
    std::string service_;
};

}  // namespace platform::services
