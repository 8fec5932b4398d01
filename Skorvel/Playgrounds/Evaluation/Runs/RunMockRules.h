#pragma once
// The pure rules behind the run-centric evaluation mocks (list, board, triage, inbox): score tones
// and bar widths, the board's stable text hash, its change figures and model avatars.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/UI/Color.h"

namespace skorvel::evalruns {

// The list's score bar colour: success from 0.9, accentHi from 0.8, warning from 0.75, else danger.
platform::ui::Color listScoreTone(double score);
// The list's 60-point score bar: score x 60, never under 2 points (and 2 when not a number).
double listScoreFill(double score);
// The list's issue cell: "—" below one, else the count.
std::string listIssuesText(long long issues);

// The board's text hash: FNV-1a-64 of the UTF-8 bytes, read as signed, its magnitude unsigned
// (so the most negative value does not overflow), the same on every launch.
std::uint64_t boardHashMagnitude(std::string_view text);
// ((|h(id)| mod 90) - 30) / 10: -3.0 ... 5.9 in tenths.
double boardChangeValue(std::string_view runID);
// The score as a whole percentage, truncated toward zero ("99" for 0.999).
long long boardScorePercent(double score);
// The card's 60-point bar: 60 x score, from 0 to 60 (0 when not a number).
double boardScoreFill(double score);
// Up to three upper-cased letters or digits of the model, "M" when there are none.
std::string boardModelInitials(std::string_view model);
// (|h(model)| mod 360) / 360.
double boardAvatarHue(std::string_view model);
// An opaque colour from hue, saturation and brightness, each 0...1.
platform::ui::Color colorFromHSB(double hue, double saturation, double brightness);

}  // namespace skorvel::evalruns
