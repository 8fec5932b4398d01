#pragma once
// Controls: buttons with styles, toggles, sliders, text fields and editors, pickers, menus,
// progress views, symbol images, the content-unavailable view.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"

namespace platform::ui {

struct ButtonStyleConfiguration {
  View label;
  bool isPressed = false;
  bool isEnabled = true;
  bool isHovered = false;
};

class ButtonStyle {
 public:
  virtual ~ButtonStyle() = default;
  virtual View makeBody(const ButtonStyleConfiguration& configuration) const = 0;
};

// Only the label; no bezel, no pressed tint.
class PlainButtonStyle : public ButtonStyle {
 public:
  View makeBody(const ButtonStyleConfiguration& c) const override;
};
// A push button: light bezel with a border, darker while pressed.
class BorderedButtonStyle : public ButtonStyle {
 public:
  View makeBody(const ButtonStyleConfiguration& c) const override;
};
// Filled with the tint, white label.
class BorderedProminentButtonStyle : public ButtonStyle {
 public:
  View makeBody(const ButtonStyleConfiguration& c) const override;
};
// The label dims while pressed.
class BorderlessButtonStyle : public ButtonStyle {
 public:
  View makeBody(const ButtonStyleConfiguration& c) const override;
};

enum class ButtonRole { none, cancel, destructive };

View Button(std::string title, std::function<void()> action);
View Button(View label, std::function<void()> action, ButtonRole role = ButtonRole::none);
// A button that runs `action` on a click and `doubleClickAction` on the second click of a double
// click (a list row that selects on a click and opens on a double click).
View Button(View label, std::function<void()> action, std::function<void()> doubleClickAction);

struct ToggleStyleConfiguration {
  View label;
  bool isOn = false;
  bool isEnabled = true;
  std::function<void()> toggle;
};
class ToggleStyle {
 public:
  virtual ~ToggleStyle() = default;
  virtual View makeBody(const ToggleStyleConfiguration& configuration) const = 0;
};
class SwitchToggleStyle : public ToggleStyle {
 public:
  View makeBody(const ToggleStyleConfiguration& c) const override;
};
class CheckboxToggleStyle : public ToggleStyle {
 public:
  View makeBody(const ToggleStyleConfiguration& c) const override;
};

View Toggle(std::string title, Binding<bool> isOn);
View Toggle(View label, Binding<bool> isOn);

struct SliderRange {
  double lower = 0, upper = 1;
};
View Slider(Binding<double> value, SliderRange range = {}, std::optional<double> step = std::nullopt,
            std::function<void(bool editing)> onEditingChanged = {});

struct TextFieldOptions {
  std::function<void()> onSubmit;
  bool bordered = true;
  bool secure = false;
  std::optional<int> maxLength;  // characters
  std::optional<Color> placeholderColor;  // the prompt's colour; dim black when unset
};
View TextField(std::string placeholder, Binding<std::string> text, TextFieldOptions options = {});
View SecureField(std::string placeholder, Binding<std::string> text, TextFieldOptions options = {});
View TextEditor(Binding<std::string> text);
// An editor with the given options; `bordered = false` draws no field background or border.
View TextEditor(Binding<std::string> text, TextFieldOptions options);

// Picker over the positions of `options` (labels); the typed form maps values to positions.
View PickerIndexed(std::string label, Binding<size_t> selection, std::vector<std::string> options);
template <class T>
View Picker(std::string label, Binding<T> selection, std::vector<std::pair<T, std::string>> options) {
  std::vector<std::string> labels;
  for (auto& o : options) labels.push_back(o.second);
  auto values = std::make_shared<std::vector<std::pair<T, std::string>>>(std::move(options));
  Binding<size_t> index{[selection, values]() -> size_t {
                          T cur = selection.get();
                          for (size_t i = 0; i < values->size(); ++i)
                            if ((*values)[i].first == cur) return i;
                          return size_t(-1);
                        },
                        [selection, values](size_t i) {
                          if (i < values->size()) selection.set((*values)[i].first);
                        }};
  return PickerIndexed(std::move(label), std::move(index), std::move(labels));
}

// A pull-down menu: a button showing `label`; its items are Buttons (and MenuItems).
View Menu(View label, Views items);
// A menu whose label is shown as given, without the trailing chevron (the label draws its own).
View MenuWithoutIndicator(View label, Views items);
View Menu(std::string title, Views items);
// A menu row with an optional checkmark.
View MenuItem(std::string title, bool checked, std::function<void()> action);
View MenuDivider();

View ProgressView();  // spinner
View ProgressView(double value, double total = 1);  // linear bar

View ContentUnavailableView(std::string title, std::string systemImage, std::string description = {});

// A named symbol drawn at the environment's font size in the foreground colour.
View Image(std::string systemName);

}  // namespace platform::ui
