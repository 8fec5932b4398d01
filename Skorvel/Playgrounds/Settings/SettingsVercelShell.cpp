// The mock's shell: top bar, breadcrumb, the section rail and the detail column. A click on a
// rail row is the only input; every other element is a fixed drawing.
#include <functional>
#include <string>
#include <utility>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"
#include "Skorvel/Pages/Workspace/VercelTriangle.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::Font;
using ui::FontDesign;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;
using V = SettingsVercelVariant;
using Section = V::Section;

namespace {

constexpr double kRailWidth = 232;
// An upper bound that includes the 40 of padding on each side, so page content gets at most 800 -
// 80 = 720.
constexpr double kDetailMaxWidth = 800;

// Only the thickness is fixed; the other dimension is left open, so the line stretches to whatever
// its container offers. The column variant below works the same way with the axes swapped.
ui::View hairlineRow() { return ui::Fill(V::v_hairline).frame(std::nullopt, 1); }
ui::View hairlineColumn() { return ui::Fill(V::v_hairline).frame(1, std::nullopt); }

ui::LinearGradient avatarGradient() {
  return ui::LinearGradient{ui::Gradient::colors({ui::Color::white(0.72), ui::Color::white(0.45)}),
                            ui::UnitPoint::topLeading(), ui::UnitPoint::bottomTrailing()};
}

ui::View slash() { return ui::Text("/").font(Font::system(14)).foreground(V::v_textGhost); }

// An inactive tab still draws the 2-high bar, in clear colour, so that every label sits at the
// same height whether or not it is selected. The fixedSize on the stack keeps the bar as wide as
// its label, since a fill would otherwise take all the width offered. The height of 56 equals that
// of the top bar, and the bottom alignment puts the active bar right on the hairline beneath it.
ui::View vTopTab(std::string label, bool active) {
  return ui::VStack(HAlign::center, 6, {
                        ui::Text(std::move(label))
                            .font(Font::system(13, active ? FontWeight::semibold : FontWeight::regular))
                            .foreground(active ? V::v_text : V::v_textMuted)
                            .lineLimit(1)
                            .fixedSize(),
                        ui::Fill(active ? V::v_text : ui::Color::clear()).frame(std::nullopt, 2),
                    })
      .fixedSize()
      .frame(std::nullopt, 56, ui::Alignment::bottom());
}

// Assembled from named groups and takes no section, so it looks the same on each page. "General"
// stays the active tab whatever the rail has selected.
ui::View topBar() {
  ui::View logo = ui::HStack(VAlign::center, 6, {
                                 VercelTriangle().fill(V::v_text).frame(13, 13),
                                 ui::Text("Vercel").font(Font::system(14, FontWeight::semibold)).foreground(V::v_text),
                             });
  ui::View account = ui::HStack(VAlign::center, 6, {
                                    ui::Circle().fill(avatarGradient()).overlay(ui::Circle().strokeBorder(V::v_hairlineHi, 0.5)).frame(14, 14),
                                    ui::Text("jorvan").font(Font::system(13, FontWeight::medium)).foreground(V::v_text),
                                    ui::Image("chevron.up.chevron.down").font(Font::system(8, FontWeight::bold)).foreground(V::v_textFaint),
                                });
  ui::View page = ui::HStack(VAlign::center, 6, {
                                 ui::Image("person.crop.circle.fill").font(Font::system(11)).foreground(V::v_text),
                                 ui::Text("Account Settings").font(Font::system(13, FontWeight::medium)).foreground(V::v_text),
                             });
  ui::View tabs = ui::HStack(VAlign::bottom, 24, {vTopTab("General", true), vTopTab("Tokens", false),
                                                  vTopTab("Login Connections", false), vTopTab("Billing", false)});
  ui::View avatar = ui::ZStack({
                                   ui::Circle().fill(avatarGradient()),
                                   ui::Text("JV").font(Font::system(10, FontWeight::semibold)).foreground(ui::Color::black().opacity(0.85)),
                                   ui::Circle().strokeBorder(V::v_hairlineHi, 1),
                               })
                        .frame(26, 26);
  ui::View trailing = ui::HStack(VAlign::center, 10, {
                                     ui::Text("Feedback").font(Font::system(12, FontWeight::medium)).foreground(V::v_textMuted),
                                     ui::Image("questionmark.circle").font(Font::system(14)).foreground(V::v_textMuted),
                                     ui::Image("bell").font(Font::system(14)).foreground(V::v_textMuted),
                                     avatar,
                                 });
  // The two spacers share the free width, which centres the tabs between the leading and trailing
  // groups. As those groups differ in width, this need not be the middle of the window.
  return ui::HStack(VAlign::center, 12, {logo, slash(), account, slash(), page, ui::Spacer(), tabs, ui::Spacer(), trailing})
      .padding(ui::Edges::horizontal(), 22)
      .frame(std::nullopt, 56);
}

// A picture of a field: it holds no text state and takes no input. The shortcut text comes from
// the host layer instead of being a literal here. One foreground on the whole row colours the
// glyph, the prompt and the hint, as none of them sets its own.
ui::View searchField() {
  ui::View hint = ui::Text(platform::host::commandKeyHint("K"))
                      .font(Font::system(9, FontWeight::bold, FontDesign::monospaced))
                      .padding(4, 1)
                      .overlay(ui::RoundedRectangle(2).strokeBorder(V::v_hairlineHi, 1));
  return ui::HStack(VAlign::center, 6, {
                        ui::Image("magnifyingglass").font(Font::system(10, FontWeight::medium)),
                        ui::Text("Find a setting").font(Font::system(11, FontWeight::regular, FontDesign::monospaced)).lineLimit(1),
                        ui::Spacer(),
                        hint,
                    })
      .foreground(V::v_textMuted)
      .padding(10, 5)
      .frame(240, std::nullopt)
      .overlay(ui::RoundedRectangle(4).strokeBorder(V::v_hairlineHi, 1));
}

// Only the last crumb depends on the section, and it uses the same title as the rail row and the
// page header, so the three cannot drift apart.
ui::View breadcrumb(Section section) {
  return ui::HStack(VAlign::center, 8, {
                        ui::Text("Account Settings").font(Font::system(13, FontWeight::semibold)).foreground(V::v_text),
                        ui::Image("chevron.right").font(Font::system(9, FontWeight::semibold)).foreground(V::v_textGhost),
                        ui::Text(std::string(V::title(section))).font(Font::system(13)).foreground(V::v_textMuted),
                        ui::Spacer(),
                        searchField(),
                    })
      .padding(ui::Edges::horizontal(), 22)
      .frame(std::nullopt, 44);
}

// The side inset of 22 is the one railRow and crossLinkRow use, which lines the caption up with
// the rows under it.
ui::View caption(std::string text) {
  return ui::Text(std::move(text))
      .font(Font::system(9, FontWeight::bold, FontDesign::monospaced))
      .tracking(1.4)
      .foreground(V::v_textGhost)
      .padding(ui::EdgeInsets{0, 22, 6, 22});
}

// Draws one row and wires its click. The row keeps no selection of its own: selected is worked out
// by the caller on each draw, and a click only reports the section through select.
ui::View railRow(Section section, bool selected, const std::function<void(Section)>& select) {
  const bool danger = section == Section::dangerZone;
  // Danger is tested first, so the Danger Zone row stays red even when selected and shows its
  // selection by weight, background, marker and chevron. For the others, selection also changes
  // the text from muted to full colour.
  ui::Views items{ui::Text(std::string(V::title(section)))
                      .font(Font::system(13, selected ? FontWeight::semibold : FontWeight::regular))
                      .foreground(danger ? V::v_red : selected ? V::v_text : V::v_textMuted)
                      .lineLimit(1)};
  // The order of the appends sets the layout: the dot goes before the spacer and stays next to the
  // title, while the chevron goes after it and ends at the trailing edge.
  if (V::isRailPending(section)) items.push_back(ui::Circle().fill(V::v_amber).frame(5, 5));
  items.push_back(ui::Spacer());
  if (selected) items.push_back(ui::Image("chevron.right").font(Font::system(9, FontWeight::bold)).foreground(V::v_text));
  // The padding and the full-width frame come before the background, so the highlight covers the
  // whole row. The rectangular content shape makes the empty part between title and edge clickable
  // too, which matters for unselected rows, whose background is clear.
  ui::View label = ui::HStack(VAlign::center, 8, std::move(items))
                       .padding(22, 6)
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                       .background(ui::Fill(selected ? ui::Color::white(1, 0.04) : ui::Color::clear()))
                       .overlay(ui::Fill(selected ? V::v_text : ui::Color::clear()).frame(2, std::nullopt), ui::Alignment::leading())
                       .contentShape(ui::Rectangle());
  // The lambda copies select and does not keep the reference, because the button can be clicked
  // long after body has returned and its local function is gone. The raw value serves as the id,
  // as it is distinct for each section and does not change with the displayed title.
  return ui::Button(std::move(label), [select, section] { select(section); })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel(std::string(V::title(section)))
      .id(V::rawValue(section));
}

// Separate from the static railGroup of SettingsVercelVariant, which maps a section to its
// caption; this one draws a caption with its rows. Inside a member of that struct the bare name
// would find the static one. The section list is read only during the call, so a braced list is
// fine as the argument.
ui::View railGroup(std::string title, std::initializer_list<Section> sections, Section selected,
                   const std::function<void(Section)>& select) {
  ui::Views rows{caption(std::move(title))};
  for (Section section : sections) rows.push_back(railRow(section, section == selected, select));
  return ui::VStack(HAlign::leading, 1, std::move(rows));
}

// Unlike railRow this is no button, so the arrow leads nowhere. The icon's fixed width of 14 keeps
// the titles in one column, and the title's layout priority gives it width ahead of the spacer,
// which may shrink to 0.
ui::View crossLinkRow(std::string title, std::string icon) {
  return ui::HStack(VAlign::center, 10, {
                        ui::Image(std::move(icon)).font(Font::system(11, FontWeight::medium)).foreground(V::v_textGhost).frame(14, std::nullopt),
                        ui::Text(std::move(title)).font(Font::system(13)).foreground(V::v_textMuted).lineLimit(1).layoutPriority(1),
                        ui::Spacer(0),
                        ui::Image("arrow.up.right").font(Font::system(9, FontWeight::bold)).foreground(V::v_textGhost),
                    })
      .padding(22, 5);
}

ui::View crossLinkSection() {
  return ui::VStack(HAlign::leading, 1, {
                        caption("MORE IN VORQ"),
                        crossLinkRow("Workspace settings", "rectangle.stack"),
                        crossLinkRow("API keys & CLI", "key"),
                        crossLinkRow("Evaluations", "checkmark.seal"),
                        crossLinkRow("Telemetry & sampling", "waveform"),
                        crossLinkRow("Plans & billing", "creditcard"),
                    });
}

// The groups and their order are written out here, not derived from allSections. A new section
// needs a place in this list as well, or it could be drawn as a page but never picked in the rail.
// The 4-high spacer counts as an item of its own, so the gap before the cross links is 22 + 4 + 22
// = 48, against 22 between groups.
ui::View rail(Section selected, const std::function<void(Section)>& select) {
  return ui::VStack(HAlign::leading, 22, {
                        railGroup("ACCOUNT", {Section::profile, Section::preferences, Section::notifications}, selected, select),
                        railGroup("SECURITY", {Section::security, Section::connectedAccounts}, selected, select),
                        railGroup("ADVANCED", {Section::privacy, Section::dangerZone}, selected, select),
                        ui::Spacer().frame(std::nullopt, 4),
                        crossLinkSection(),
                    })
      .padding(ui::Edges::vertical(), 22)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

// The badge follows isRailPending, the same test that gives the rail row its dot, so the two
// always appear together. Being added after the spacer, it sits at the trailing edge.
ui::View pageHeader(Section section) {
  ui::Views titleRow{ui::Text(std::string(V::title(section)))
                         .font(Font::system(32, FontWeight::semibold))
                         .tracking(-0.7)
                         .foreground(V::v_text)
                         .lineLimit(1),
                     ui::Spacer()};
  if (V::isRailPending(section))
    titleRow.push_back(ui::HStack(VAlign::center, 5, {
                                      ui::Circle().fill(V::v_amber).frame(6, 6),
                                      ui::Text("UNSAVED CHANGES")
                                          .font(Font::system(9, FontWeight::bold, FontDesign::monospaced))
                                          .tracking(0.8)
                                          .foreground(V::v_amber),
                                  }));
  // Aligning on the first text baseline lets the small badge stand on the line of the 32-point
  // title. The blurb may be squeezed in width but not in height, so a long one wraps instead of
  // being cut off.
  return ui::VStack(HAlign::leading, 8, {
                        ui::HStack(VAlign::firstTextBaseline, 12, std::move(titleRow)),
                        ui::Text(std::string(V::pageBlurb(section))).font(Font::system(14)).foreground(V::v_textMuted).fixedSize(false, true),
                    });
}

// The inner frame caps the page at kDetailMaxWidth; the outer one takes the full width of the
// scroll view, so the capped page is placed within it when the window is wide. The 100-high spacer
// at the end lets the last card scroll clear of the save bar, which is drawn over this column.
ui::View detail(Section section) {
  return ui::VStack(HAlign::leading, 24, {pageHeader(section), V::detailBody(section), ui::Spacer().frame(std::nullopt, 100)})
      .padding(40)
      .frame(ui::FrameBounds{.maxWidth = kDetailMaxWidth, .alignment = ui::Alignment::leading()})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity});
}

// Adds the full-width strip, background and top hairline around the row from saveBarContent. It
// does not test the count; body calls it only for 1 or more.
ui::View saveBar(std::int64_t pendingChanges) {
  return V::saveBarContent(pendingChanges)
      .padding(24, 14)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity})
      .background(V::saveBarBackground())
      .overlay(ui::Fill(V::v_hairlineHi).frame(std::nullopt, 1), ui::Alignment::top());
}

}  // namespace

// Maps a section to its page. The page functions are static and take no state, so a page looks the
// same each time it is selected and nothing carries over from an earlier visit.
ui::View V::detailBody(Section section) {
  switch (section) {
    case Section::profile: return profileBody();
    case Section::preferences: return preferencesBody();
    case Section::notifications: return notificationsBody();
    case Section::security: return securityBody();
    case Section::connectedAccounts: return connectedAccountsBody();
    case Section::privacy: return privacyBody();
    case Section::dangerZone: return dangerBody();
  }
  // Only a value outside the enumerators gets here; it shows the profile page, in line with the
  // "Profile" that title returns for such a value.
  return profileBody();
}

// Draws everything from the current state: the section picks the rail highlight, the breadcrumb
// and the page, and the pending count decides on the save bar.
ui::View V::body(State& s, ui::Context& ctx) const {
  auto handle = ctx.state(s);
  // The handle is captured by value and the state reference is not captured at all, since the
  // function is copied into the rail buttons and runs after this call has ended. An update writes
  // the section alone, so changing pages leaves pendingChanges as it was.
  const std::function<void(Section)> select = [handle](Section section) {
    handle.update([section](State& v) { v.section = section; });
  };
  // The rail and the page sit in scroll views of their own, so scrolling a long page leaves the
  // rail in place. The rail's width is fixed and the page takes the rest.
  ui::View mainRow = ui::HStack(VAlign::top, 0, {
                                    ui::ScrollView(rail(s.section, select), ui::ScrollAxes::vertical, false).frame(kRailWidth, std::nullopt),
                                    hairlineColumn(),
                                    ui::ScrollView(detail(s.section), ui::ScrollAxes::vertical, false)
                                        .frame(ui::FrameBounds{.maxWidth = ui::infinity}),
                                });
  // With a spacing of 0 the fixed rows add up to 56 + 1 + 44 + 1 = 102 above the main row, which
  // gets the remaining height.
  ui::View column = ui::VStack(HAlign::center, 0, {topBar(), hairlineRow(), breadcrumb(s.section), hairlineRow(), mainRow});
  // The spacer comes first and pushes the bar to the bottom edge. With a count of 0 or less the
  // layer holds nothing but the spacer, so no bar is drawn.
  ui::Views saveLayer{ui::Spacer()};
  if (s.pendingChanges >= 1) saveLayer.push_back(saveBar(s.pendingChanges));
  // Back to front: background, page, save layer. The bar therefore covers the foot of both rail
  // and page without taking any height from them. The dark scheme is set on the whole stack so
  // that it reaches each view inside, whatever the surrounding window uses.
  return ui::ZStack({
                        ui::Fill(v_bg),
                        column,
                        ui::VStack(HAlign::center, 0, std::move(saveLayer)),
                    })
      .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; });
}

}  // namespace skorvel
