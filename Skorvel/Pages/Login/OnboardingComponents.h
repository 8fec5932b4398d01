#pragma once
// The form controls of the flux and observatory designs: a segmented pill picker, a text field,
// primary and ghost buttons, a labelled divider, a sign-in chip and a checklist row. Each keeps
// only its own hover, press or focus flag.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/Component.h"

namespace skorvel::onboarding {

struct LinearPrimaryButton {
  std::string title;
  std::optional<std::string> trailing;
  std::function<void()> action;
  struct State {
    bool hovering = false, pressed = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct LinearGhostButton {
  std::string title;
  std::optional<std::string> icon;
  std::function<void()> action;
  struct State {
    bool hovering = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct SSOChip {
  std::string provider;
  std::string systemImage;
  std::function<void()> action;
  struct State {
    bool hovering = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct LinearTextField {
  std::string placeholder;
  platform::ui::Binding<std::string> text;
  std::optional<std::string> icon;
  bool isSecure = false;
  struct State {
    bool focused = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct LinearLabeledDivider {
  std::string label;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct ChecklistRow {
  std::string title;
  std::string detail;
  bool checked = false;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// One pill of the segmented picker.
platform::ui::View linearPill(const std::string& label, bool selected, std::function<void()> select);
// The picker's track around its pills (drawn also when there are none).
platform::ui::View linearPillTrack(platform::ui::Views pills);

template <class T>
struct LinearPillPicker {
  std::vector<std::pair<T, std::string>> options;
  platform::ui::Binding<T> selection;
  platform::ui::View body(platform::ui::Context&) const {
    platform::ui::Views pills;
    const T current = selection.get ? selection.get() : T{};
    for (const auto& [value, label] : options) {
      auto set = selection.set;
      pills.push_back(linearPill(label, value == current, [set, value] {
        if (set) set(value);
      }));
    }
    return linearPillTrack(std::move(pills));
  }
};

}  // namespace skorvel::onboarding
