#pragma once
// The workspace switcher as a terminal window: a command listing the workspaces as a box-drawn
// table, a second command printing the chosen workspace's details, a prompt with a blinking block
// cursor and a bar of key hints. Clicking a table row chooses that workspace.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UI/Component.h"

namespace skorvel {

// `text` cut to its first `n` user-perceived characters, or filled with blanks up to `n`.
std::string fitColumn(std::string_view text, std::size_t n);

struct WorkspaceVercelCLIVariant {
  std::string initialSelectedID = "ws-dava-ios";

  static constexpr const char* accountEmail = "jorvan@example.com";
  static const std::string& tableTopRule();
  static const std::string& tableMidRule();
  static const std::string& tableBottomRule();
  static constexpr double cursorHalfPeriod = 0.55;

  struct State {
    std::string selectedID;
    std::optional<std::string> hoveredID;
    std::string inputDraft = "zolva workspace use ";
  };
  State makeState() const { return {.selectedID = initialSelectedID, .hoveredID = std::nullopt, .inputDraft = "zolva workspace use "}; }
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
