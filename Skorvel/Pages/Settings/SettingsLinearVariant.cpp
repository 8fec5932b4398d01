#include "Skorvel/Pages/Settings/SettingsLinearVariant.h"

#include <functional>
#include <string>

#include "Platform/UI/Controls.h"
#include "Platform/UI/OpenURLAction.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/SignedOutText.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Components/CommandCenterTopToolbar.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;

namespace {

constexpr double kColumnWidth = 208;
constexpr double kContentMaxWidth = 640;
constexpr double kLabelWidth = 150;

ui::View plain(ui::View v) { return v.buttonStyle(ui::PlainButtonStyle{}); }

ui::View pageHeader(const SettingsLinearState& state) {
  return ui::View(shell::CommandCenterTopToolbar{"gearshape", "Settings", state.account.workspaceName,
                                                 LinearPalette::textMuted, {}, std::nullopt});
}

ui::View categoryRow(SettingsCategory category, bool selected, std::function<void()> select) {
  ui::View label = ui::HStack(VAlign::center, 10,
                              {ui::Image(std::string(systemImage(category)))
                                   .font(LinearType::metaEm)
                                   .foreground(selected ? LinearPalette::accentHi : LinearPalette::textFaint)
                                   .frame(16, std::nullopt),
                               ui::Text(std::string(title(category)))
                                   .font(LinearType::bodyEm)
                                   .foreground(selected ? LinearPalette::text : LinearPalette::textMuted)
                                   .lineLimit(1)
                                   .layoutPriority(1),
                               ui::Spacer()})
                       .padding(10, 7)
                       .background(ui::RoundedRectangle(6).fill(selected ? LinearPalette::hairlineMd : ui::Color::clear()))
                       .contentShape(ui::RoundedRectangle(6));
  return plain(ui::Button(label, std::move(select))).accessibilityLabel(std::string(title(category)));
}

// One label and value line of a card; the value may be selected and copied.
ui::View keyValueRow(const std::string& label, const std::string& value, bool monospaced = false) {
  return ui::HStack(VAlign::firstTextBaseline, 12,
                    {ui::Text(label).font(LinearType::meta).foreground(LinearPalette::textFaint).frame(kLabelWidth, std::nullopt, ui::Alignment::leading()),
                     ui::Text(value)
                         .font(monospaced ? LinearType::mono : LinearType::body)
                         .foreground(LinearPalette::text)
                         .lineLimit(1)
                         .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                         .textSelection(true),
                     ui::Spacer(0)})
      .padding(0, 9)
      .overlay(ui::Rectangle().fill(LinearPalette::hairline).frame(std::nullopt, 1), ui::Alignment::bottom());
}

ui::View card(const std::string& heading, const std::string& caption, ui::Views rows) {
  ui::Views content{ui::VStack(HAlign::leading, 3,
                               {ui::Text(heading).font(LinearType::title).foreground(LinearPalette::text),
                                ui::Text(caption).font(LinearType::meta).foreground(LinearPalette::textMuted).fixedSize(false, true)})
                        .padding(ui::Edge::bottom, 6)};
  for (auto& row : rows) content.push_back(std::move(row));
  return ui::View(LinearInspectorCard{20, ui::VStack(HAlign::leading, 0, std::move(content))});
}

ui::View actionButton(const std::string& titleText, bool enabled, std::function<void()> action) {
  return ui::Button(titleText, std::move(action)).buttonStyle(LinearGhostButtonStyle{}).disabled(!enabled);
}

ui::View avatar(const std::string& initial) {
  return ui::Text(initial)
      .font(LinearType::titleLg)
      .foreground(LinearPalette::text)
      .frame(44, 44)
      .background(ui::Circle().fill(LinearPalette::accent.opacity(0.28)))
      .overlay(ui::Circle().strokeBorder(LinearPalette::accent.opacity(0.55), 1))
      .accessibilityHidden();
}

std::string signInStatusText(const SettingsLinearState& state) {
  if (state.account.isSignedIn) return "Signed in";
  return state.isSignInConfigured ? "Signed out" : signInNotSetUpText;
}

ui::View profileCategory(const SettingsLinearState& state, std::function<bool(const std::string&)> open,
                         AppAuthController* auth) {
  const auto& a = state.account;
  ui::View identity = ui::HStack(VAlign::center, 14,
                                 {avatar(state.workspaceInitial),
                                  ui::VStack(HAlign::leading, 2,
                                             {ui::Text(a.email).font(LinearType::label).foreground(LinearPalette::text).lineLimit(1),
                                              ui::Text(signInStatusText(state))
                                                  .font(LinearType::meta)
                                                  .foreground(a.isSignedIn ? LinearPalette::success : LinearPalette::textFaint)}),
                                  ui::Spacer()})
                          .padding(ui::Edge::bottom, 8);
  ui::Views rows{identity,
                 keyValueRow("Email", a.email),
                 keyValueRow("User ID", a.userID.value_or("\u2014"), true),
                 keyValueRow("Workspace", a.workspaceName),
                 keyValueRow("Slug", a.workspaceSlug.value_or("\u2014"), true),
                 keyValueRow("Plan", a.planName.value_or("\u2014"))};
  // Without an account there is nothing to manage or sign out of.
  if (a.isSignedIn) {
    const std::string manage = state.manageAccountURL;
    rows.push_back(ui::HStack(VAlign::center, 8,
                              {actionButton("Manage account", state.allowActions && !manage.empty(), [open, manage] { open(manage); }),
                               actionButton("Sign out", state.allowActions && auth != nullptr, [auth] {
                                 if (auth) auth->signOut();
                               }),
                               ui::Spacer()})
                       .padding(ui::Edge::top, 14));
  }
  return card("Profile", "The account this window is signed in with and its workspace.", std::move(rows));
}

ui::View preferencesCategory(const SettingsLinearState& state) {
  ui::Views rows;
  for (const auto& row : state.preferences) rows.push_back(keyValueRow(row.label, row.value, row.label == "Trace directory"));
  ui::View preferences =
      card("Preferences", "Read from this computer's settings; the menus and the sidebar change them.", std::move(rows));
  ui::View updates = card("Updates", "Software updates of this build.",
                          {keyValueRow("Status", state.updateStatus),
                           keyValueRow("Last checked", state.lastChecked.value_or("Never"))});
  return ui::VStack(HAlign::leading, 16, {preferences, updates});
}

ui::View privacyCategory(const SettingsLinearState& state, std::function<bool(const std::string&)> open) {
  ui::Views rows;
  for (const auto& link : state.legalLinks) {
    const bool available = link.url.has_value();
    const std::string url = link.url.value_or("");
    rows.push_back(ui::HStack(VAlign::center, 12,
                              {ui::Text(link.title).font(LinearType::body).foreground(LinearPalette::text),
                               ui::Spacer(),
                               ui::If(available, ui::EmptyView(),
                                      ui::Text("Not configured").font(LinearType::meta).foreground(LinearPalette::textFaint)),
                               actionButton("Open", state.allowActions && available, [open, url] { open(url); })
                                   .accessibilityLabel("Open " + link.title)})
                       .padding(0, 8)
                       .overlay(ui::Rectangle().fill(LinearPalette::hairline).frame(std::nullopt, 1), ui::Alignment::bottom()));
  }
  return card("Privacy", "Legal documents of this build.", std::move(rows));
}

}  // namespace

ui::View SettingsLinearVariant::body(State& s, ui::Context& ctx) const {
  AppAuthController* auth = mode.previewState ? nullptr : ctx.environmentIfPresent<AppAuthController>();
  const UpdateCheckModel* updates = mode.previewState ? nullptr : ctx.environmentIfPresent<UpdateCheckModel>();
  const SettingsLinearState state = mode.previewState ? *mode.previewState : productionSettingsState(auth, updates);
  auto open = openURLHandler(ctx);
  auto handle = ctx.state(s);

  ui::Views categories{ui::View(LinearEyebrow{"Settings"}).padding(ui::EdgeInsets{4, 10, 8, 10})};
  for (SettingsCategory category : allSettingsCategories)
    categories.push_back(categoryRow(category, s.category == category,
                                     [handle, category] { handle.update([category](State& v) { v.category = category; }); }));
  categories.push_back(ui::Spacer());
  ui::View column = ui::VStack(HAlign::leading, 2, std::move(categories))
                        .padding(12, 16)
                        .frame(kColumnWidth, std::nullopt)
                        .frame(ui::FrameBounds{.maxHeight = ui::infinity, .alignment = ui::Alignment::top()})
                        .overlay(ui::Rectangle().fill(LinearPalette::hairline).frame(1, std::nullopt), ui::Alignment::trailing());

  ui::View selected = ui::Switch(size_t(s.category), {profileCategory(state, open, auth), preferencesCategory(state),
                                                      privacyCategory(state, open)});
  ui::View content = ui::ScrollView(selected.frame(ui::FrameBounds{.maxWidth = kContentMaxWidth})
                                        .padding(28, 24)
                                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()}));
  ui::View page = ui::VStack(0, {pageHeader(state), ui::HStack(VAlign::top, 0, {column, content})});
  return ui::View(LinearRouteCanvas{LinearPalette::canvas, false, 0.012, page});
}

}  // namespace skorvel
