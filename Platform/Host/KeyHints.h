#pragma once
// Texts for keyboard hints: the Command modifier is the Control key on Linux and Windows.
#include <string>
#include <string_view>

namespace platform::host {

// "Ctrl" here, "⌘" on macOS.
std::string_view commandModifierName();
// "Alt" here, "⌥" on macOS: the Option modifier.
std::string_view optionModifierName();
// "Enter" here, "↵" on macOS: the Return key on a key cap.
std::string_view returnKeyName();
// The hint for Command plus a key: "Ctrl+F" here, "⌘F" on macOS.
std::string commandKeyHint(std::string_view key);
// The hint for Command, Shift and a key: "Ctrl+Shift+L" here, "⇧⌘L" on macOS.
std::string commandShiftKeyHint(std::string_view key);

}  // namespace platform::host
