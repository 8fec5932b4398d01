// The mock's privacy page: the account region, a personal data export and the legal documents.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelLaterPageParts.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::Font;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;
using V = SettingsVercelVariant;

namespace settingsmock {

// Nothing here is a button: the row, its arrow included, is plain drawing and reports no click.
// Both strings are taken by value and moved into their texts, so the page can pass literals
// straight in.
ui::View legalRow(std::string title, std::string detail) {
  // The spacer takes the slack between the text column and the arrow, so the arrows of rows with
  // different text lengths line up at the trailing edge. The padding comes before the overlay, so
  // the outline runs round the padded row instead of tight against its text.
  return ui::HStack(VAlign::center, 12,
                    {ui::Image("doc.text.fill").font(Font::system(11)).foreground(V::v_textMuted),
                     ui::VStack(HAlign::leading, 1,
                                {ui::Text(std::move(title)).font(Font::system(13, FontWeight::medium)).foreground(V::v_text),
                                 ui::Text(std::move(detail)).font(Font::system(11)).foreground(V::v_textMuted)}),
                     ui::Spacer(), ui::Image("arrow.up.right").font(Font::system(10, FontWeight::bold)).foreground(V::v_textMuted)})
      .padding(12, 10)
      .overlay(ui::RoundedRectangle(5).strokeBorder(V::v_hairline, 1));
}

}  // namespace settingsmock

// Reads no sample record; the region and the list of exported data are literals. The region card
// names no action and so gets the default "Save" of primaryAction. The other two cards use
// designated initializers, whose fields must stay in the order CardSpec declares them; the legal
// card passes nullopt because it has no action to offer.
ui::View V::privacyBody() {
  return ui::VStack(
      HAlign::center, 24,
      {vCard(CardSpec::primaryAction(
                 "Account Region",
                 "Where your personal account data is processed and stored. Workspace data residency is set per-workspace.",
                 "Account region cannot be changed once set."),
             {vLabel("REGION"), vSelect("us-west-2 \u00b7 Oregon")}),
       vCard({.title = "Data Export",
              .blurb = "Download a JSON archive of every personal setting, preference, and audit event tied to your account.",
              .footer = "Export typically generated within 1 hour. Delivered via email.",
              .docsLink = "Learn more",
              .actionLabel = std::string("Request export")},
             {vLabel("INCLUDED"), vInput("preferences, sessions, sign-in history, recovery codes")}),
       vCard({.title = "Legal Documents",
              .blurb = "VORQ's commitments to you regarding your data.",
              .footer = "Last updated April 14, 2026.",
              .docsLink = "Learn more",
              .actionLabel = std::nullopt},
             {settingsmock::legalRow("Terms of Service", "What you agree to by using VORQ."),
              settingsmock::legalRow("Privacy Policy", "What we collect and why."),
              settingsmock::legalRow("Cookie Policy", "Cookies set in the dashboard."),
              settingsmock::legalRow("Subprocessor List", "Companies we share data with.")})});
}

}  // namespace skorvel
