/*
 * Describes a font as a small value that can be compared, hashed and copied, and resolves it to a
 * Qt font on demand. The presets and the modifiers only produce new values; no Qt font is looked
 * up until qfont() is called, with the whole description as the cache key.
 */
#pragma once
// Font descriptions: size (fractional allowed), weight, design, digit and letter spacing options.
#include <cstddef>
#include <functional>

class QFont;

namespace platform::ui {

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };
enum class FontDesign { default_, monospaced, rounded, serif };

struct Font {
  // In layout units, not typographic points: 13 here becomes 13 * 72 / 96 = 9.75 points in
  // qfont().
  double size = 13;
  FontWeight weight = FontWeight::regular;
  FontDesign design = FontDesign::default_;
  bool monospacedDigits = false;
  bool italic = false;
  // Being defaulted, it takes in a newly added field by itself. hash() may leave such a field out
  // at the price of collisions, but must not mix in anything equality ignores.
  friend bool operator==(const Font&, const Font&) = default;

  static Font system(double size, FontWeight w = FontWeight::regular, FontDesign d = FontDesign::default_) {
    // Filled by position, so the order of the first three fields matters; both flags stay false.
    return Font{size, w, d};
  }
  static Font monospaced(double size, FontWeight w = FontWeight::regular) {
    return Font{size, w, FontDesign::monospaced};
  }
  static Font body() { return system(13); }
  static Font caption() { return system(10); }
  static Font headline() { return system(13, FontWeight::bold); }
  static Font title() { return system(22); }
  static Font title2() { return system(17); }
  static Font title3() { return system(15); }
  static Font callout() { return system(12); }
  static Font footnote() { return system(10); }
  static Font subheadline() { return system(11); }
  static Font largeTitle() { return system(26); }

  Font withWeight(FontWeight w) const { Font f = *this; f.weight = w; return f; }
  Font bold() const { return withWeight(FontWeight::bold); }
  Font withSize(double s) const { Font f = *this; f.size = s; return f; }
  Font monospacedDigit() const { Font f = *this; f.monospacedDigits = true; return f; }
  Font italicized() const { Font f = *this; f.italic = true; return f; }

  // A Qt font for this description; cached, so cheap to call per paint.
  const QFont& qfont() const;
  size_t hash() const;
};

}  // namespace platform::ui
