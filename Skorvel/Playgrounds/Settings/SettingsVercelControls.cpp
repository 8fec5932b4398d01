// The mock's control faces. None takes input: they draw the state they are given.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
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

// The 1-point line between a field's cells.
ui::View cellDivider() { return ui::Fill(V::v_hairline).frame(1, std::nullopt); }

// Shared by `vButton` and `vDangerButton`, which differ only in the colours they pass. The result
// is a plain view with no action attached. The single line and fixed size keep the label whole, so
// a tight row has to take the space from its other items.
ui::View buttonFace(std::string label, ui::Color text, ui::Color fill, ui::Color border) {
  auto shape = ui::RoundedRectangle(5);
  return ui::Text(std::move(label))
      .font(Font::system(12, FontWeight::semibold))
      .foreground(text)
      .lineLimit(1)
      .fixedSize()
      .padding(12, 6)
      .background(shape.fill(fill))
      .overlay(shape.strokeBorder(border, 1));
}

}  // namespace

// The text is drawn as given, so callers supply the capitals themselves.
ui::View V::vLabel(std::string text) {
  return ui::Text(std::move(text))
      .font(Font::system(11, FontWeight::medium, FontDesign::monospaced))
      .tracking(0.4)
      .foreground(v_textGhost);
}

// Gives three looks: black on a light fill for primary, red with a red outline for danger, and
// light text with a hairline outline for neither. `vButton("Disconnect", false, true)` gives the
// second.
ui::View V::vButton(std::string label, bool primary, bool danger) {
  // Primary wins over danger.
  const ui::Color text = primary ? ui::Color::black() : danger ? v_red : v_text;
  const ui::Color fill = primary ? v_text : ui::Color::clear();
  // Fill and outline exclude each other: the primary face has a fill and a clear border, the other
  // two a clear fill and a visible border.
  const ui::Color border = primary ? ui::Color::clear() : danger ? v_red.opacity(0.55) : v_hairlineHi;
  return buttonFace(std::move(label), text, fill, border);
}

// Unfilled, this matches the danger look of `vButton`; filled, it turns to white on solid red with
// no outline.
ui::View V::vDangerButton(std::string label, bool filled) {
  return buttonFace(std::move(label), filled ? ui::Color::white() : v_red, filled ? v_red : ui::Color::clear(),
                    filled ? ui::Color::clear() : v_red.opacity(0.55));
}

// Builds the field from up to three cells: prefix, value, suffix. An absent prefix or suffix adds
// neither a cell nor a divider, so `vInput("x")` is a single value cell.
ui::View V::vInput(std::string value, std::optional<std::string> prefix, std::optional<std::string> suffix) {
  ui::Views cells;
  // The divider belongs to the prefix cell and sits on its trailing edge, so it disappears
  // together with the prefix.
  if (prefix)
    cells.push_back(ui::Text(*prefix)
                        .font(Font::system(13, FontWeight::regular, FontDesign::monospaced))
                        .foreground(v_textFaint)
                        .lineLimit(1)
                        .fixedSize()
                        .padding(10, 9)
                        .background(ui::Fill(v_surface))
                        .overlay(cellDivider(), ui::Alignment::trailing()));
  // The value cell takes all the spare width, which pushes a suffix to the far edge. It has no
  // fixed size, so a long value is cut short while the prefix and suffix stay whole.
  cells.push_back(ui::Text(std::move(value))
                      .font(Font::system(13, FontWeight::regular, FontDesign::monospaced))
                      .foreground(v_text)
                      .lineLimit(1)
                      .padding(10, 9)
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));
  // The suffix is set at 11 points against 13 for the value, so its natural height is smaller. The
  // unlimited height stretches its background and divider over the full height of the row.
  if (suffix)
    cells.push_back(ui::Text(*suffix)
                        .font(Font::system(11, FontWeight::medium, FontDesign::monospaced))
                        .foreground(v_green)
                        .lineLimit(1)
                        .fixedSize()
                        .padding(10, 9)
                        .frame(ui::FrameBounds{.maxHeight = ui::infinity})
                        .background(ui::Fill(v_surface))
                        .overlay(cellDivider(), ui::Alignment::leading()));
  auto shape = ui::RoundedRectangle(5);
  // Zero spacing makes the cells touch, leaving the dividers as the only separation. The vertical
  // fixed size holds the row to its natural height, although the suffix cell and the dividers
  // would grow to fill more. Clipping comes before the border, so the cells' square corners are
  // cut off and the outline is drawn whole on top.
  return ui::HStack(VAlign::center, 0, std::move(cells))
      .fixedSize(false, true)
      .background(ui::Fill(ui::Color::black()))
      .clipShape(shape)
      .overlay(shape.strokeBorder(v_hairlineHi, 1));
}

// Shows one value with a chevron pushed to the far edge by the spacer. It holds no list of
// choices, so the caller's text is all there is to show.
ui::View V::vSelect(std::string value) {
  auto shape = ui::RoundedRectangle(5);
  return ui::HStack(VAlign::center, {
                        ui::Text(std::move(value))
                            .font(Font::system(13, FontWeight::regular, FontDesign::monospaced))
                            .foreground(v_text)
                            .lineLimit(1),
                        ui::Spacer(),
                        ui::Image("chevron.up.chevron.down").font(Font::system(10, FontWeight::bold)).foreground(v_textMuted),
                    })
      .padding(10, 9)
      .background(ui::Fill(v_surface))
      .clipShape(shape)
      .overlay(shape.strokeBorder(v_hairlineHi, 1));
}

// The sizes depend on each other: the 14-point knob plus 3 points of padding on both sides makes
// 20, the height of the track. In a track 36 wide the knob thus moves 16 points between off and
// on. Changing one size means changing the others. The radius of 999 is far above half the height
// and just gives fully round ends.
ui::View V::vToggle(bool on) {
  const ui::Alignment side = on ? ui::Alignment::trailing() : ui::Alignment::leading();
  return ui::ZStack(side, {
                              ui::RoundedRectangle(999).fill(on ? v_text : ui::Color::white(1, 0.12)).frame(36, 20),
                              ui::Circle()
                                  .fill(on ? ui::Color::black() : ui::Color::white(1, 0.55))
                                  .frame(14, 14)
                                  .padding(3),
                          })
      .accessibilityValue(on ? "on" : "off");
}

ui::View V::vToggleRow(std::string label, bool on) {
  // Built before `label` is moved into `vLabel`, because the text is needed twice. "DAILY DIGEST"
  // is announced as "DAILY DIGEST switch", and the on or off value comes from `vToggle`.
  std::string name = label + " switch";
  return ui::HStack(VAlign::center, {vLabel(std::move(label)), ui::Spacer(), vToggle(on).accessibilityLabel(std::move(name))});
}

// Shorthand for the usual card: it fixes the link text and a filled, non-danger button, so callers
// supply only the texts. A card without a button has to fill in `CardSpec` directly.
V::CardSpec V::CardSpec::primaryAction(std::string title, std::string blurb, std::string footer, std::string action) {
  return {.title = std::move(title),
          .blurb = std::move(blurb),
          .footer = std::move(footer),
          .docsLink = "Learn more",
          .actionLabel = std::move(action),
          .actionPrimary = true,
          .actionDanger = false};
}

// Stacks header, body and footer with no gaps, so the spacing between the bands comes from their
// own padding. The blurb may wrap over several lines, since its size is fixed only vertically.
ui::View V::vCard(const CardSpec& card, ui::Views body) {
  ui::View header = ui::VStack(HAlign::leading, 8, {
                                   ui::Text(card.title)
                                       .font(Font::system(17, FontWeight::semibold))
                                       .tracking(-0.2)
                                       .foreground(v_text),
                                   ui::Text(card.blurb)
                                       .font(Font::system(13))
                                       .foreground(v_textMuted)
                                       .fixedSize(false, true),
                               })
                        .padding(ui::EdgeInsets{18, 20, 14, 20})
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  ui::View content = ui::VStack(HAlign::leading, 12, std::move(body))
                         .padding(ui::EdgeInsets{0, 20, 18, 20})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  // The footer note is limited to one line and gives way first when space is short, while the link
  // has a fixed size and stays readable. The arrow is added here, so `docsLink` is passed without
  // one.
  ui::Views footerItems{
      ui::Image("info.circle").font(Font::system(11)),
      ui::Text(card.footer).font(Font::system(12)).lineLimit(1),
      ui::Spacer(),
      ui::Text(card.docsLink + " \u2192").font(Font::system(12, FontWeight::medium)).foreground(v_text).lineLimit(1).fixedSize(),
  };
  // Added last so that the button ends up at the trailing edge, after the spacer and the link.
  if (card.actionLabel) footerItems.push_back(vButton(*card.actionLabel, card.actionPrimary, card.actionDanger));
  // The muted colour reaches only the symbol and the note; the link and the button set their own.
  // The hairline on the top edge separates the footer from the body.
  ui::View footer = ui::HStack(VAlign::center, 8, std::move(footerItems))
                        .foreground(v_textMuted)
                        .padding(20, 12)
                        .background(ui::Fill(v_surface))
                        .overlay(ui::Fill(v_hairline).frame(std::nullopt, 1), ui::Alignment::top());
  auto shape = ui::RoundedRectangle(8);
  return ui::VStack(HAlign::leading, 0, {header, content, footer})
      .background(ui::Fill(v_bg))
      .clipShape(shape)
      .overlay(shape.strokeBorder(v_hairlineHi, 1));
}

}  // namespace skorvel
