#pragma once
// Pieces of the mock's later pages that tests read: the save bar's count text and the security
// page's status and session-expiry texts.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/UI/View.h"

namespace skorvel::settingsmock {

// "1 UNSAVED CHANGE", "3 UNSAVED CHANGES": the count in full, no grouping.
std::string saveBarCountText(std::int64_t pendingChanges);
// "Authenticator app · 9 recovery codes" when on, "Off" when not.
std::string twoFactorStatusText(bool twoFactor);
// The timeout taken verbatim: "Sessions automatically expire after 8 hours of inactivity."
std::string sessionExpiryText(std::string_view sessionTimeout);

// One active sign-in session: glyph, device with the "CURRENT" marker, agent, last active.
platform::ui::View sessionRow(std::string device, std::string agent, std::string last, bool current);
// One sign-in provider: monogram badge, name over detail, "Disconnect" or "Connect".
platform::ui::View connectedRow(std::string name, std::string detail, bool connected, std::string glyph,
                                platform::ui::Color color);
// One legal document: symbol, title over detail, outward arrow.
platform::ui::View legalRow(std::string title, std::string detail);

struct DangerCardSpec {
  std::string title, blurb, footer, action;
  bool filledAction = false;
};
// A card framed in red with a warning footer and a danger button.
platform::ui::View vDangerCard(const DangerCardSpec& card, platform::ui::Views body);

}  // namespace skorvel::settingsmock
