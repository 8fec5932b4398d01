#pragma once
// The rail at the leading edge of the Evals workspace when it is built with its global sidebar:
// the primary rows (Inbox, My runs, Active runs), then the sections EVALS, EVAL SETS (one row per
// set of the snapshot) and VIEWS. A tap on a set selects it through the workspace's actions; a
// tap on any other row only moves the rail's highlight (the workspace's `selectedNav`), which
// nothing else reads.
#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Component.h"
#include "Platform/UI/Controls.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceActions.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"

namespace skorvel {

struct LinearWorkspaceSidebar {
  std::shared_ptr<const EvalLinearWorkspaceState> snapshot;  // reads only evalSets and selectedSetID
  EvalLinearWorkspaceActions actions;                        // calls only selectSet
  platform::ui::Binding<std::string> selectedNav;           // the highlighted navigation or view row

  static constexpr double width = 224;

  // The accessory at a navigation row's trailing end.
  struct TrailingKind {
    enum class Tone { neutral, danger };
    enum class Case { badge, count, dot, none };
    Case kind = Case::none;
    std::string text;  // badge
    Tone tone = Tone::neutral;  // badge
    int number = 0;    // count
    platform::ui::Color color;  // dot

    static TrailingKind badge(std::string text, Tone tone) { return {Case::badge, std::move(text), tone, 0, {}}; }
    static TrailingKind count(int n) { return {Case::count, {}, Tone::neutral, n, {}}; }
    static TrailingKind dot(platform::ui::Color c) { return {Case::dot, {}, Tone::neutral, 0, c}; }
    static TrailingKind none() { return {}; }
    friend bool operator==(const TrailingKind&, const TrailingKind&) = default;
  };

  // A titled group of rows; hovering the title shows an add glyph that does nothing.
  struct SidebarSection {
    std::string eyebrow;  // shown as given
    platform::ui::Views content;
    struct State {
      bool headerHovered = false;
    };
    platform::ui::View body(State& s, platform::ui::Context& ctx) const;
  };

  // A navigation or view row.
  struct SidebarRow {
    bool isSelected = false;
    std::string label;
    std::string systemIcon;
    TrailingKind trailing;
    std::function<platform::ui::View()> trailingBuilder;
    std::function<void()> onTap;
    struct State {
      bool hovered = false;
    };
    platform::ui::View body(State& s, platform::ui::Context& ctx) const;
  };

  // One evaluation set: its status, name and run count.
  struct EvalSetRow {
    EvalLinearWorkspaceState::EvalSetRow set;
    bool isSelected = false;
    std::function<void()> onTap;
    struct State {
      bool hovered = false;
    };
    platform::ui::View body(State& s, platform::ui::Context& ctx) const;
  };

  platform::ui::View primaryNav() const;
  platform::ui::View section(std::string eyebrow, platform::ui::Views content) const;
  platform::ui::View sidebarRow(std::string id, std::string label, std::string systemIcon, TrailingKind trailing) const;
  static platform::ui::View sidebarTrailing(const TrailingKind& trailing);
  platform::ui::View evalSetRow(const EvalLinearWorkspaceState::EvalSetRow& set) const;

  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
