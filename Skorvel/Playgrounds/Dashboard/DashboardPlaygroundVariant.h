#pragma once
// The dashboard designs the playground switches between, in switcher order (digits 1 to 7).
#include <vector>

#include "Skorvel/Playgrounds/PlaygroundVariants.h"

namespace skorvel {

enum class DashboardPlaygroundVariant { linear, liveOps, observatory, edge, flow, command, linearPulse };

inline constexpr DashboardPlaygroundVariant kAllDashboardPlaygroundVariants[] = {
    DashboardPlaygroundVariant::linear, DashboardPlaygroundVariant::liveOps, DashboardPlaygroundVariant::observatory,
    DashboardPlaygroundVariant::edge, DashboardPlaygroundVariant::flow, DashboardPlaygroundVariant::command,
    DashboardPlaygroundVariant::linearPulse};

// Raw value "linear", label "Classic", and so on, for the switcher.
std::vector<playgrounds::PlaygroundVariantInfo> dashboardPlaygroundVariants();

}  // namespace skorvel
