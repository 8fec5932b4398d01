#pragma once
// A named layer effect (Platform/UI/Effects) over a view's rendered content, as a shader layer
// effect with a maximum sample offset: only the part of the view that shows, grown by that
// offset, is rendered and run through the effect, so a tall canvas inside a scroll view costs what
// its viewport costs. (colorEffect renders the whole frame.) An unknown name or `enabled` false
// paints the content unchanged.
#include <string>
#include <variant>
#include <vector>

#include "Platform/UI/View.h"

namespace platform::ui {

View layerEffect(View content, std::string name, std::vector<EffectArgument> arguments, Size maxSampleOffset,
                 bool enabled = true);

// The rectangle a layer effect renders: the visible part of `frame`, grown by the reach and kept
// inside the frame. Empty when nothing of the frame shows.
Rect layerEffectArea(const Rect& frame, const Rect& visible, Size reach);

}  // namespace platform::ui
