/*
 * Declares text lookups for the demo spans, keyed by trace id plus, for prompts, completions and
 * thinking, a step index.
 */
#pragma once

#include <optional>
#include <string_view>

namespace skorvel::demo {

std::string_view toolName(std::string_view id);
std::string_view toolInput(std::string_view id);
std::string_view toolOutput(std::string_view id);
std::string_view promptText(std::string_view id, int index);
std::string_view completionText(std::string_view id, int index);
std::optional<std::string_view> thinkingText(std::string_view id, int index);

}  // namespace skorvel::demo
