#pragma once

#include "Platform/Services/DefaultsValue.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::services {

// The persistent layer of user defaults. Implementations need not be thread-safe: UserDefaults
// serialises every call.
class DefaultsStore {
public:
    virtual ~DefaultsStore() = default;
    virtual std::optional<DefaultsValue> value(const std::string& key) const = 0;
    virtual void setValue(const std::string& key, const DefaultsValue& value) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual void flush() = 0;
};

// Kept in memory only (tests, harness mode).
class InMemoryDefaultsStore final : public DefaultsStore {
public:
    std::optional<DefaultsValue> value(const std::string& key) const override;
    void setValue(const std::string& key, const DefaultsValue& value) override;
    void remove(const std::string& key) override;
    void flush() override {}

private:
    std::map<std::string, DefaultsValue> values_;
};

// An INI file through QSettings. Each value carries its type, so it reads back as written.
class IniDefaultsStore final : public DefaultsStore {
public:
    explicit IniDefaultsStore(const std::filesystem::path& file);
    ~IniDefaultsStore() override;

    std::optional<DefaultsValue> value(const std::string& key) const override;
    void setValue(const std::string& key, const DefaultsValue& value) override;
    void remove(const std::string& key) override;
    void flush() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::services
