#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceCommandHeader.h"

#include <chrono>
#include <cmath>

#include "Platform/Concurrency/Task.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Host/Alert.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/CommandCenterTopToolbar.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
using ui::FontWeight;
using ui::VAlign;

namespace {

ui::View iconLabel(const std::string& title, const std::string& symbol, ui::Font font) {
  return ui::HStack(VAlign::center, 6, {ui::Image(symbol).font(font), ui::Text(title).font(font)});
}

// A rounded fill with a half-point border drawn inside it.
ui::View framed(ui::View v, double radius, ui::Color fill, ui::Color stroke) {
  return v.background(ui::RoundedRectangle(radius).fill(fill)).overlay(ui::RoundedRectangle(radius).strokeBorder(stroke, 0.5));
}

}  // namespace

ui::View TraceWorkspaceModeSwitcher::body(ui::Context&) const {
  ui::Views buttons;
  const TraceWorkspaceSurface current = selectedSurface();
  for (TraceWorkspaceSurface surface : allTraceWorkspaceSurfaces) {
    const bool selected = surface == current;
    ui::View label = iconLabel(std::string(title(surface)), std::string(systemImage(surface)), ui::Font::system(12, FontWeight::semibold))
                         .foreground(selected ? C::textPrimary : C::textSecondary)
                         .padding(10, 0)
                         .frame(std::nullopt, 28)
                         .background(ui::RoundedRectangle(6).fill(selected ? C::accent : ui::Color::clear()))
                         .contentShape(ui::Rectangle());
    buttons.push_back(ui::Button(label, [binding = selectedSurface, surface] { binding.set(surface); })
                          .buttonStyle(ui::PlainButtonStyle{})
                          .accessibilityLabel(std::string(title(surface)))
                          .accessibilityHint(selected ? "Current trace workspace mode" : "Switch trace workspace mode")
                          .id(rawValue(surface)));
  }
  return framed(ui::HStack(VAlign::center, 4, std::move(buttons)).padding(3), 8, C::surfaceRaised, C::border);
}

ui::View TraceWorkspaceSearchField::body(ui::Context&) const {
  ui::Binding<std::string> text;
  if (AppState* app = traceViewerState->backing().app)
    text = {[app] { return app->searchQuery.get(); }, [app](std::string v) { app->searchQuery = std::move(v); }};
  else
    text = {[st = traceViewerState] { return st->sampleTraceSearchText.get(); },
            [st = traceViewerState](std::string v) { st->sampleTraceSearchText = std::move(v); }};
  const bool hasText = !text().empty();
  TraceViewerPlaygroundState* st = traceViewerState.get();
  // Read here, so that Ctrl+F setting it renders the field again and its focus follows.
  (void)st->traceSearchFocused.get();
  ui::Binding<bool> focused{[st] { return st->traceSearchFocused.peek(); }, [st](bool v) { st->traceSearchFocused = v; }};
  ui::View clear = ui::If(hasText,
                          ui::Button(ui::Image("xmark.circle.fill").font(ui::Font::system(12, FontWeight::medium)),
                                     [text] { text.set(std::string()); })
                              .buttonStyle(ui::PlainButtonStyle{})
                              .foreground(C::textTertiary)
                              .help("Clear Search")
                              .accessibilityLabel("Clear trace search"),
                          ui::EmptyView());
  return framed(ui::HStack(VAlign::center, 9,
                           {ui::Image("magnifyingglass").font(ui::Font::system(12, FontWeight::medium)).foreground(C::textSecondary).accessibilityHidden(),
                            ui::TextField("Search traces", text, {.bordered = false})
                                .font(ui::Font::system(12.5, FontWeight::regular))
                                .foreground(C::textPrimary)
                                .focused(focused)
                                .accessibilityLabel("Search traces"),
                            clear})
                    .padding(12, 0)
                    .frame(std::nullopt, 34),
                8, C::surfaceRaised, C::border);
}

ui::View TraceWorkspaceStatusPill::body(ui::Context&) const {
  return framed(iconLabel(title, systemImage, ui::Font::system(11.5, FontWeight::semibold))
                    .foreground(isActive ? C::textPrimary : C::textSecondary)
                    .padding(10, 0)
                    .frame(std::nullopt, 30),
                8, isActive ? C::success.opacity(0.12) : C::surfaceRaised, isActive ? C::success.opacity(0.34) : C::border)
      .accessibilityCombine()
      .accessibilityLabel(title);
}

ui::View TraceWorkspaceReceiverControls::body(ui::Context&) const {
  auto button = [](std::string symbol, std::string help, bool active, std::function<void()> action) {
    return ui::View(shell::CommandCenterToolbarButton{std::move(symbol), std::move(help), Zolva::Color::textMuted, active, true,
                                                      std::move(action)});
  };
  return ui::HStack(
      VAlign::center, 8,
      {ui::View(TraceWorkspaceStatusPill{receiverTitle, "dot.radiowaves.left.and.right", receiverLive}),
       ui::View(TraceWorkspaceStatusPill{watcherTitle, watcherLive ? "eye" : "eye.slash", watcherLive}),
       ui::HStack(VAlign::center, 6,
                  {button("bolt.badge.clock", "Configure OpenClaw diagnostics and start live tracing", false, onQuickSetup),
                   button("dot.radiowaves.left.and.right", receiverLive ? "Stop OTLP receiver" : "Start OTLP receiver", receiverLive,
                          onToggleReceiver),
                   button("eye", "Start or stop traces folder watcher", watcherLive, onToggleWatcher),
                   button("arrow.clockwise", "Reload traces", false, onReload)})});
}

std::string TraceWorkspaceCommandHeader::receiverTitle(const AppState& app, double now) {
  if (app.isReceiverLive(now, liveWindowSeconds)) return "Live";
  return app.isReceiverRunning() ? "Listening" : "Offline";
}

const char* TraceWorkspaceCommandHeader::quickSetupMessage() { return "Set up live OpenClaw tracing?"; }
const char* TraceWorkspaceCommandHeader::quickSetupDetail() {
  return "This points the traces folder at the OpenClaw diagnostics folder, installs the OpenClaw diagnostics plugin, "
         "turns on gateway capture, starts the OTLP receiver and opens OpenClaw when no traces are there yet.";
}

namespace {
platform::concurrency::Task<void> endOfLiveWindow(ui::StateHandle<TraceWorkspaceCommandHeader::State> st, double remaining) {
  if (remaining < 0) co_return;
  co_await platform::concurrency::sleepFor(std::chrono::duration_cast<platform::concurrency::Duration>(
      std::chrono::duration<double>(remaining)));
  st.update([](TraceWorkspaceCommandHeader::State& s) { ++s.liveWindowTick; });
}
}  // namespace

ui::View TraceWorkspaceCommandHeader::body(State& s, ui::Context& ctx) const {
  AppState* app = &ctx.environment<AppState>();
  const double now = clock ? clock() : platform::foundation::currentDate();
  const std::string title = receiverTitle(*app, now);
  const bool running = app->isReceiverRunning();
  const bool watching = app->watcher() != nullptr;
  (void)s.liveWindowTick;  // read so a tick re-renders the pills

  // While "Live", wake when the window ends so the pill falls back to "Listening".
  double remaining = -1;
  if (title == "Live" && app->lastTraceArrivalAt()) remaining = std::max(0.0, *app->lastTraceArrivalAt() + liveWindowSeconds - now) + 0.05;

  TraceWorkspaceReceiverControls controls{
      title, running, watching ? "Watch" : "Manual", watching,
      [app] {
        platform::host::Alert alert{quickSetupMessage(), quickSetupDetail(), platform::host::AlertStyle::informational, {"Cancel", "Set Up"}};
        platform::host::presentAlert(alert, nullptr, [app](int button) {
          if (button == 1) app->setupOpenClawTracing();
        });
      },
      [app] {
        if (app->isReceiverRunning()) app->userStopOTLPReceiver();
        else app->userStartOTLPReceiver();
      },
      [app] {
        if (app->watcher()) app->stopWatching();
        else app->startWatching();
      },
      [app] {
        if (!app->isDemoMode()) app->traceReloadCoordinator().request(false);
      }};

  ui::View switcher = ui::View(TraceWorkspaceModeSwitcher{selectedSurface}).fixedSize();
  ui::View search = ui::View(TraceWorkspaceSearchField{traceViewerState});
  ui::View receiver = ui::View(std::move(controls)).fixedSize();
  // A narrow window puts the search field on a row of its own under the switcher and controls.
  ui::View row = ui::ViewThatFits({ui::HStack(VAlign::center, 12,
                                              {switcher, search.frame(ui::FrameBounds{.minWidth = 260, .idealWidth = 260, .maxWidth = 440}),
                                               ui::Spacer(8), receiver}),
                                   ui::VStack(ui::HAlign::leading, 10,
                                              {ui::HStack(VAlign::center, 12, {switcher, ui::Spacer(8), receiver}),
                                               search.frame(ui::FrameBounds{.maxWidth = ui::infinity})}),
                                   // Narrower still: the receiver controls move beside the search.
                                   ui::VStack(ui::HAlign::leading, 10,
                                              {switcher, ui::HStack(VAlign::center, 12,
                                                                    {search.frame(ui::FrameBounds{.maxWidth = ui::infinity}), receiver})})},
                                  ui::ScrollAxes::horizontal)
                     .padding(16, 10)
                     .background(C::panelBackground);
  // Always attached, so the band keeps its identity (and the search field its focus) when the
  // window ends; keyed by the arrival and whether it is live.
  auto st = ctx.state(s);
  const double key = remaining < 0 ? -1 : *app->lastTraceArrivalAt();
  return row.task(ui::AnyValue(key), [st, remaining] { return endOfLiveWindow(st, remaining); });
}

}  // namespace skorvel
