#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::services {

// Failure of a secure-store operation. `status` is the back-end's own code, kept for logs.
struct SecureStoreError {
    enum class Kind { unavailable, locked, failed };
    Kind kind = Kind::failed;
    std::int32_t status = 0;

    friend bool operator==(const SecureStoreError&, const SecureStoreError&) = default;
};

constexpr std::string_view description(const SecureStoreError& error) {
    switch (error.kind) {
        case SecureStoreError::Kind::unavailable: return "The secure store is not available.";
        case SecureStoreError::Kind::locked: return "The secure store is locked.";
        case SecureStoreError::Kind::failed: return "The secure store could not complete the operation.";
    }
    return "";
}

using SecureBytes = std::vector<std::uint8_t>;

// Small secrets kept under an account name within one service. A missing item reads as no value;
// deleting a missing item succeeds. Calls block, so run them off the main thread.
class SecureStoring {
public:
    virtual ~SecureStoring() = default;
    virtual std::expected<std::optional<SecureBytes>, SecureStoreError> readData(const std::string& account) = 0;
    virtual std::expected<void, SecureStoreError> writeData(const SecureBytes& data, const std::string& account) = 0;
    virtual std::expected<void, SecureStoreError> deleteData(const std::string& account) = 0;
};

}  // namespace platform::services
