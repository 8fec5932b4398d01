#pragma once
// The Atlas Press palette and type scale, and the rules and headers every column shares. Small
// capitals fall back to the plain face (the page's small-capital texts are upper case already).
#include <string>

#include "Platform/UI/Font.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel::atlaspress {

namespace Press {
using C = platform::ui::Color;
using F = platform::ui::Font;
using W = platform::ui::FontWeight;
using D = platform::ui::FontDesign;
inline constexpr C bg = colorFromHex(0x14120Fu);
inline constexpr C cream = colorFromHex(0xF5F1E8u);
inline constexpr C creamSoft = colorFromHex(0xD8D2C2u);
inline constexpr C creamMuted = colorFromHex(0x9C9686u);
inline constexpr C creamFaint = colorFromHex(0x6E695Cu);
inline constexpr C rule = cream.opacity(0.16);
inline constexpr C ruleStrong = cream.opacity(0.32);
inline constexpr C ruleFaint = cream.opacity(0.08);
inline constexpr C critical = colorFromHex(0xB4232Cu);
inline constexpr C warning = colorFromHex(0xC77B27u);
inline constexpr C positive = colorFromHex(0x5C8B4Eu);
inline constexpr C thermal = colorFromHex(0xD08544u);

inline constexpr F masthead{34, W::bold, D::serif};
inline constexpr F folio{10, W::semibold, D::default_, true};
inline constexpr F kicker{10, W::semibold};
inline constexpr F leadHead{30, W::semibold, D::serif};
inline constexpr F leadSub{16, W::regular, D::serif, false, true};
inline constexpr F pullQuote{18, W::regular, D::serif, false, true};
inline constexpr F body{12, W::regular, D::serif};
inline constexpr F columnHead{13, W::semibold};
inline constexpr F tabular{11, W::regular, D::default_, true};
inline constexpr F tabularEm{11, W::semibold, D::default_, true};
inline constexpr F footerLabel{9, W::semibold};
inline constexpr F footerValue{18, W::semibold, D::serif, true};
inline constexpr F briefHead{13, W::semibold, D::serif};
inline constexpr F briefBody{11, W::regular, D::serif};
}  // namespace Press

platform::ui::View columnHeader(std::string text);
platform::ui::View heavyRule();
platform::ui::View thinRule();
platform::ui::View verticalRule();
platform::ui::View hairline();

}  // namespace skorvel::atlaspress
