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
    // Lets go of what the store holds open (a settings file object) once the application ends; it
    // stays usable, opening what it needs for each call.
    virtual void close() {}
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

// Reads through to another store and keeps every change in memory, so the other store is never
// written (a program that must look at the real preferences without changing them).
class OverlayDefaultsStore final : public DefaultsStore {
public:
    explicit OverlayDefaultsStore(std::unique_ptr<DefaultsStore> base) : base_(std::move(base)) {}
    std::optional<DefaultsValue> value(const std::string& key) const override;
    void setValue(const std::string& key, const DefaultsValue& value) override { changes_[key] = value; }
    void remove(const std::string& key) override { changes_[key] = std::nullopt; }
    void flush() override {}
    void close() override { base_->close(); }

private:
    std::unique_ptr<DefaultsStore> base_;
    // A key mapped to nothing was removed here and hides the base's value.
    std::map<std::string, std::optional<DefaultsValue>> changes_;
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
    void close() override;
    bool isOpen() const;  // whether it holds the file object

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::services
