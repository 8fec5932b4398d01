// The mock's profile page: display name, e-mail, avatar and locale over the sample profile.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Settings/SettingsPreviewData.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::Font;
using ui::FontDesign;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;
using V = SettingsVercelVariant;

namespace {

// The layers are listed back to front: gradient disc, initials, then the ring, so neither the fill
// nor the text covers the outline. The circles set no size of their own; the 48 by 48 frame put on
// the stack further down gives them their common bounds.
ui::View avatarRow() {
  // The initials are fixed; the sample's tint is not drawn.
  ui::View disc = ui::ZStack({
      ui::Circle().fill(ui::LinearGradient{ui::Gradient::colors({ui::Color::white(0.72), ui::Color::white(0.45)}),
                                           ui::UnitPoint::topLeading(), ui::UnitPoint::bottomTrailing()}),
      ui::Text("JV").font(Font::system(16, FontWeight::semibold)).foreground(ui::Color::black().opacity(0.85)),
      ui::Circle().strokeBorder(V::v_hairlineHi, 1),
  });
  // The closing spacer fills the rest of the width and so keeps the disc and its two lines of text
  // at the leading edge. The invitation to upload or drop an image is only text; no handler is
  // attached.
  return ui::HStack(VAlign::center, 14, {
                        disc.frame(48, 48),
                        ui::VStack(HAlign::leading, 4, {
                                       ui::Text("Upload a custom avatar").font(Font::system(13, FontWeight::medium)).foreground(V::v_text),
                                       ui::Text("Or drag-and-drop a square image.")
                                           .font(Font::system(11, FontWeight::regular, FontDesign::monospaced))
                                           .foreground(V::v_textGhost),
                                   }),
                        ui::Spacer(),
                    });
}

}  // namespace

// Name, e-mail, timezone, language and date format come from the sample, while card titles, blurbs
// and footers are literals. vInput and vSelect take their strings by value, so the returned view
// does not need the local profile to outlive this call.
ui::View V::profileBody() {
  const SettingsProfile profile = SettingsPreviewData::sampleProfile();
  // The e-mail field passes nullopt as its prefix just to reach the suffix parameter, where
  // "verified" goes. The locale card's body is a flat list, so each label has to come right before
  // the select it names.
  return ui::VStack(HAlign::center, 24, {
      vCard(CardSpec::primaryAction("Display Name",
                                    "Used to identify you in audit logs and on member lists across every workspace you belong to.",
                                    "Maximum 64 characters.", "Save"),
            {vLabel("DISPLAY NAME"), vInput(profile.name)}),
      vCard(CardSpec::primaryAction("Email", "Used for sign in, security notifications, and personal billing receipts.",
                                    "Changing your email requires re-verification.", "Save"),
            {vLabel("EMAIL ADDRESS"), vInput(profile.email, std::nullopt, std::string("verified"))}),
      vCard(CardSpec::primaryAction("Avatar", "Visible to members of every workspace.",
                                    "PNG or SVG, up to 5MB. 1024\u00D71024 recommended.", "Upload"),
            {avatarRow()}),
      vCard(CardSpec::primaryAction("Locale", "Timezone, language, and date format used across VORQ.",
                                    "Affects timestamps in traces and exports.", "Save"),
            {vLabel("TIMEZONE"), vSelect(profile.timezone), vLabel("LANGUAGE"), vSelect(profile.language),
             vLabel("DATE FORMAT"), vSelect(profile.dateFormat)}),
  });
}

}  // namespace skorvel
