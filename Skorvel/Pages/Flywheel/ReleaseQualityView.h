#pragma once
// The release-quality page of the selected run: the recommendation banner, the release summary,
// the comparison, the blocking regressions and the unresolved remediations; or an empty, loading
// or failure panel. A summary held for another run counts as not loaded: shown with a selected run
// the state holds none for, the view asks for that run's summary once.
#include "Platform/UI/Component.h"

namespace skorvel {

struct ReleaseQualityView {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
