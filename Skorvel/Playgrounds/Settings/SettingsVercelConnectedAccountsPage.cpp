// The mock's connected-accounts page: the sample user's sign-in providers, two linked and one not.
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

// `connected` only chooses the button: an outlined red "Disconnect" or a filled "Connect". The
// detail text does not follow from it, so the caller must pass wording that agrees, as the "Not
// connected" row does. `color` paints the monogram at full strength and the badge behind it at 15
// percent, so one argument sets both.
ui::View connectedRow(std::string name, std::string detail, bool connected, std::string glyph, ui::Color color) {
  return ui::HStack(VAlign::center, 12,
                    {ui::Text(std::move(glyph))
                         .font(Font::system(13, FontWeight::bold))
                         .foreground(color)
                         .frame(32, 32)
                         .background(ui::RoundedRectangle(6).fill(color.opacity(0.15))),
                     ui::VStack(HAlign::leading, 1,
                                {ui::Text(std::move(name)).font(Font::system(13, FontWeight::medium)).foreground(V::v_text),
                                 ui::Text(std::move(detail))
                                     .font(Font::system(11, FontWeight::regular, FontDesign::monospaced))
                                     .foreground(V::v_textMuted)}),
                     ui::Spacer(),
                     connected ? V::vButton("Disconnect", false, true) : V::vButton("Connect", true, false)})
      .padding(12, 10)
      .overlay(ui::RoundedRectangle(5).strokeBorder(V::v_hairline, 1));
}

}  // namespace settingsmock

// The rows become the card's body, where `vCard` stacks them 12 points apart. An empty
// `actionLabel` leaves the footer with its note and link but no button, since each row carries its
// own. The unlinked provider passes the muted colour, which dims its badge along with its
// monogram.
ui::View V::connectedAccountsBody() {
  return ui::VStack(HAlign::center, 24,
                    {vCard({.title = "Login Connections",
                            .blurb = "Third-party identity providers used to sign into VORQ.",
                            .footer = "You must keep at least one method active.",
                            .docsLink = "Learn more",
                            .actionLabel = std::nullopt},
                           {settingsmock::connectedRow("Google", SettingsPreviewData::sampleEmail, true, "G", v_text),
                            settingsmock::connectedRow("GitHub", "@jorvanvelsko", true, "Gh", v_text),
                            settingsmock::connectedRow("Apple ID", "Not connected", false, "A", v_textMuted)})});
}

}  // namespace skorvel
