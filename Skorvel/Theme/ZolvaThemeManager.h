#pragma once
// The current look of a window (two soft looks and the glass look), kept across launches under
// "zolva.themeMode", and the palette that look resolves to. Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Observable.h"

namespace skorvel {

enum class ZolvaThemeAppearance { light, dark };
std::string_view rawValue(ZolvaThemeAppearance a);

struct ZolvaThemeMode {
  enum class Kind { softUI, glass };
  Kind kind = Kind::glass;
  ZolvaThemeAppearance appearance = ZolvaThemeAppearance::dark;  // meaningful for softUI only

  static constexpr ZolvaThemeMode softUI(ZolvaThemeAppearance a) { return {Kind::softUI, a}; }
  static constexpr ZolvaThemeMode glass() { return {Kind::glass, ZolvaThemeAppearance::dark}; }
  bool isSoft() const { return kind == Kind::softUI; }
  friend bool operator==(const ZolvaThemeMode& a, const ZolvaThemeMode& b) {
    if (a.kind != b.kind) return false;
    return a.kind == Kind::glass || a.appearance == b.appearance;
  }
};

// The text stored for a mode: "soft-light", "soft-dark" or "glass".
std::string_view persistedText(ZolvaThemeMode mode);
// Exact match on the three texts; anything else is the glass look.
ZolvaThemeMode modeFromPersistedText(std::optional<std::string_view> text);

struct ZolvaShadowSpec {
  platform::ui::Color color;
  double radius = 0, x = 0, y = 0;
  friend bool operator==(const ZolvaShadowSpec&, const ZolvaShadowSpec&) = default;
};

struct ZolvaResolvedPalette {
  platform::ui::Color bg, surface0, surface1, surface2, surface3, border, borderSubtle, borderHover;
  bool useBorders = true;
  platform::ui::Color text, textMuted, textFaint, textGhost, accent, accentMuted, success, warning, error, info,
      domainPerf, domainPipeline, domainHardware, domainHealth;
  ZolvaShadowSpec raisedLight, raisedDark, insetLight, insetDark;
  double cardRadius = 12;
  friend bool operator==(const ZolvaResolvedPalette&, const ZolvaResolvedPalette&) = default;
};

class ZolvaThemeManager : public platform::ui::Observable {
 public:
  static constexpr const char* modeKey = "zolva.themeMode";

  // Reads the stored mode from `defaults` (the standard store when none is given); writes nothing.
  ZolvaThemeManager();
  explicit ZolvaThemeManager(platform::services::UserDefaults& defaults);

  ZolvaThemeMode mode() const { return mode_.get(); }
  // Stores the mode (notifying readers only when it changed) and persists it in every case.
  void setMode(ZolvaThemeMode mode);
  const ZolvaResolvedPalette& palette() const;
  // soft-light → glass → soft-dark → soft-light.
  void cycle();

  static const ZolvaResolvedPalette& glassPalette();
  static const ZolvaResolvedPalette& softDarkPalette();
  static const ZolvaResolvedPalette& softLightPalette();

 private:
  static ZolvaThemeMode loadMode(platform::services::UserDefaults& defaults);
  void persistMode();

  platform::services::UserDefaults& defaults_;
  platform::ui::Tracked<ZolvaThemeMode> mode_;
};

}  // namespace skorvel
