/*
 * Holds the current look and translates it two ways: to and from its stored text, and to one of
 * three fixed palettes. Construction loads the mode from the store; later changes, including those
 * made by cycle, go through setMode, which updates the tracked value and then writes it back.
 * Palettes are built on first use and returned by reference.
 */
#include "Skorvel/Theme/ZolvaThemeManager.h"

#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace {
ZolvaShadowSpec spec(const Zolva::Neumorph::Shadow& s) { return {s.color, s.radius, s.x, s.y}; }
constexpr platform::ui::Color hex(std::uint32_t v) { return colorFromHex(v); }
}  // namespace

std::string_view rawValue(ZolvaThemeAppearance a) { return a == ZolvaThemeAppearance::light ? "light" : "dark"; }

// Must stay the inverse of modeFromPersistedText: a text changed here alone would load as glass at
// the next start. Glass is tested first because its appearance carries no meaning.
std::string_view persistedText(ZolvaThemeMode mode) {
  if (mode.kind == ZolvaThemeMode::Kind::glass) return "glass";
  return mode.appearance == ZolvaThemeAppearance::light ? "soft-light" : "soft-dark";
}

// An absent text equals neither literal, so a first launch also ends in glass.
ZolvaThemeMode modeFromPersistedText(std::optional<std::string_view> text) {
  if (text == "soft-dark") return ZolvaThemeMode::softUI(ZolvaThemeAppearance::dark);
  if (text == "soft-light") return ZolvaThemeMode::softUI(ZolvaThemeAppearance::light);
  return ZolvaThemeMode::glass();
}

ZolvaThemeManager::ZolvaThemeManager() : ZolvaThemeManager(platform::services::UserDefaults::standard()) {}

// Only a reference to the store is kept, so `defaults` must outlive the manager.
ZolvaThemeManager::ZolvaThemeManager(platform::services::UserDefaults& defaults)
    : defaults_(defaults), mode_(loadMode(defaults)) {}

ZolvaThemeMode ZolvaThemeManager::loadMode(platform::services::UserDefaults& defaults) {
  auto stored = defaults.stringForKey(modeKey);
  return modeFromPersistedText(stored ? std::optional<std::string_view>(*stored) : std::nullopt);
}

void ZolvaThemeManager::setMode(ZolvaThemeMode mode) {
  mode_.set(mode);  // notifies only on a real change
  // Has to follow the set, because persistMode reads the mode back from mode_.
  persistMode();
}

void ZolvaThemeManager::persistMode() { defaults_.set(modeKey, std::string(persistedText(mode_.peek()))); }

void ZolvaThemeManager::cycle() {
  ZolvaThemeMode current = mode_.peek();
  ZolvaThemeMode next;
  if (current.kind == ZolvaThemeMode::Kind::glass) next = ZolvaThemeMode::softUI(ZolvaThemeAppearance::dark);
  else if (current.appearance == ZolvaThemeAppearance::dark) next = ZolvaThemeMode::softUI(ZolvaThemeAppearance::light);
  else next = ZolvaThemeMode::glass();
  setMode(next);
}

// The reference stays valid after a mode change but still names the old look's palette, so call
// again to get the new one.
const ZolvaResolvedPalette& ZolvaThemeManager::palette() const {
  ZolvaThemeMode m = mode_.get();
  if (m.kind == ZolvaThemeMode::Kind::glass) return glassPalette();
  return m.appearance == ZolvaThemeAppearance::dark ? softDarkPalette() : softLightPalette();
}

const ZolvaResolvedPalette& ZolvaThemeManager::glassPalette() {
  using namespace Zolva;
  // The values are matched to ZolvaResolvedPalette's members by position. Two swapped colours
  // would still compile, so a member added or moved there needs the same change in all three
  // palettes.
  static const ZolvaResolvedPalette p{
      Color::bg, Color::surface0, Color::surface1, Color::surface2, Color::surface3, Color::border,
      Color::borderSubtle, Color::borderHover, true, Color::text, Color::textMuted, Color::textFaint,
      Color::textGhost, Color::accent, Color::accentMuted, Color::success, Color::warning, Color::error,
      Color::info, Color::domainPerf, Color::domainPipeline, Color::domainHardware, Color::domainHealth,
      spec(Neumorph::raisedLight), spec(Neumorph::raisedDark), spec(Neumorph::insetLight),
      spec(Neumorph::insetDark), 12};
  return p;
}

const ZolvaResolvedPalette& ZolvaThemeManager::softDarkPalette() {
  // Clear colour and zero radius make withShadow return the card as it is and insetShadow return
  // an empty view, so this look has no relief.
  const ZolvaShadowSpec none{platform::ui::Color::clear(), 0, 0, 0};
  static const ZolvaResolvedPalette p{
      hex(0x000000), hex(0x030305), hex(0x08090D), hex(0x101116), hex(0x171820), hex(0x24262D), hex(0x171820),
      hex(0x343741), true, hex(0xE8E8ED), hex(0x9898A8), hex(0x6A6A7A), hex(0x4A4A5A), hex(0x818CF8),
      hex(0x6366F1), hex(0x34D399), hex(0xFBBF24), hex(0xF87171), hex(0x60A5FA), hex(0xFF6B6B), hex(0x4ADE80),
      hex(0x60A5FA), hex(0xFBBF24), none, none, none, none, 8};
  return p;
}

const ZolvaResolvedPalette& ZolvaThemeManager::softLightPalette() {
  const auto clear = platform::ui::Color::clear();
  // The background and the first two surfaces share one colour, so relief comes from the shadows:
  // a raised card is white to the upper left and dark to the lower right. In a well, the dark ring
  // shifted by (2, 2) shows along the top and left inner edges.
  static const ZolvaResolvedPalette p{
      hex(0xE0E5EC), hex(0xE0E5EC), hex(0xE0E5EC), hex(0xD5DAE2), hex(0xEEF2F7), clear, hex(0xCDD3DC), clear,
      false, hex(0x1A1A2E), hex(0x5A5A72), hex(0x8888A0), hex(0xA8A8B8), hex(0x6366F1), hex(0x4F46E5),
      hex(0x16A34A), hex(0xD97706), hex(0xDC2626), hex(0x2563EB), hex(0xDC2626), hex(0x16A34A), hex(0x2563EB),
      hex(0xD97706), ZolvaShadowSpec{hex(0xFFFFFF), 5, -3, -3}, ZolvaShadowSpec{hex(0xA3B1C6), 5, 3, 3},
      ZolvaShadowSpec{hex(0xFFFFFF), 3, -2, -2}, ZolvaShadowSpec{hex(0xA3B1C6), 3, 2, 2}, 16};
  return p;
}

}  // namespace skorvel
