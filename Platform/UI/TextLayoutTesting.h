#pragma once
// For tests of the text layout sets: one layout made afresh, without the shared sets.
#include "Platform/UI/TextLayout.h"

namespace platform::ui {

// For a proposed width and height (nullopt or infinity: unconstrained), at a font scale.
TextLayoutResult layoutTextUncached(const QString& text, const TextOptions& options, std::optional<double> width,
                                    std::optional<double> height, double scale = 1);

}  // namespace platform::ui
