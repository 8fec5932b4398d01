#pragma once

// Fonts and colours of the trace inspection views (span list, span detail, timeline) and of the
// onboarding and quickstart windows. Colours are the dark appearance's semantic colours at the
// given opacity.

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"

namespace skorvel {

struct TraceUI {
  TraceUI() = delete;

  // Semantic base colours.
  static constexpr platform::ui::Color labelColor = platform::ui::Color::white(1, 0.85);
  static constexpr platform::ui::Color secondaryLabelColor = platform::ui::Color::white(1, 0.55);
  static constexpr platform::ui::Color tertiaryLabelColor = platform::ui::Color::white(1, 0.25);
  static constexpr platform::ui::Color separatorColor = platform::ui::Color::white(1, 0.1);
  static constexpr platform::ui::Color controlBackgroundColor = platform::ui::Color::rgb(0.118, 0.118, 0.118);
  static constexpr platform::ui::Color systemRedColor = platform::ui::Color::rgb(1, 0.271, 0.227);
  static constexpr platform::ui::Color systemOrangeColor = platform::ui::Color::rgb(1, 0.624, 0.039);
  static constexpr platform::ui::Color systemBlueColor = platform::ui::Color::rgb(0.039, 0.518, 1);
  static constexpr platform::ui::Color accentColor = platform::ui::Color::rgb(0.039, 0.518, 1);

  static platform::ui::Font sectionHeaderFont() { return platform::ui::Font::system(11, platform::ui::FontWeight::semibold); }
  static constexpr platform::ui::Color sectionHeaderColor = secondaryLabelColor;
  static platform::ui::Font subtitleFont() { return platform::ui::Font::system(11); }
  static constexpr platform::ui::Color subtitleColor = tertiaryLabelColor;
  static platform::ui::Font rowTitleFont() { return platform::ui::Font::system(12, platform::ui::FontWeight::medium); }
  static platform::ui::Font rowMetaFont() {
    platform::ui::Font f = platform::ui::Font::system(11);
    f.monospacedDigits = true;
    return f;
  }
  static platform::ui::Font detailFont() { return platform::ui::Font::system(11); }

  static constexpr platform::ui::Color surfaceBackgroundColor = controlBackgroundColor.opacity(0.55);
  static constexpr platform::ui::Color surfaceBorderColor = separatorColor.opacity(0.3);
  static constexpr platform::ui::Color timelineCanvasColor = controlBackgroundColor.opacity(0.35);
  static constexpr platform::ui::Color timelineLaneColor = separatorColor.opacity(0.08);
  static constexpr platform::ui::Color timelineStrokeColor = separatorColor.opacity(0.25);

  // Surfaces: corner radius 10, 1-pt border, clipped. Tables: no header, no alternating rows,
  // clear background, 4-pt row gaps.
  static constexpr double surfaceCornerRadius = 10;
  static constexpr double surfaceBorderWidth = 1;
  static constexpr double tableRowSpacing = 4;
};

}  // namespace skorvel
