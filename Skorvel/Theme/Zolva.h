/*
 * Defines the tokens as inline constexpr values, so files that include this share one object per
 * token and can use it in constant expressions. Animations are the exception: they are inline
 * functions that build a value at each call. LinearPalette binds references to several of the
 * Linear colours, so an edit there also changes the controls that use that palette.
 * NodeTypeColor.cpp reads the node colours, and chartColor picks from the chart array by hashing a
 * name.
 */
#pragma once
// The fixed design tokens: colours, glass tints, neumorphic shadows, fonts, animations and the
// colours and fonts of the dark Linear chrome. They do not follow the theme mode; the palettes of
// ZolvaThemeManager do.
#include <array>
#include <string_view>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel::Zolva {

namespace Color {
using C = platform::ui::Color;
// windowBackground at the end of the header copies this value, so changing it also changes the
// main window.
inline constexpr C bg = colorFromHex(0x000000u);
inline constexpr C surface0 = colorFromHex(0x030305u);
inline constexpr C surface1 = colorFromHex(0x08090Du);
inline constexpr C surface2 = colorFromHex(0x101116u);
inline constexpr C surface3 = colorFromHex(0x171820u);
inline constexpr C border = colorFromHex(0x2E2E32u);
inline constexpr C borderSubtle = colorFromHex(0x222225u);
inline constexpr C borderHover = colorFromHex(0x3A3A3Fu);
inline constexpr C text = colorFromHex(0xF4F4F5u);
inline constexpr C textMuted = colorFromHex(0xA1A1AAu);
// Besides faint text, this is the colour of generic and stage nodes in NodeTypeColor.cpp.
inline constexpr C textFaint = colorFromHex(0x71717Au);
inline constexpr C textGhost = colorFromHex(0x52525Bu);
// nodeEmbedding and the first chart entry have the same value but are literals of their own, so a
// new accent does not carry over to them.
inline constexpr C accent = colorFromHex(0x14B8A6u);
inline constexpr C accentMuted = colorFromHex(0x0D9488u);
inline constexpr C success = colorFromHex(0x22C55Eu);
inline constexpr C warning = colorFromHex(0xF59E0Bu);
inline constexpr C error = colorFromHex(0xEF4444u);
inline constexpr C info = colorFromHex(0x3B82F6u);
inline constexpr C nodeAgent = colorFromHex(0xB47AFFu);
inline constexpr C nodeInference = colorFromHex(0xFFD600u);
inline constexpr C nodeTool = colorFromHex(0xFF6B2Cu);
inline constexpr C nodeStage = colorFromHex(0x606075u);
inline constexpr C nodeEmbedding = colorFromHex(0x14B8A6u);
inline constexpr C nodeSafety = colorFromHex(0x39FF14u);
// chartColor indexes this array with its hash modulo the size, so adding, removing or reordering
// entries can change the colour a name gets, and the array must not be empty. The name "a" (byte
// 97) hashes to 97 * 31 = 3007, and 3007 % 6 = 1 selects the second entry; an empty name hashes to
// 0 and selects the first.
inline constexpr std::array<C, 6> chart = {colorFromHex(0x14B8A6u), colorFromHex(0x3B82F6u), colorFromHex(0xB47AFFu),
                                           colorFromHex(0xF59E0Bu), colorFromHex(0x22C55Eu), colorFromHex(0xEC4899u)};
// These three tints are computed from the status colours above and follow any change to them; they
// must stay below those definitions.
inline constexpr C errorBg = error.opacity(0.12);
inline constexpr C warningBg = warning.opacity(0.12);
inline constexpr C successBg = success.opacity(0.12);
inline constexpr C domainPerf = colorFromHex(0xFF453Au);
inline constexpr C domainPipeline = colorFromHex(0x30D158u);
inline constexpr C domainHardware = colorFromHex(0x0A84FFu);
inline constexpr C domainHealth = colorFromHex(0xFF9F0Au);
inline constexpr C electricCyan = colorFromHex(0x64D2FFu);
inline constexpr C electricYellow = colorFromHex(0xFFD60Au);

// A stable chart colour for a name: the same name gives the same colour in every run.
C chartColor(std::string_view name);
}  // namespace Color

namespace Glass {
inline constexpr platform::ui::Color cardBorder = platform::ui::Color::white(1, 0.06);
inline constexpr platform::ui::Color cardBorderHover = platform::ui::Color::white(1, 0.09);
inline constexpr platform::ui::Color highlightStart = platform::ui::Color::white(1, 0.025);
}  // namespace Glass

namespace Neumorph {
// An aggregate filled by position: the shadows below give colour, radius, x and y in this order,
// so reordering the fields would swap their numbers without an error.
struct Shadow {
  platform::ui::Color color;
  double radius, x, y;
};
// The two shadows of a pair have opposite offsets, light towards the top left and dark towards the
// bottom right, which makes the surface look lit from the top left.
inline constexpr Shadow raisedLight{colorFromHex(0x2A2A2Eu), 6, -3, -3};
inline constexpr Shadow raisedDark{colorFromHex(0x050506u), 6, 3, 3};
// The inset pair keeps the raised pair's colours and directions but uses radius 4 and offset 2
// instead of 6 and 3.
inline constexpr Shadow insetLight{colorFromHex(0x2A2A2Eu), 4, -2, -2};
inline constexpr Shadow insetDark{colorFromHex(0x050506u), 4, 2, 2};
}  // namespace Neumorph

namespace Font {
using F = platform::ui::Font;
using W = platform::ui::FontWeight;
using D = platform::ui::FontDesign;
// Entries that give only a size and a weight leave the design at the default of Font.
inline constexpr F displayMd{20, W::semibold};
inline constexpr F heading{16, W::semibold};
inline constexpr F subheading{13, W::semibold};
inline constexpr F body{13, W::regular};
inline constexpr F bodyMedium{13, W::medium};
inline constexpr F bodySm{11, W::regular};
inline constexpr F caption{11, W::regular};
inline constexpr F sectionHeader{11, W::semibold};  // shown upper-cased (see sectionHeaderText)
inline constexpr F labelSm{10, W::medium};
inline constexpr F labelXs{9, W::semibold};
// Monospaced characters share one width, so a changing value keeps its layout as long as its
// length stays the same.
inline constexpr F data{12, W::regular, D::monospaced};
inline constexpr F dataSm{11, W::regular, D::monospaced};
inline constexpr F dataMd{10, W::medium, D::monospaced};
inline constexpr F dataXs{9, W::medium, D::monospaced};
inline constexpr F dataXxs{8, W::medium, D::monospaced};
inline constexpr F kpiValue{20, W::semibold, D::monospaced};
inline constexpr F kpiLabel{11, W::medium};  // shown upper-cased
inline constexpr F badge{10, W::medium, D::monospaced};
inline constexpr F tableHeader{10, W::semibold};
inline constexpr F tabItem{11, W::medium};
}  // namespace Font

namespace Motion {
inline platform::ui::Animation micro() { return platform::ui::Animation::easeOut(0.1); }
inline platform::ui::Animation standard() { return platform::ui::Animation::easeInOut(0.2); }
inline platform::ui::Animation smooth() { return platform::ui::Animation::spring(0.35, 0.8); }
inline platform::ui::Animation entrance() { return platform::ui::Animation::spring(0.5, 0.85); }
// Repeats without an end of its own, unlike the other animations here.
inline platform::ui::Animation pulse() { return platform::ui::Animation::easeInOut(1.2).repeatForever(true); }
}  // namespace Motion

namespace Linear {
namespace Color {
using C = platform::ui::Color;
// LinearPalette::canvas refers to this object, and LinearCanvas lays its grain on it.
inline constexpr C canvas = colorFromHex(0x101010u);
inline constexpr C panel = colorFromHex(0x181818u);
inline constexpr C panelElevated = colorFromHex(0x1F1F1Fu);
inline constexpr C control = C::white(1, 0.055);
inline constexpr C controlActive = C::white(1, 0.085);
inline constexpr C rowHover = C::white(1, 0.045);
// LinearPalette shifts these names by one step: its hairline is this colour, its hairlineMd is
// hairline and its hairlineHi is hairlineStrong. Changing 0.045 here therefore changes the default
// LinearDivider, while the outlines of pills and key caps follow hairline.
inline constexpr C hairlineFaint = C::white(1, 0.045);
inline constexpr C hairline = C::white(1, 0.075);
inline constexpr C hairlineStrong = C::white(1, 0.105);
// This and the muted, faint and ghost text colours equal those in Zolva::Color but are separate
// literals, so a change in one set does not reach the other.
inline constexpr C text = colorFromHex(0xF4F4F5u);
inline constexpr C textSecondary = colorFromHex(0xC7C7CCu);
inline constexpr C textMuted = colorFromHex(0xA1A1AAu);
inline constexpr C textFaint = colorFromHex(0x71717Au);
inline constexpr C textGhost = colorFromHex(0x52525Bu);
}  // namespace Color
namespace Font {
using F = platform::ui::Font;
using W = platform::ui::FontWeight;
// LinearType defines its own fonts, with a title of 15 rather than 14, so edits here do not reach
// the controls that use LinearType.
inline constexpr F title{14, W::semibold};
inline constexpr F bodyMedium{13, W::medium};
inline constexpr F meta{12, W::regular};
inline constexpr F metaMedium{12, W::medium};
inline constexpr F monoMeta{11, W::medium, platform::ui::FontDesign::monospaced};
}  // namespace Font
}  // namespace Linear

// The main window's background colour.
inline constexpr platform::ui::Color windowBackground = Color::bg;

}  // namespace skorvel::Zolva
