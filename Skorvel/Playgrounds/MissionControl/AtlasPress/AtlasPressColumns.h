#pragma once
// The three columns of the Atlas Press page: the lead story, the runtime roundup with the error
// digest, and the notable-session briefs. Each is a leading-aligned stack.
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel::atlaspress {

platform::ui::View leadColumn(const MissionControlMetrics& metrics, const std::vector<NotableSession>& notable,
                              platform::foundation::Date now);
platform::ui::View centreColumn(const MissionControlMetrics& metrics);
platform::ui::View rightColumn(const std::vector<NotableSession>& notable, platform::foundation::Date now);

}  // namespace skorvel::atlaspress
