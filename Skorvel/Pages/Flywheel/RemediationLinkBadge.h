#pragma once
// The inline chip of one remediation issue: a status dot, the issue title and the status word,
// tinted by the status. It only displays; the address is never opened from here.
#include "Platform/UI/Component.h"
#include "Skorvel/Models/Flywheel/FlywheelRemediationRecords.h"

namespace skorvel {

struct RemediationLinkBadge {
  RemediationLink link;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
