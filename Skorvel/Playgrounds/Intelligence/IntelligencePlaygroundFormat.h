#pragma once
// The vocabulary every intelligence design shares beyond the model's own titles and tints: the
// short issue id, the score and two-decimal texts, relative times against the playground clock,
// and the clamped fill of a ranking bar.
#include <string>
#include <string_view>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"
#include "Skorvel/Models/Intelligence/IntelligenceEnums.h"

namespace skorvel::intelligenceplayground {

// "ZOL-" and the last non-empty "_"-separated piece of the id, or the whole id when there is none.
std::string shortID(std::string_view clusterID);

// priorityScore x 100 without decimals: 0.876 gives "88".
std::string scoreText(double priorityScore);
// "%.2f": 0.875 gives "0.88".
std::string twoDecimals(double value);
// Danger from 0.75, warning from 0.5, else muted; the unrounded score decides.
platform::ui::Color signalColor(double signalScore);
// The last `count` characters of an id, all of it when shorter.
std::string lastCharacters(std::string_view text, std::size_t count);

// The one relative-date accessor of the playground: abbreviated units against the playground clock.
std::string relativeTime(platform::foundation::Date date);

// The filled width of a ranking bar: value / max(maximum, 0.0001) of the track, kept inside
// [0, track] so a negative factor or a non-positive maximum draws an empty or a full bar, never
// a bar of negative width or one longer than its track.
double rankingBarFill(double value, double maximum, double track);

// The Linear canvas as one kept picture: its grain is made once per size and copied after that,
// not computed again on every frame.
platform::ui::View playgroundCanvas();

}  // namespace skorvel::intelligenceplayground
