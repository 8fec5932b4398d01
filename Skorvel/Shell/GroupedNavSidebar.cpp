#include "Skorvel/Shell/GroupedNavSidebar.h"

#include <fmt/format.h>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Shell/PageLabels.h"
#include "Skorvel/Shell/ShellActions.h"
#include "Skorvel/Shell/ShellSettings.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel::shell {

namespace ui = platform::ui;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;

namespace {

constexpr AppPage footerPages[] = {AppPage::settings};

struct SidebarContext {
  AppState* app;
  const AppAuthController* auth;
  const ZolvaResolvedPalette* palette;
  bool reduceMotion;
};

ui::View plainButton(ui::View v) { return v.buttonStyle(ui::PlainButtonStyle{}); }

ui::View sidebarRow(const SidebarContext& c, AppPage page) {
  const bool selected = c.app->activePage == page;
  const ui::Color fg = selected ? Zolva::Color::text : c.palette->textMuted;
  ui::View label = ui::HStack(VAlign::center, 10,
                              {ui::Image(std::string(iconName(page)))
                                   .font(ui::Font::system(13, FontWeight::medium))
                                   .frame(17, std::nullopt),
                               ui::Text(std::string(shell::label(page)))
                                   .font(Zolva::Font::body.withWeight(selected ? FontWeight::medium : FontWeight::regular))
                                   .lineLimit(1),
                               ui::Spacer(0)})
                       .foreground(fg)
                       .padding(ui::EdgeInsets{0, 11, 0, 11})
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 34, .maxHeight = 34,
                                              .alignment = ui::Alignment::leading()})
                       .background(ui::RoundedRectangle(6).fill(selected ? Zolva::Linear::Color::controlActive
                                                                         : ui::Color::clear()))
                       .overlay(ui::RoundedRectangle(6).strokeBorder(
                           selected ? Zolva::Linear::Color::hairline : ui::Color::clear(), 1))
                       .contentShape(ui::Rectangle());
  AppState* app = c.app;
  const bool reduceMotion = c.reduceMotion;
  return plainButton(ui::Button(label, [app, page, reduceMotion] {
           setActivePage(*app, page, Zolva::Motion::micro(), reduceMotion);
         }))
      .accessibilityLabel(std::string(shell::label(page)));
}

ui::View sidebarIconButton(const SidebarContext& c, std::string symbol, std::string label, std::function<void()> action) {
  return plainButton(ui::Button(ui::Image(std::move(symbol))
                              .font(ui::Font::system(13, FontWeight::semibold))
                              .foreground(c.palette->textMuted)
                              .frame(28, 28)
                              .background(Zolva::Color::surface1)
                              .clipShape(ui::RoundedRectangle(8))
                              .overlay(ui::RoundedRectangle(8).strokeBorder(Zolva::Color::borderSubtle, 1)),
                          std::move(action)))
      .help(label)
      .accessibilityLabel(label);
}

ui::View workspaceAvatar() {
  return ui::ZStack({ui::Circle().fill(Zolva::Color::domainPipeline.opacity(0.22)),
                     ui::Circle().strokeBorder(Zolva::Color::domainPipeline.opacity(0.35), 1),
                     ui::Text("ZV")
                         .font(ui::Font::system(11, FontWeight::bold, ui::FontDesign::rounded))
                         .foreground(Zolva::Color::domainPipeline)})
      .frame(28, 28)
      .accessibilityHidden();
}

ui::View workspaceHeader(const SidebarContext& c, bool running) {
  AppState* app = c.app;
  const size_t count = app->traces().size();
  ui::View row1 = ui::HStack(
      VAlign::center, 10,
      {workspaceAvatar(),
       plainButton(ui::Button(ui::Text(GroupedNavSidebar::workspaceTitle(c.auth))
                            .font(ui::Font::system(14, FontWeight::semibold))
                            .foreground(Zolva::Color::text)
                            .lineLimit(1)
                            .minimumScaleFactor(0.75)  // a workspace's name reads whole before it is cut
                            .layoutPriority(1),
                        [app] { app->activePage = AppPage::workspace; }))
           .layoutPriority(1)
           .accessibilityLabel("Open workspace")
           .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
       sidebarIconButton(c, "magnifyingglass", "Search", [app] { app->activePage = AppPage::traceTree; }),
       sidebarIconButton(c, "square.and.pencil", "New trace import", [app] { app->chooseTracesFolder(); })});
  ui::View row2 = ui::HStack(VAlign::center, 8,
                             {ui::Image("clock").font(ui::Font::system(12, FontWeight::medium)),
                              ui::Text(running ? "Receiver active" : "Receiver idle").font(Zolva::Font::caption).lineLimit(1).layoutPriority(1),
                              ui::Spacer(0),
                              ui::Text(fmt::format("{} traces", count))
                                  .font(Zolva::Font::dataXs)
                                  .foreground(c.palette->textFaint)
                                  .lineLimit(1)})
                      .foreground(c.palette->textMuted);
  return ui::VStack(HAlign::leading, 14, {row1, row2}).padding(ui::EdgeInsets{16, 14, 14, 14});
}

ui::View sidebarSection(const SidebarContext& c, SidebarSection section) {
  ui::Views rows;
  for (AppPage p : pages(section)) rows.push_back(sidebarRow(c, p));
  return ui::VStack(HAlign::leading, 8,
                    {ui::Text(std::string(title(section)))
                         .font(ui::Font::system(13, FontWeight::semibold))
                         .foreground(c.palette->textFaint)
                         .padding(ui::EdgeInsets{0, 10, 0, 10}),
                     ui::VStack(HAlign::leading, 4, std::move(rows))});
}

// The card's picture of the ingest lines is decoration: a window too short for it drops it first.
ui::View receiverCard(const SidebarContext& c, bool running, const std::string& address, bool pictured) {
  const bool demo = c.app->isDemoMode();
  ui::Views bars;
  for (int i = 0; i < 4; ++i)
    bars.push_back(ui::Capsule()
                       .fill(i == 1 ? Zolva::Color::domainPipeline.opacity(0.65) : Zolva::Color::borderSubtle.opacity(0.8))
                       .frame(136.0 - 18.0 * i, 2)
                       .offset(12.0 * i, 0));
  ui::View decoration =
      ui::RoundedRectangle(8)
          .fill(Zolva::Color::surface1)
          .overlay(ui::RoundedRectangle(8).strokeBorder(Zolva::Color::borderSubtle, 1))
          .overlay(ui::VStack(HAlign::leading, 7, std::move(bars)).padding(12), ui::Alignment::bottomLeading())
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 66, .maxHeight = 66});
  std::string subtitle = demo ? "Demo Workspace mode" : (running ? "OTLP " + address : "Start the receiver from Traces");
  ui::Views parts;
  if (pictured) parts.push_back(decoration);
  parts.push_back(ui::VStack(HAlign::leading, 3,
                             {ui::Text(running ? "Live ingest" : "Local workspace")
                                  .font(ui::Font::system(13, FontWeight::semibold))
                                  .foreground(Zolva::Color::text),
                              ui::Text(subtitle)
                                  .font(Zolva::Font::caption)
                                  .foreground(c.palette->textMuted)
                                  .lineLimit(2, true)
                                  .fixedSize(false, true)}));
  return ui::VStack(HAlign::leading, 10, std::move(parts))
      .padding(12)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(Zolva::Color::bg)
      .clipShape(ui::RoundedRectangle(10))
      .overlay(ui::RoundedRectangle(10).strokeBorder(Zolva::Color::borderSubtle, 1))
      .accessibilityLabel(demo ? "Demo Workspace mode" : "Receiver status");
}

ui::View connectionStatus(const SidebarContext& c, bool running, const ShellSettings& settings) {
  const std::string host = settings.receiverHost();
  const unsigned port = settings.clampedReceiverPort();
  ui::Views lines{ui::Text(running ? "Connected" : "Disconnected").font(Zolva::Font::caption).foreground(c.palette->textMuted)};
  if (running)
    lines.push_back(ui::Text(fmt::format("OTLP {}:{}", host, port)).font(Zolva::Font::dataXs).foreground(c.palette->textFaint));
  return ui::HStack(VAlign::center, 6, {ui::VStack(HAlign::leading, 0, std::move(lines))})
      .padding(ui::EdgeInsets{4, 0, 4, 0})
      .accessibilityCombine()
      .accessibilityLabel(running ? fmt::format("OTLP receiver connected on {} port {}", host, port)
                                  : std::string("OTLP receiver disconnected"));
}

}  // namespace

std::string GroupedNavSidebar::workspaceTitle(const AppAuthController* auth) {
  const WorkspaceSummary* workspace = auth ? auth->selectedWorkspace() : nullptr;
  return workspace && !workspace->name.empty() ? workspace->name : std::string("Local workspace");
}

ui::View GroupedNavSidebar::body(ui::Context& ctx) const {
  SidebarContext c{&ctx.environment<AppState>(), ctx.environmentIfPresent<AppAuthController>(),
                   &ctx.environment<ZolvaThemeManager>().palette(), ctx.env().reduceMotion};
  static const ShellSettings fallback;
  const ShellSettings* found = ctx.environmentIfPresent<ShellSettings>();
  const ShellSettings& settings = found ? *found : fallback;
  const auto& receiver = c.app->otlpReceiver();
  const bool running = receiver && receiver->isRunning();
  const std::string address = fmt::format("{}:{}", settings.receiverHost(), unsigned(settings.clampedReceiverPort()));

  auto sections = [&](double bottom) {
    ui::Views out;
    for (SidebarSection s : SidebarSections::allCases()) out.push_back(sidebarSection(c, s));
    return ui::VStack(HAlign::leading, 18, std::move(out)).padding(ui::EdgeInsets{0, 14, bottom, 14});
  };
  auto footer = [&](bool pictured) {
    ui::Views out{receiverCard(c, running, address, pictured).padding(ui::EdgeInsets{0, 14, 0, 14})};
    for (AppPage p : footerPages) out.push_back(sidebarRow(c, p).padding(ui::EdgeInsets{0, 14, 0, 14}));
    return ui::VStack(HAlign::leading, 10, std::move(out))
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
        .overlay(Zolva::Color::borderSubtle.isClear() ? ui::EmptyView() : ui::Rectangle().fill(Zolva::Color::borderSubtle).frame(std::nullopt, 1),
                 ui::Alignment::top());
  };
  // The receiver card and the footer rows stay at the bottom while every page entry shows above
  // them, the card without its picture if need be; in a window too short for that they follow
  // the entries in one scrolling column, so that no entry is out of sight behind them. The
  // connection status stays at the bottom edge whatever the height (a banner over the shell
  // takes its share from above it).
  auto pinned = [&](bool pictured) {
    return ui::VStack(HAlign::leading, 0, {ui::ScrollView(sections(8), ui::ScrollAxes::vertical, false), ui::Spacer(20), footer(pictured)});
  };
  ui::View scrolling = ui::ScrollView(ui::VStack(HAlign::leading, 0, {sections(28), footer(true)}), ui::ScrollAxes::vertical, false);
  ui::View below = ui::ViewThatFits({pinned(true), pinned(false), scrolling}, ui::ScrollAxes::vertical);

  return ui::VStack(HAlign::leading, 0,
                    {workspaceHeader(c, running), below, connectionStatus(c, running, settings).padding(ui::EdgeInsets{10, 14, 14, 14})})
      .frame(ui::FrameBounds{.minWidth = 240, .maxWidth = ui::infinity, .maxHeight = ui::infinity,
                             .alignment = ui::Alignment::topLeading()})
      .background(Zolva::Color::bg);
}

}  // namespace skorvel::shell
