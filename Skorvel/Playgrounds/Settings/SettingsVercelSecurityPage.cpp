// The mock's security page: two-factor status, recovery-code count and active sessions, over the
// design's sample security record.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Settings/SettingsPreviewData.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelLaterPageParts.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::Font;
using ui::FontDesign;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;
using V = SettingsVercelVariant;

namespace settingsmock {

// The 9 is part of the literal and is not counted from anything. The same number is written out in
// the footers of the first two cards and in the "9 / 10" field below, so all of them have to
// change together.
std::string twoFactorStatusText(bool twoFactor) { return twoFactor ? "Authenticator app \u00b7 9 recovery codes" : "Off"; }

// The timeout is inserted as it stands, unit included: "30 days" gives "Sessions automatically
// expire after 30 days of inactivity." The explicit std::string is there because a string_view
// cannot be joined to a string with + in the usual standards.
std::string sessionExpiryText(std::string_view sessionTimeout) {
  return "Sessions automatically expire after " + std::string(sessionTimeout) + " of inactivity.";
}

// The current flag alone decides how the row differs: true gives the badge and a green laptop
// glyph, false gives a muted phone glyph and a trailing ellipsis. The caller must therefore set it
// for one row at most if the page is to show a single current device.
ui::View sessionRow(std::string device, std::string agent, std::string last, bool current) {
  // The device name starts a list of its own so that the badge can be added beside it. This has to
  // be finished before the list is moved into the row below.
  ui::Views name{ui::Text(std::move(device)).font(Font::system(13, FontWeight::medium)).foreground(V::v_text)};
  if (current)
    name.push_back(ui::Text("CURRENT")
                       .font(Font::system(9, FontWeight::bold, FontDesign::monospaced))
                       .tracking(0.6)
                       .foreground(V::v_green)
                       .padding(4, 1)
                       .overlay(ui::RoundedRectangle(2).strokeBorder(V::v_green.opacity(0.45), 1)));
  // The glyph gets a fixed width of 18 because the two symbols may differ in width; without it the
  // device names would not start at the same place from row to row.
  ui::Views items{
      // The glyph follows the flag, not the device's name.
      ui::Image(current ? "laptopcomputer" : "iphone")
          .font(Font::system(13))
          .foreground(current ? V::v_green : V::v_textMuted)
          .frame(18, std::nullopt),
      ui::VStack(HAlign::leading, 2,
                 {ui::HStack(VAlign::center, 8, std::move(name)),
                  ui::Text(std::move(agent)).font(Font::system(11, FontWeight::regular, FontDesign::monospaced)).foreground(V::v_textMuted)}),
      ui::Spacer(),
      ui::Text(std::move(last)).font(Font::system(11, FontWeight::regular, FontDesign::monospaced)).foreground(V::v_textGhost),
  };
  // Added after the time text, so it becomes the last item at the trailing edge. It is an image
  // without an action.
  if (!current) items.push_back(ui::Image("ellipsis").font(Font::system(13)).foreground(V::v_textMuted));
  return ui::HStack(VAlign::center, 12, std::move(items))
      .padding(12, 10)
      .overlay(ui::RoundedRectangle(5).strokeBorder(V::v_hairline, 1));
}

}  // namespace settingsmock

ui::View V::securityBody() {
  // Two fields of the sample are used: twoFactor for the status text and sessionTimeout for the
  // footer of the sessions card. The devices and the recovery-code count are literals in this
  // function.
  const SettingsSecurityState security = SettingsPreviewData::sampleSecurityState();
  // Built ahead of the cards because it is the whole body of the first one. The inner stack keeps
  // the dot and its word 5 apart, while the spacer pushes the status text to the far edge.
  ui::View status = ui::HStack(VAlign::center,
                               {ui::HStack(VAlign::center, 5,
                                           {ui::Circle().fill(v_green).frame(6, 6),
                                            ui::Text("ENABLED")
                                                .font(Font::system(10, FontWeight::bold, FontDesign::monospaced))
                                                .tracking(0.6)
                                                .foreground(v_green)}),
                                ui::Spacer(),
                                ui::Text(settingsmock::twoFactorStatusText(security.twoFactor))
                                    .font(Font::system(12, FontWeight::regular, FontDesign::monospaced))
                                    .foreground(v_textMuted)});
  // The sessions card is the one that sets actionDanger, since its action would end other logins;
  // all three leave actionPrimary at false. The first session row passes true and the other two
  // false, which matches "this device" in its name.
  return ui::VStack(
      HAlign::center, 24,
      {vCard({.title = "Two-Factor Authentication",
              .blurb = "Adds a step at sign in via authenticator app. We strongly recommend enabling it.",
              .footer = "Recovery codes generated Jan 14, 2026 \u2014 9 unused.",
              .docsLink = "Learn more",
              .actionLabel = std::string("Manage")},
             {status}),
       // Only the count: no code is shown anywhere in the design.
       vCard({.title = "Recovery Codes",
              .blurb = "Single-use codes for when you lose access to your authenticator. Save them somewhere safe.",
              .footer = "9 of 10 unused. Re-generating invalidates all existing codes.",
              .docsLink = "Learn more",
              .actionLabel = std::string("Re-generate")},
             {vLabel("STATUS"), vInput("9 / 10 codes available", std::nullopt, std::string("secure"))}),
       vCard({.title = "Active Sessions",
              .blurb = "Where you're currently signed in. Sign out remotely if a device is lost or compromised.",
              .footer = settingsmock::sessionExpiryText(security.sessionTimeout),
              .docsLink = "Learn more",
              .actionLabel = std::string("Sign out all others"),
              .actionDanger = true},
             {settingsmock::sessionRow("MacBook Pro \u00b7 this device", "macOS 14 \u00b7 Safari", "active now", true),
              settingsmock::sessionRow("iPhone 15 Pro", "iOS 18.2 \u00b7 VORQ 1.4.2", "2 hours ago", false),
              settingsmock::sessionRow("Linux workstation", "zolva CLI 0.3.1", "yesterday", false)})});
}

}  // namespace skorvel
