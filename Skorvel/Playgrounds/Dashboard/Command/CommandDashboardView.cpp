/*
 * Builds the whole Command screen and keeps its state in step with the application. Data flows one
 * way: recompute takes a snapshot of the demo values or the application, stores it in State and
 * lets the caches rebuild, and body then draws the bars and columns from State alone. The body
 * also reads the application's trace count, generation, selected trace and receiver flag, and a
 * change in one of them runs recompute again. Clicks on a run go the other way through selectRun,
 * which writes State first and then, over live data, the application's selection.
 */
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardView.h"

#include <string>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandChrome.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardParts.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandPalette.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

namespace ui = platform::ui;
using command::Parts;
namespace CMD = command::CMD;
using State = CommandDashboardView::State;
using ui::FontWeight;
using ui::VAlign;

namespace {

// The view's three demo settings, copied so that the refresh closure owns them and does not depend
// on the view value that body ran on.
struct Inputs {
  std::optional<DashboardMetrics> demoMetrics;
  std::optional<std::vector<DashboardSession>> demoSessions;
  std::optional<bool> demoReceiverLive;
};

// Takes the current figures and rebuilds the caches when their summary changed.
void recompute(const ui::StateHandle<State>& handle, AppState* app, const Inputs& in) {
  // Taken before the state is touched; the update below only moves the finished values in.
  command::Snapshot snap = command::snapshot(app, in.demoMetrics, in.demoSessions, in.demoReceiverLive);
  const bool demo = in.demoMetrics.has_value();
  // Demo figures pass a constant 0, so traces reloaded in the application behind a demo do not
  // make its cached lists look out of date.
  const std::uint64_t generation = (!demo && app) ? app->tracesGeneration() : 0;
  handle.update([&](State& s) {
    // Metrics and sessions must be in the state before rebuildIfNeeded, which is handed the stored
    // copies; the snapshot's sessions are moved from and must not be read after this.
    s.metrics = snap.metrics;
    s.sessions = std::move(snap.sessions);
    s.receiverLive = snap.receiverLive;
    s.caches.rebuildIfNeeded(s.metrics, s.sessions, generation, s.streamPaused, playgrounds::PlaygroundClock::now());
    if (!demo) {
      // The conditional yields a temporary optional whose life the const reference extends, so the
      // pointer taken from it on the next line stays valid through the call.
      const auto& selected = app ? app->selectedTrace() : std::optional<zolva::tracekit::Trace>{};
      // Over live data the highlighted run is derived anew from the application's trace at each
      // refresh, replacing whatever selectRun stored.
      s.selectedRun = command::selectedRun(selected ? &*selected : nullptr, s.sessions);
    } else if (!s.selectedRun && !s.sessions.empty()) {
      // Demo data has no application selection to follow, so the first run is highlighted, but
      // only while none is chosen; a later refresh keeps the user's pick.
      s.selectedRun = s.sessions.front().id;
    }
  });
}

// The entrance and the heartbeat, once per view.
void prepareAppearanceIfNeeded(const ui::StateHandle<State>& handle, bool reduceMotion) {
  const State* current = handle.get();
  // The flag stays set once the entrance has run, so a second onAppear on the same state plays
  // nothing. A handle without state is left alone too.
  if (!current || current->hasAppeared) return;
  if (reduceMotion) {
    // Set outside withAnimation, so the bars and side columns stand at full opacity and zero
    // offset at once.
    handle.update([](State& s) { s.hasAppeared = true; });
    return;
  }
  // The heartbeat runs in its own layers (command::Breathing), so a beat rebuilds nothing here.
  ui::withAnimation(CMD::M::enter().delay(0.04), [&] { handle.update([](State& s) { s.hasAppeared = true; }); });
}

ui::View chevron() {
  return ui::Image("chevron.right").font(ui::Font::system(8, FontWeight::semibold)).foreground(CMD::textGhost).accessibilityHidden();
}

ui::View barDivider() { return ui::Rectangle().fill(CMD::hairline).frame(1, 12); }

// Shows the label in capitals but speaks it in lower case as one element: "TRACES" with "12" is
// read as "traces: 12".
ui::View topBarStat(const std::string& label, const std::string& value) {
  std::string lower = label;
  // The cast matters because std::tolower is undefined for negative values, which a plain char can
  // hold.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ui::HStack(VAlign::center, 6,
                    {ui::Text(label).font(ui::Font::system(9, FontWeight::semibold)).tracking(1).foreground(CMD::textFaint),
                     ui::Text(value).font(ui::Font::monospaced(11, FontWeight::medium)).foreground(CMD::text)})
      .accessibilityCombine()
      .accessibilityLabel(lower + ": " + value);
}

ui::View searchPill() {
  // The cap is the palette's shortcut as this platform spells it.
  ui::View label = ui::HStack(VAlign::center, 5, {ui::Text(platform::host::commandKeyHint("K")).font(ui::Font::monospaced(10, FontWeight::medium))})
                       .foreground(CMD::textMuted)
                       .padding(ui::EdgeInsets{4, 8, 4, 8})
                       .background(ui::RoundedRectangle(5).fill(CMD::surface))
                       .overlay(ui::RoundedRectangle(5).strokeBorder(CMD::hairline, 1));
  // Held as a std::string so that the hint below can join it with literals.
  const std::string modifier(platform::host::commandModifierName());
  return ui::Button(label, [] {})
      .buttonStyle(ui::PlainButtonStyle{})
      .keyboardShortcut('k', ui::EventModifiers::command)
      .accessibilityLabel("Command palette")
      .accessibilityHint("Press " + modifier + " K to open")
      .help("Command palette (" + platform::host::commandKeyHint("K") + ")");
}

ui::View receiverChip(const State& s, bool reduceMotion) {
  ui::Views indicator;
  // Under reduce motion, or with the receiver off, only the plain dot remains and nothing pulses.
  if (s.receiverLive && !reduceMotion) {
    // The ring grows from 6 to 16 points while it fades; a scale and an opacity interpolate on
    // their own, so the heartbeat never rebuilds the design.
    indicator.push_back(ui::View(command::Breathing{"receiver ring", [](double pulse) {
      // The circle is laid out at its full 16 points and scaled down: pulse 0 gives 6 / 16 = 0.375
      // at opacity 0.55, pulse 1 gives full size at opacity 0, so the ring has vanished when it is
      // largest.
      return ui::Circle().stroke(CMD::success, 1.1).frame(16, 16).scaleEffect((pulse * 10 + 6) / 16).opacity((1 - pulse) * 0.55);
    }}));
  }
  // Added last so that the dot lies over the ring.
  indicator.push_back(ui::Circle().fill(s.receiverLive ? CMD::success : CMD::textGhost).frame(6, 6));
  // The fixed indicator frame keeps the word in the same place whether the ring is present or not.
  return ui::HStack(VAlign::center, 6,
                    {ui::ZStack(std::move(indicator)).frame(16, 12),
                     ui::Text(s.receiverLive ? "online" : "offline").font(ui::Font::monospaced(10, FontWeight::medium)).foreground(CMD::textMuted)})
      .padding(ui::EdgeInsets{5, 10, 5, 10})
      .background(ui::Capsule().fill(CMD::surface))
      .overlay(ui::Capsule().strokeBorder(CMD::hairline, 1))
      .accessibilityCombine()
      .accessibilityLabel(s.receiverLive ? "Receiver online" : "Receiver offline");
}

ui::View terminalTopBar(const State& s, bool reduceMotion) {
  ui::View prompt = ui::HStack(VAlign::center, 8,
                               {ui::Text("zolva@command").font(ui::Font::monospaced(12, FontWeight::semibold)).foreground(CMD::text),
                                chevron(),
                                ui::Text("observability").font(ui::Font::monospaced(12)).foreground(CMD::textMuted),
                                chevron(),
                                ui::Text("command").font(ui::Font::monospaced(12, FontWeight::medium)).foreground(CMD::text)});
  ui::View counters = ui::HStack(VAlign::center, 12,
                                 {topBarStat("TRACES", std::to_string(s.metrics.totalTraces)), barDivider(),
                                  topBarStat("SPANS", std::to_string(s.metrics.totalSpans)), barDivider(),
                                  topBarStat("AGENTS", std::to_string(s.metrics.uniqueAgents))});
  // The two spacers share the free width and so hold the counters between the prompt and the
  // controls on the right. The hairline is an overlay and adds no height to the bar.
  return ui::HStack(VAlign::center, 12, {prompt, ui::Spacer(), counters, ui::Spacer(), searchPill(), receiverChip(s, reduceMotion)})
      .padding(ui::EdgeInsets{11, 18, 11, 18})
      .background(CMD::surfaceHi)
      .overlay(ui::Rectangle().fill(CMD::hairline).frame(std::nullopt, 1), ui::Alignment::bottom());
}

// A highlighted item takes the accent for its value and a faint accent fill; otherwise the fill is
// clear and the padding is the same, so an item does not shift when its highlight changes.
ui::View statusItem(const char* icon, const std::string& label, const std::string& value, ui::Color accent, bool highlight) {
  std::string lower = label;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  ui::View content =
      ui::HStack(VAlign::center, 6,
                 {ui::Image(icon).font(ui::Font::system(9, FontWeight::semibold)).foreground(accent),
                  ui::Text(label).font(ui::Font::system(9, FontWeight::semibold)).tracking(0.8).foreground(CMD::textFaint),
                  ui::Text(value).font(ui::Font::monospaced(10, FontWeight::medium)).foreground(highlight ? accent : CMD::text)})
          .padding(ui::EdgeInsets{1, 4, 1, 4})
          .background(ui::RoundedRectangle(4).fill(highlight ? accent.opacity(0.08) : ui::Color::clear()));
  return ui::Button(content, [] {}).buttonStyle(ui::PlainButtonStyle{}).accessibilityCombine().accessibilityLabel(lower + " " + value);
}

ui::View streamPausedChip() {
  return ui::HStack(VAlign::center, 5,
                    {ui::Image("pause.fill").font(ui::Font::system(9, FontWeight::bold)),
                     ui::Text("STREAM PAUSED").font(ui::Font::monospaced(9, FontWeight::semibold)).tracking(0.8)})
      .foreground(CMD::warning)
      .padding(ui::EdgeInsets{3, 8, 3, 8})
      .background(ui::RoundedRectangle(4).fill(CMD::warning.opacity(0.12)))
      .transition(ui::Transition::opacity());
}

ui::View statusBar(const Parts& p) {
  const State& s = p.s;
  const auto& m = s.metrics;
  const zolva::tracekit::Trace* trace = nullptr;
  // Points into the application's own optional, so it is good only for this call and must not be
  // captured by a view closure. Demo mode leaves it null, and the SELECTED text then rests on the
  // highlighted run and the sessions.
  if (!p.demo && p.app && p.app->selectedTrace()) trace = &*p.app->selectedTrace();
  // The error, anomaly and stall items change colour and highlight together as soon as their
  // figure is above zero.
  ui::Views items{
      statusItem("circle.circle.fill", "SELECTED", command::statusValue(trace, s.selectedRun, s.sessions), CMD::accent, false),
      barDivider(),
      statusItem("gauge.with.dots.needle.67percent", "MEAN", TraceFormatter::duration(m.averageDuration), CMD::textMuted, false),
      statusItem("waveform.path.ecg", "P95", TraceFormatter::duration(m.p95Duration), CMD::textMuted, false),
      barDivider(),
      statusItem("exclamationmark.triangle.fill", "ERRORS", TraceFormatter::errorRate(m.errorRate),
                 m.errorRate > 0 ? CMD::warning : CMD::success, m.errorRate > 0),
      statusItem("bell.fill", "ANOMALIES", std::to_string(m.anomalyCount), m.anomalyCount >= 1 ? CMD::warning : CMD::textMuted,
                 m.anomalyCount > 0),
      statusItem("pause.circle.fill", "STALLS", std::to_string(m.stalledTokenCount),
                 m.stalledTokenCount >= 1 ? CMD::warning : CMD::textMuted, m.stalledTokenCount > 0),
      ui::Spacer(),
      ui::If(s.streamPaused, streamPausedChip(), ui::EmptyView())};
  return ui::HStack(VAlign::center, 22, std::move(items))
      .padding(ui::EdgeInsets{9, 18, 9, 18})
      .background(CMD::surfaceHi.opacity(0.8))
      .overlay(ui::Rectangle().fill(CMD::hairline).frame(std::nullopt, 1), ui::Alignment::top());
}

// Empty without an application or a selection, so selecting, switching and clearing a trace each
// change the string that body's onChange compares.
std::string selectedTraceHex(const AppState* app) {
  if (!app || !app->selectedTrace()) return {};
  return app->selectedTrace()->traceID().text();
}

}  // namespace

namespace command {

void Parts::animatedUpdate(const std::function<void(CommandDashboardView::State&)>& change) const {
  // No animation under reduce motion; the change is still applied, just without a transition.
  const std::optional<ui::Animation> animation = reduceMotion ? std::nullopt : std::optional(CMD::M::hover());
  ui::withAnimation(animation, [&] { handle.update(change); });
}

void selectRun(const Parts& p, const std::string& id) {
  const std::optional<ui::Animation> animation = p.reduceMotion ? std::nullopt : std::optional(CMD::M::hover());
  // Both writes sit inside one animation scope, so the rail's highlight and whatever follows the
  // application's selection change together.
  ui::withAnimation(animation, [&] {
    p.handle.update([&id](State& s) { s.selectedRun = id; });
    // Over demo data a selection changes only the rail.
    if (p.demo || !p.app) return;
    // Read back through the handle, since the sessions live in the state; it can be null, and then
    // no trace is looked up.
    const State* current = p.handle.get();
    std::optional<zolva::tracekit::Trace> trace;
    if (current)
      for (const auto& session : current->sessions)
        if (session.id == id) {
          // Stays empty when the session has no loaded trace, and selectTrace is then called with
          // an empty optional.
          trace = command::traceOfRun(session, p.app->traces());
          break;
        }
    // The application's own selection, so the span, flow graph and enrichment follow as well.
    p.app->selectTrace(std::move(trace));
  });
}

}  // namespace command

ui::View CommandDashboardView::body(State& s, ui::Context& ctx) const {
  if (bodyCount) ++*bodyCount;
  // Null when the environment holds no AppState, which is why each use below checks it first.
  AppState* app = ctx.environmentIfPresent<AppState>();
  const bool reduceMotion = ctx.env().reduceMotion;
  // The demo metrics alone decide the mode; demo sessions without them do not. Parts refers to the
  // state by reference, so it serves only while the body is built, and later writes must go
  // through the handle.
  const Parts parts{.s = s, .handle = ctx.state(s), .app = app, .demo = demoMetrics.has_value(), .reduceMotion = reduceMotion};
  // Before the entrance the side columns are transparent and shifted 8 points towards their outer
  // edges; hasAppeared brings both to rest. The centre column takes no part in this.
  const double shown = s.hasAppeared ? 1 : 0;
  ui::View columns = ui::HStack(
      VAlign::center, 0,
      {command::deploymentsRail(parts)
           .frame(240, std::nullopt)
           .overlay(ui::Rectangle().fill(CMD::hairline).frame(1, std::nullopt), ui::Alignment::trailing())
           .opacity(shown)
           .offset(s.hasAppeared ? 0 : -8, 0),
       // A window too short for the three rows of cards scrolls them rather than pushing the top
       // bar out of the window.
       ui::ViewThatFits({command::centerColumn(parts),
                         ui::ScrollView(command::centerColumn(parts), ui::ScrollAxes::vertical, false)},
                        ui::ScrollAxes::vertical)
           .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}),
       command::activityStream(parts)
           .frame(300, std::nullopt)
           .overlay(ui::Rectangle().fill(CMD::hairline).frame(1, std::nullopt), ui::Alignment::leading())
           .opacity(shown)
           .offset(s.hasAppeared ? 0 : 8, 0)});
  const auto handle = ctx.state(s);
  const Inputs inputs{demoMetrics, demoSessions, demoReceiverLive};
  // Captures copies only, since it runs from hooks after this call has returned.
  auto refresh = [handle, app, inputs] { recompute(handle, app, inputs); };
  // Observed reads: a change of any of these renders the design again and fires its hook.
  const std::size_t traceCount = app ? app->traces().size() : 0;
  // The count alone would miss a reload that brings equally many traces.
  const std::uint64_t generation = app ? app->tracesGeneration() : 0;
  const std::string selectedHex = selectedTraceHex(app);
  const bool receiverRunning = app && app->isReceiverRunning();
  // Each hook compares its own value, so one change in the application may run refresh more than
  // once; the cache summary keeps the repeats from rebuilding the lists.
  return ui::VStack(ui::HAlign::center, 0,
                    {terminalTopBar(s, reduceMotion).opacity(shown), columns.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}),
                     statusBar(parts).opacity(shown)})
      .background(CMD::bg)
      .onAppear([refresh, handle, reduceMotion] {
        // Figures come first, so the entrance reveals filled panels and not the empty initial
        // state.
        refresh();
        prepareAppearanceIfNeeded(handle, reduceMotion);
      })
      .onChange(ui::AnyValue(traceCount), refresh)
      .onChange(ui::AnyValue(generation), refresh)
      .onChange(ui::AnyValue(selectedHex), refresh)
      .onChange(ui::AnyValue(receiverRunning), refresh);
}

}  // namespace skorvel
