#pragma once
// Key names of --keys: "Down", "Return", "Escape", "Cmd+F", "Shift+Tab", "a", "Comma", "Period". Cmd and Ctrl are the
// command modifier (the Ctrl key here), Alt or Option the option key, Meta the control modifier.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Host/Content.h"

namespace skorvel::snapshot {

std::expected<platform::host::Key, std::string> parseKeyName(std::string_view name);
// A comma-separated list, in order.
std::expected<std::vector<platform::host::Key>, std::string> parseKeyList(std::string_view list);

}  // namespace skorvel::snapshot
