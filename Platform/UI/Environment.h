#pragma once
// Values and objects passed down a view subtree: fonts, colours, text options, enabling,
// reduce motion, styles, and environment objects (`.environment(object)`).
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ShapeStyle.h"

namespace platform::ui {

enum class TruncationMode { head, middle, tail };
enum class TextAlignment { leading, center, trailing };
enum class ColorScheme { light, dark };
enum class TextCase { none, uppercase, lowercase };

class ButtonStyle;
class ToggleStyle;
enum class PickerStyle { automatic, segmented, menu, radioGroup };

struct EnvironmentValues {
  Font font = Font::body();
  std::optional<FontWeight> fontWeight;
  std::optional<FontDesign> fontDesign;
  bool monospacedDigit = false;
  bool bold = false;
  double tracking = 0;
  ShapeStyle foreground = Color::rgb(0.1, 0.1, 0.12);
  std::optional<ShapeStyle> secondaryForeground;
  Color tint = Color::accentDefault();
  std::optional<int> lineLimit;
  bool reservesLineSpace = false;
  TruncationMode truncation = TruncationMode::tail;
  TextAlignment multilineAlignment = TextAlignment::leading;
  double minimumScaleFactor = 1;
  double lineSpacing = 0;
  TextCase textCase = TextCase::none;
  bool isEnabled = true;
  bool reduceMotion = false;
  ColorScheme colorScheme = ColorScheme::light;
  // The colours of bordered text fields, where the application's theme gives them; without,
  // fields take light or dark colours from the colour scheme.
  struct TextFieldColors {
    Color fill, border, placeholder, text;
    friend bool operator==(const TextFieldColors&, const TextFieldColors&) = default;
  };
  std::optional<TextFieldColors> textFieldColors;
  TextFieldColors resolvedTextFieldColors() const;
  std::shared_ptr<const ButtonStyle> buttonStyle;
  std::shared_ptr<const ToggleStyle> toggleStyle;
  PickerStyle pickerStyle = PickerStyle::automatic;
  bool textSelectable = false;
  // Placeholder redaction: texts and symbols draw as neutral rounded bars (loading skeletons).
  bool redactedPlaceholder = false;
  std::vector<std::pair<std::type_index, const void*>> objects;

  bool operator==(const EnvironmentValues&) const;

  // The font with weight, design and digit overrides applied.
  Font resolvedFont() const;
  Color foregroundColor() const;

  template <class T>
  const T* object() const {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
      if (it->first == std::type_index(typeid(T))) return static_cast<const T*>(it->second);
    return nullptr;
  }
  template <class T>
  void setObject(const T& o) {
    for (auto& e : objects)
      if (e.first == std::type_index(typeid(T))) { e.second = &o; return; }
    objects.emplace_back(std::type_index(typeid(T)), &o);
  }
};

using EnvPtr = std::shared_ptr<const EnvironmentValues>;

}  // namespace platform::ui
