// The mock's danger zone (four red-framed cards of irreversible or disruptive account actions)
// and the row of the save bar. Every button is a drawing.
#include <cstdio>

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

// Only a count of exactly 1 drops the plural S, so 0 reads "0 UNSAVED CHANGES".
std::string saveBarCountText(std::int64_t pendingChanges) {
  // Large enough for any 64-bit count: the longest, the lowest negative value, takes 20 characters
  // plus the terminator.
  char count[32];
  // `std::int64_t` is `long` on some platforms and `long long` on others; the cast makes the
  // argument match `%lld` on all of them.
  std::snprintf(count, sizeof count, "%lld", static_cast<long long>(pendingChanges));
  return std::string(count) + " UNSAVED CHANGE" + (pendingChanges == 1 ? "" : "S");
}

// Header and body are laid out with the same sizes and padding as in `vCard`, so a change to one
// needs the same change in the other to keep the cards alike. The footer differs: a warning
// symbol, red text, no link and a button that is present on every card.
ui::View vDangerCard(const DangerCardSpec& card, ui::Views body) {
  ui::View header = ui::VStack(HAlign::leading, 8,
                               {ui::Text(card.title).font(Font::system(17, FontWeight::semibold)).tracking(-0.2).foreground(V::v_text),
                                ui::Text(card.blurb).font(Font::system(13)).foreground(V::v_textMuted).fixedSize(false, true)})
                        .padding(ui::EdgeInsets{18, 20, 14, 20})
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  ui::View content = ui::VStack(HAlign::leading, 12, std::move(body))
                         .padding(ui::EdgeInsets{0, 20, 18, 20})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  // The note is held to one line beside the button, whose label keeps its full width. A long
  // warning is therefore the part that gets cut, so its key words should come first.
  ui::View footer = ui::HStack(VAlign::center, 8,
                               {ui::Image("exclamationmark.triangle.fill").font(Font::system(11)).foreground(V::v_red),
                                ui::Text(card.footer).font(Font::system(12)).foreground(V::v_red).lineLimit(1), ui::Spacer(),
                                V::vDangerButton(card.action, card.filledAction)})
                        .padding(20, 12)
                        .background(ui::Fill(V::v_red.opacity(0.05)))
                        .overlay(ui::Fill(V::v_red.opacity(0.25)).frame(std::nullopt, 1), ui::Alignment::top());
  // One shape serves for both clipping and border. Three strengths of red frame the card: 5
  // percent behind the footer, 25 percent for its top line and 45 percent for the outline.
  auto shape = ui::RoundedRectangle(8);
  return ui::VStack(HAlign::leading, 0, {header, content, footer})
      .background(ui::Fill(V::v_bg))
      .clipShape(shape)
      .overlay(shape.strokeBorder(V::v_red.opacity(0.45), 1));
}

}  // namespace settingsmock

// Puts a caption and a read-only field in every card to show what the action would affect. The
// fields are fixed sample text and are not derived from the user's memberships, channels or
// settings.
ui::View V::dangerBody() {
  using settingsmock::vDangerCard;
  // Only the last card sets `filledAction`; the other three keep the default of false and get an
  // outlined button. That leaves the account deletion as the single solid red button on the page.
  return ui::VStack(
      HAlign::center, 16,
      {vDangerCard({.title = "Leave Workspaces",
                    .blurb = "Remove your seat from every workspace you belong to. The workspaces and their data remain.",
                    .footer = "You will lose access to all traces, evals, and integrations.",
                    .action = "Continue"},
                   {vLabel("CURRENT MEMBERSHIPS"), vInput("Galdro \u00b7 Owner")}),
       vDangerCard({.title = "Pause All Notifications",
                    .blurb = "Mute every email, Slack DM, and in-app notification for 30 days.",
                    .footer = "Existing alerts are not deleted \u2014 just suppressed.",
                    .action = "Pause for 30 days"},
                   {vLabel("CURRENTLY ACTIVE CHANNELS"), vInput("email \u00b7 slack \u00b7 in-app")}),
       vDangerCard({.title = "Reset Preferences",
                    .blurb = "Restore theme, density, accent, keybindings, and motion settings on this Mac to defaults.",
                    .footer = "Other devices keep their preferences.",
                    .action = "Reset on this Mac"},
                   {vLabel("AFFECTS"), vInput("theme \u00b7 density \u00b7 accent \u00b7 keybindings \u00b7 motion")}),
       // Drawn only. Were it ever wired, it should be enabled only once the typed address
       // matches the account's; here nothing is typed and nothing is compared.
       vDangerCard({.title = "Delete Account",
                    .blurb = "Permanently delete your VORQ account and personal data. Workspaces you own must be transferred or "
                             "deleted first.",
                    .footer = "This action cannot be undone. Account deletion processed within 7 days.",
                    .action = "Delete account forever",
                    .filledAction = true},
                   {vLabel("TYPE YOUR EMAIL TO CONFIRM"), vInput(SettingsPreviewData::sampleEmail)})});
}

// Draws just the row, with no background of its own; `saveBarBackground` supplies the backing
// separately. The count is shown as passed, and zero does not hide the row, so whether the bar
// appears is up to the caller.
ui::View V::saveBarContent(std::int64_t pendingChanges) {
  // The spacer keeps the count at the leading edge and both buttons at the trailing edge.
  // "Discard" passes false twice and gets the neutral outline, leaving "Save changes" as the only
  // filled button.
  return ui::HStack(VAlign::center, 14,
                    {ui::HStack(VAlign::center, 6,
                                {ui::Circle().fill(v_amber).frame(6, 6),
                                 ui::Text(settingsmock::saveBarCountText(pendingChanges))
                                     .font(Font::system(10, FontWeight::bold, FontDesign::monospaced))
                                     .tracking(0.8)
                                     .foreground(v_text)}),
                     ui::Spacer(), vButton("Discard", false, false), vButton("Save changes", true, false)});
}

}  // namespace skorvel
