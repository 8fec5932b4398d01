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

namespace {

V::CardSpec notificationsCard(std::string title, std::string blurb, std::string footer) {
  return {.title = std::move(title),
          .blurb = std::move(blurb),
          .footer = std::move(footer),
          .docsLink = "Learn more",
          .actionLabel = std::string("Save"),
          .actionPrimary = true,
          .actionDanger = false};
}

}  // namespace

ui::View V::notificationsBody() {
  // The zone is the mock's fixed one, whatever this computer's.
  const std::string scheduleFooter = std::string("Quiet hours follow your locale's timezone (") + "America/Los_Angeles" + ").";
  return ui::VStack(HAlign::center, 24, {
      vCard(notificationsCard("Email", std::string("Personal email notifications sent to ") + SettingsPreviewData::sampleEmail + ".",
                              "Email digests batch low-priority items into a single message."),
            {vToggleRow("CRITICAL ERRORS", true), vToggleRow("DAILY DIGEST", true), vToggleRow("WEEKLY DIGEST", false)}),
      vCard(notificationsCard("Slack DM",
                              "Direct messages to your Slack identity. Workspace channel alerts are configured per-workspace, not here.",
                              std::string("Connected as @jorvanvelsko in ") + SettingsPreviewData::sampleChatHost + "."),
            {vToggleRow("EVAL FAILURES (DM)", true), vToggleRow("ANOMALY DETECTION (DM)", true),
             vToggleRow("MENTIONS (DM)", true)}),
      vCard(notificationsCard("In-App", "Notification badges shown in the VORQ sidebar and dock icon.",
                              "Badges clear automatically when you visit the relevant section."),
            {vToggleRow("DOCK BADGE", true), vToggleRow("BANNER ALERTS", false), vToggleRow("PLAY SOUND", false)}),
      vCard(notificationsCard("Schedule", "Quiet hours mute everything except critical errors.", scheduleFooter),
            {vLabel("QUIET HOURS"), vSelect("22:00 \u2013 07:00"), vToggleRow("MUTE ON WEEKENDS", false)}),
  });
}

}  // namespace skorvel
