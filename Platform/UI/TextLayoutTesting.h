#pragma once
// For tests of the text layout sets: one layout made afresh, without the shared sets.
#include "Platform/UI/TextLayout.h"

namespace platform::ui {

// At scale 1, for a proposed width and height (nullopt or infinity: unconstrained).
TextLayoutResult layoutTextUncached(const QString& text, const TextOptions& options, std::optional<double> width,
                                    std::optional<double> height);

}  // namespace platform::ui
