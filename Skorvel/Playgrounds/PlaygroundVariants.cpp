#include "Skorvel/Playgrounds/PlaygroundVariants.h"

#include <cstdlib>

#include "Platform/Host/KeyHints.h"

namespace skorvel::playgrounds {

namespace ui = platform::ui;

std::size_t steppedVariantIndex(std::size_t index, int delta, std::size_t count) {
  if (count == 0) return 0;
  const long long n = static_cast<long long>(count);
  long long next = (static_cast<long long>(index % count) + delta) % n;
  if (next < 0) next += n;
  return static_cast<std::size_t>(next);
}

std::string variantCounterText(std::optional<std::size_t> index, std::size_t count) {
  const std::size_t position = index && *index < count ? *index + 1 : 0;
  return std::to_string(position) + " of " + std::to_string(count);
}

std::optional<std::size_t> variantIndex(const std::vector<PlaygroundVariantInfo>& variants, std::string_view rawValue) {
  for (std::size_t i = 0; i < variants.size(); ++i)
    if (variants[i].rawValue == rawValue) return i;
  return std::nullopt;
}

std::optional<char> variantDigit(std::size_t index) {
  if (index < 9) return char('1' + index);
  if (index == 9) return '0';
  return std::nullopt;
}

std::string variantKeyHint(std::size_t index) {
  const auto digit = variantDigit(index);
  return digit ? platform::host::commandKeyHint(std::string(1, *digit)) : std::string();
}

ui::KeyResult handlePlaygroundKey(const PlaygroundKeys& keys, const ui::KeyPress& press) {
  if (press.phase == ui::KeyPhase::up || keys.count == 0) return ui::KeyResult::ignored;
  const std::uint32_t code = press.key.code;
  if (code >= '0' && code <= '9') {
    const std::size_t index = code == '0' ? 9 : code - '1';
    if (index >= keys.count || index >= keys.digitPositions || !keys.select) return ui::KeyResult::ignored;
    keys.select(index);
    return ui::KeyResult::handled;
  }
  if (keys.arrows && keys.step && (code == ui::KeyEquivalent::leftArrow || code == ui::KeyEquivalent::rightArrow)) {
    keys.step(code == ui::KeyEquivalent::leftArrow ? -1 : 1);
    return ui::KeyResult::handled;
  }
  return ui::KeyResult::ignored;
}

ui::View withPlaygroundKeys(ui::View root, PlaygroundKeys keys) {
  return root.focusable().onKeyPress([keys = std::move(keys)](const ui::KeyPress& press) {
    return handlePlaygroundKey(keys, press);
  });
}

ui::View crossFadedDesign(ui::View design, std::string_view variantRawValue) {
  // The identity goes outside the transition, so the design that leaves carries its fade with it.
  return design.transition(ui::Transition::opacity()).id(variantRawValue);
}

void withVariantAnimation(double seconds, const std::function<void()>& change) {
  ui::withAnimation(ui::Animation::easeInOut(seconds), change);
}

}  // namespace skorvel::playgrounds
