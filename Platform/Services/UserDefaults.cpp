#include "Platform/Services/UserDefaults.h"

#include "Platform/Concurrency/ApplicationEnd.h"
#include "Platform/Services/StandardFolders.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform::services {

namespace {

std::string_view skipSpace(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    return text;
}

// Leading white space, an optional sign, digits; anything after the digits is ignored.
std::int64_t integerFromText(std::string_view text) {
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) {
            overflow = true;
            break;
        }
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    }
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (overflow || magnitude > max + 1) return std::numeric_limits<std::int64_t>::min();
        return magnitude == max + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    }
    if (overflow || magnitude > max) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(magnitude);
}

// The longest numeric prefix after white space; 0 when there is none.
double doubleFromText(std::string_view text) {
    text = skipSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        return (!text.empty() && text.front() == '-') ? -HUGE_VAL : HUGE_VAL;
    }
    if (result.ec != std::errc()) return 0;
    return value;
}

// White space, an optional sign and zeros are skipped; then Y, y, T, t or a digit 1-9 means true.
bool boolFromText(std::string_view text) {
    text = skipSpace(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    while (!text.empty() && text.front() == '0') text.remove_prefix(1);
    if (text.empty()) return false;
    char c = text.front();
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string textFromDouble(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

UserDefaults::UserDefaults(std::unique_ptr<DefaultsStore> store) : store_(std::move(store)) {}

UserDefaults& UserDefaults::standard() {
    // Never destroyed, so the step below can reach it however late the application ends.
    static UserDefaults* defaults = [] {
        auto* made = new UserDefaults(std::make_unique<IniDefaultsStore>(StandardFolders::userDefaultsFile()));
        platform::concurrency::atApplicationEnd([] { standard().closeStore(); });
        return made;
    }();
    return *defaults;
}

void UserDefaults::registerDefaults(const std::map<std::string, DefaultsValue>& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults) registered_[key] = value;
}

std::optional<DefaultsValue> UserDefaults::object(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto stored = store_->value(key)) return stored;
    auto it = registered_.find(key);
    if (it != registered_.end()) return it->second;
    return std::nullopt;
}

bool UserDefaults::boolFromValue(const DefaultsValue& value) {
    struct Visitor {
        bool operator()(bool v) const { return v; }
        bool operator()(std::int64_t v) const { return v != 0; }
        bool operator()(double v) const { return v != 0 && !std::isnan(v); }
        bool operator()(const std::string& v) const { return boolFromText(v); }
        bool operator()(const std::vector<std::string>&) const { return false; }
    };
    return std::visit(Visitor{}, value);
}

std::int64_t UserDefaults::integerFromValue(const DefaultsValue& value) {
    struct Visitor {
        std::int64_t operator()(bool v) const { return v ? 1 : 0; }
        std::int64_t operator()(std::int64_t v) const { return v; }
        std::int64_t operator()(double v) const {
            if (std::isnan(v)) return 0;
            if (v >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
            if (v <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
            return static_cast<std::int64_t>(v);
        }
        std::int64_t operator()(const std::string& v) const { return integerFromText(v); }
        std::int64_t operator()(const std::vector<std::string>&) const { return 0; }
    };
    return std::visit(Visitor{}, value);
}

double UserDefaults::doubleFromValue(const DefaultsValue& value) {
    struct Visitor {
        double operator()(bool v) const { return v ? 1 : 0; }
        double operator()(std::int64_t v) const { return static_cast<double>(v); }
        double operator()(double v) const { return v; }
        double operator()(const std::string& v) const { return doubleFromText(v); }
        double operator()(const std::vector<std::string>&) const { return 0; }
    };
    return std::visit(Visitor{}, value);
}

std::optional<std::string> UserDefaults::stringFromValue(const DefaultsValue& value) {
    struct Visitor {
        std::optional<std::string> operator()(bool v) const { return v ? "1" : "0"; }
        std::optional<std::string> operator()(std::int64_t v) const { return std::to_string(v); }
        std::optional<std::string> operator()(double v) const { return textFromDouble(v); }
        std::optional<std::string> operator()(const std::string& v) const { return v; }
        std::optional<std::string> operator()(const std::vector<std::string>&) const { return std::nullopt; }
    };
    return std::visit(Visitor{}, value);
}

bool UserDefaults::boolForKey(const std::string& key) const {
    auto value = object(key);
    return value ? boolFromValue(*value) : false;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    auto value = object(key);
    return value ? integerFromValue(*value) : 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
    auto value = object(key);
    return value ? doubleFromValue(*value) : 0;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    auto value = object(key);
    return value ? stringFromValue(*value) : std::nullopt;
}

std::optional<std::vector<std::string>> UserDefaults::stringArrayForKey(const std::string& key) const {
    auto value = object(key);
    if (!value) return std::nullopt;
    if (auto* array = std::get_if<std::vector<std::string>>(&*value)) return *array;
    return std::nullopt;
}

void UserDefaults::set(const std::string& key, DefaultsValue value) {
    std::lock_guard lock(mutex_);
    store_->setValue(key, value);
}

void UserDefaults::removeObject(const std::string& key) {
    std::lock_guard lock(mutex_);
    store_->remove(key);
}

bool UserDefaults::isPersisted(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return store_->value(key).has_value();
}

void UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    store_->flush();
}

void UserDefaults::closeStore() {
    std::lock_guard lock(mutex_);
    store_->close();
}

void UserDefaults::keepChangesInMemory() {
    std::lock_guard lock(mutex_);
    if (dynamic_cast<OverlayDefaultsStore*>(store_.get())) return;
    store_ = std::make_unique<OverlayDefaultsStore>(std::move(store_));
}

}  // namespace platform::services
