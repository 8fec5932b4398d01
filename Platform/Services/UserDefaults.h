#pragma once

#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/DefaultsValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {

// Preferences: a persistent layer over a registration layer that is never written anywhere. A
// read looks at the persistent value first, then the registered one. Typed reads coerce: numbers
// from numeric strings, Booleans from "1", "true", "yes" (and any number other than 0), strings
// from numbers. Safe to use from any thread.
class UserDefaults {
public:
    explicit UserDefaults(std::unique_ptr<DefaultsStore> store);

    // The process-wide instance, stored in the configuration folder ("Skorvel/UserDefaults.ini"),
    // created on first use and never destroyed. Its file object is closed as the application ends
    // (a Qt object must not outlive the Qt application); later calls open the file for each call.
    static UserDefaults& standard();

    // Adds to the registration layer (a later registration of a key replaces the earlier one).
    void registerDefaults(const std::map<std::string, DefaultsValue>& defaults);

    std::optional<DefaultsValue> object(const std::string& key) const;
    bool boolForKey(const std::string& key) const;            // absent → false
    std::int64_t integerForKey(const std::string& key) const; // absent or not numeric → 0
    double doubleForKey(const std::string& key) const;        // absent or not numeric → 0
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<std::vector<std::string>> stringArrayForKey(const std::string& key) const;

    void set(const std::string& key, DefaultsValue value);
    // Plain overloads, so a literal never lands in the wrong alternative (true as a number, "x" as a Boolean).
    void set(const std::string& key, bool value) { set(key, DefaultsValue(value)); }
    void set(const std::string& key, int value) { set(key, DefaultsValue(static_cast<std::int64_t>(value))); }
    void set(const std::string& key, long value) { set(key, DefaultsValue(static_cast<std::int64_t>(value))); }
    void set(const std::string& key, long long value) { set(key, DefaultsValue(static_cast<std::int64_t>(value))); }
    void set(const std::string& key, double value) { set(key, DefaultsValue(value)); }
    void set(const std::string& key, const char* value) { set(key, DefaultsValue(std::string(value))); }
    void set(const std::string& key, std::string value) { set(key, DefaultsValue(std::move(value))); }
    void set(const std::string& key, std::vector<std::string> value) { set(key, DefaultsValue(std::move(value))); }
    void removeObject(const std::string& key);

    // Whether the persistent layer holds a value (registered values do not count).
    bool isPersisted(const std::string& key) const;

    void synchronize();
    // Writes what is pending and lets go of the store's open file object (see DefaultsStore::close).
    void closeStore();

    // From now on changes stay in this process: reads still see the persistent layer, every write
    // and removal lands in memory only. There is no way back.
    void keepChangesInMemory();

    // The coercions on their own, for values read elsewhere.
    static bool boolFromValue(const DefaultsValue& value);
    static std::int64_t integerFromValue(const DefaultsValue& value);
    static double doubleFromValue(const DefaultsValue& value);
    static std::optional<std::string> stringFromValue(const DefaultsValue& value);

private:
    mutable std::mutex mutex_;
    std::unique_ptr<DefaultsStore> store_;
    std::map<std::string, DefaultsValue> registered_;
};

}  // namespace platform::services
