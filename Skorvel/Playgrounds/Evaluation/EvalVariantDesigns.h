#pragma once
// The design view of each evaluation variant, built afresh on every switch.
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/Evaluation/EvalVariant.h"

namespace skorvel {

platform::ui::View evalDesignView(EvalVariant variant);

// What a design shows until it is built: its title over the canvas.
platform::ui::View evalDesignPlaceholder(EvalVariant variant);

// What lies behind a design, the band under the switcher included.
platform::ui::View evalDesignBackdrop(EvalVariant variant);

}  // namespace skorvel
