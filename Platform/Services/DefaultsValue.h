#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::services {

// A value kept in user defaults.
using DefaultsValue = std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>>;

}  // namespace platform::services
