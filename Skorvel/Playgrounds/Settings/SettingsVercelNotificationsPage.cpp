// The mock's notifications page: e-mail, chat direct messages, in-app badges and quiet hours.
#include <string>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Settings/SettingsPreviewData.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using V = SettingsVercelVariant;

// The switch positions are literals, so the page looks the same each time it is built and reads no
// stored preference. Only the sample address and the sample chat host come from
// `SettingsPreviewData`, where other pages of the mock can share them.
ui::View V::notificationsBody() {
  // The zone is the mock's fixed one, whatever this computer's.
  const std::string scheduleFooter = std::string("Quiet hours follow your locale's timezone (") + "America/Los_Angeles" + ").";
  // All four cards come from `primaryAction` with the action text left out, so they share its
  // default label, the "Learn more" link and a filled button. The quiet hours are one ready-made
  // text in `vSelect`, not two times that could be compared. The weekend switch below them is
  // independent of that text.
  return ui::VStack(HAlign::center, 24, {
      vCard(CardSpec::primaryAction("Email", std::string("Personal email notifications sent to ") + SettingsPreviewData::sampleEmail + ".",
                                    "Email digests batch low-priority items into a single message."),
            {vToggleRow("CRITICAL ERRORS", true), vToggleRow("DAILY DIGEST", true), vToggleRow("WEEKLY DIGEST", false)}),
      vCard(CardSpec::primaryAction("Slack DM",
                                    "Direct messages to your Slack identity. Workspace channel alerts are configured per-workspace, not here.",
                                    std::string("Connected as @jorvanvelsko in ") + SettingsPreviewData::sampleChatHost + "."),
            {vToggleRow("EVAL FAILURES (DM)", true), vToggleRow("ANOMALY DETECTION (DM)", true),
             vToggleRow("MENTIONS (DM)", true)}),
      vCard(CardSpec::primaryAction("In-App", "Notification badges shown in the VORQ sidebar and dock icon.",
                                    "Badges clear automatically when you visit the relevant section."),
            {vToggleRow("DOCK BADGE", true), vToggleRow("BANNER ALERTS", false), vToggleRow("PLAY SOUND", false)}),
      vCard(CardSpec::primaryAction("Schedule", "Quiet hours mute everything except critical errors.", scheduleFooter),
            {vLabel("QUIET HOURS"), vSelect("22:00 \u2013 07:00"), vToggleRow("MUTE ON WEEKENDS", false)}),
  });
}

}  // namespace skorvel
