#include "Skorvel/Pages/Evals/EvalLinearWorkspaceVariant.h"

#include <optional>
#include <vector>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Components/CommandCenterTopToolbar.h"
#include "Skorvel/Pages/Evals/EvalLinearVisual.h"
#include "Skorvel/Pages/Evals/EvalsStillPart.h"
#include "Skorvel/Pages/Evals/LinearWorkspaceCenter.h"
#include "Skorvel/Pages/Evals/LinearWorkspaceSidebar.h"
#include "Skorvel/Theme/LinearControls.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;

namespace {

// The panes draw their borders and glows this far outside their frames at most.
constexpr double kStillReach = 4;

// What the header bar shows.
struct ToolbarKey {
  bool paused = false, running = false, canStart = false, canPause = false, canResume = false;
  int queue = 0;
  size_t sets = 0, runs = 0;
  std::string setName;
  friend bool operator==(const ToolbarKey&, const ToolbarKey&) = default;
};

// What the inspector shows: its part of the snapshot and the composer's tab and draft.
struct InspectorKey {
  std::shared_ptr<const EvalLinearWorkspaceState> snapshot;
  bool compact = false;
  EvalComposerTab tab = EvalComposerTab::comment;
  std::string draft;
  friend bool operator==(const InspectorKey& a, const InspectorKey& b) {
    return a.compact == b.compact && a.tab == b.tab && a.draft == b.draft &&
           LinearWorkspaceInspector::showsTheSame(*a.snapshot, *b.snapshot);
  }
};

// What the eval-set rail shows.
struct SidebarKey {
  std::shared_ptr<const EvalLinearWorkspaceState> snapshot;  // its sets and the selected one
  std::string selectedNav;
  friend bool operator==(const SidebarKey& a, const SidebarKey& b) {
    return a.selectedNav == b.selectedNav && a.snapshot->evalSets == b.snapshot->evalSets &&
           a.snapshot->selectedSetID == b.snapshot->selectedSetID;
  }
};

// The page's search field: a plain field over a placeholder, a key hint, and a glow while focused.
struct LinearSearchField {
  ui::Binding<std::string> query;
  int focusTrigger = 0;

  struct State {
    bool focused = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    const bool focused = s.focused;
    const std::string text = query();
    auto motion = ctx.env().reduceMotion ? std::nullopt : std::optional(ui::Animation::easeOut(0.15));
    ui::View field = ui::ZStack(ui::Alignment::leading(),
                                {ui::If(text.empty(),
                                        ui::Text("Search runs, sets, evidence\u2026").font(LinearType::body).foreground(LinearPalette::textFaint),
                                        ui::EmptyView()),
                                 ui::TextField("", query, ui::TextFieldOptions{.bordered = false})
                                     .font(LinearType::body)
                                     .foreground(LinearPalette::text)});
    return ui::HStack(VAlign::center, 6,
                      {ui::Image("magnifyingglass")
                           .font(ui::Font::system(11))
                           .foreground(focused ? LinearPalette::textMuted : LinearPalette::textFaint),
                       field, ui::Spacer(0),
                       ui::View(LinearKeyCap{{std::string(platform::host::commandModifierName()), "F"}})})
        .padding(10, 0)
        .frame(std::nullopt, 32)
        .background(ui::RoundedRectangle(6).fill(ui::Color::white(1, focused ? 0.04 : 0.025)))
        .background(ui::RoundedRectangle(8)
                        .strokeBorder(EvalLinearVisual::accent.opacity(focused ? 0.22 : 0), 2)
                        .blur(0.5)
                        .padding(-1))
        .overlay(ui::RoundedRectangle(6).strokeBorder(focused ? EvalLinearVisual::accent.opacity(0.7) : EvalLinearVisual::hairline, 1))
        .animation(motion, ui::AnyValue(focused))
        .accessibilityLabel("Search runs, sets, and evidence");
  }
};

}  // namespace

ui::View EvalLinearWorkspaceVariant::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const EvalLinearWorkspaceState& state = *snapshot;
  const auto& avail = state.actionAvailability;

  // ---- Header bar ---------------------------------------------------------------------------------
  const bool paused = state.isQueuePaused;
  shell::CommandCenterToolbarButton queueButton{
      paused ? "play.circle" : "pause.circle",
      paused ? "Resume eval queue" : "Pause eval queue",
      Zolva::Color::textMuted,
      state.queueCount > 0,
      paused ? avail.canResumeQueue : avail.canPauseQueue,
      paused ? actions.resumeQueue : actions.pauseQueue};
  shell::CommandCenterToolbarButton runButton{
      state.isRunInProgress ? "hourglass" : "play.fill",
      avail.canStartRun ? "Start eval run" : "Select an eval set to start a run",
      Zolva::Color::textMuted,
      state.isRunInProgress,
      avail.canStartRun,
      [start = actions.startRun, can = avail.canStartRun] { if (can && start) start(); }};
  ToolbarKey toolbarKey{paused,
                        state.isRunInProgress,
                        avail.canStartRun,
                        avail.canPauseQueue,
                        avail.canResumeQueue,
                        state.queueCount,
                        state.evalSets.size(),
                        state.runs.size(),
                        state.breadcrumbSetName};
  ui::View toolbar = evalsStillPart(
      std::move(toolbarKey),
      [queueButton, runButton, setName = state.breadcrumbSetName, sets = state.evalSets.size(), runs = state.runs.size(),
       queue = state.queueCount] {
        return ui::View(shell::CommandCenterTopToolbar{
            "checklist",
            "Evals",
            setName,
            EvalLinearVisual::accent,
            {ui::View(shell::CommandCenterToolbarMetric{"Sets", std::to_string(sets)}),
             ui::View(shell::CommandCenterToolbarMetric{"Runs", std::to_string(runs)}),
             ui::View(shell::CommandCenterToolbarMetric{"Queue", std::to_string(queue)})},
            ui::Views{ui::View(queueButton), ui::View(runButton)}});
      },
      kStillReach);

  // ---- Controls band ------------------------------------------------------------------------------
  ui::Binding<std::string> query{[st] { const State* c = st.get(); return c ? c->query : std::string(); },
                                 [st](std::string v) { st.update([v = std::move(v)](State& c) { c.query = v; }); }};
  ui::View controls =
      ui::HStack(VAlign::center, 10,
                 {ui::Text(state.workspaceName).font(LinearType::bodyEm).foreground(LinearPalette::text),
                  ui::Text("/").font(LinearType::body).foreground(LinearPalette::textGhost),
                  ui::Text("Evaluation").font(LinearType::body).foreground(LinearPalette::textMuted), ui::Spacer(),
                  ui::View(LinearSearchField{query, s.searchFocusTrigger}).frame(ui::FrameBounds{.maxWidth = 360})})
          .padding(16, 0)
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 40, .maxHeight = 40})
          .background(ui::Rectangle().fill(EvalLinearVisual::sectionBandFill));

  // ---- Panes --------------------------------------------------------------------------------------
  ui::Binding<std::string> draft{[st] { const State* c = st.get(); return c ? c->commentDraft : std::string(); },
                                 [st](std::string v) { st.update([v = std::move(v)](State& c) { c.commentDraft = v; }); }};
  ui::Binding<EvalComposerTab> tab{[st] { const State* c = st.get(); return c ? c->composerTab : EvalComposerTab::comment; },
                                   [st](EvalComposerTab v) { st.update([v](State& c) { c.composerTab = v; }); }};
  ui::Binding<std::string> nav{[st] { const State* c = st.get(); return c ? c->selectedNav : std::string(); },
                               [st](std::string v) { st.update([v = std::move(v)](State& c) { c.selectedNav = v; }); }};
  const double threshold = compactThreshold();
  ui::View panes = ui::GeometryReader([this, query = s.query, draft, tab, nav, threshold, shownTab = s.composerTab,
                                       shownDraft = s.commentDraft, shownNav = s.selectedNav](ui::Size size) {
    const bool compact = size.width < threshold;
    const bool stacked = size.width < stackThreshold;
    ui::View center = ui::View(LinearWorkspaceCenter{snapshot, actions, query, compact});
    ui::View inspector = evalsStillPart(InspectorKey{snapshot, stacked, shownTab, shownDraft},
                                        [snapshot = snapshot, actions = actions, draft, tab, stacked] {
                                          return ui::View(LinearWorkspaceInspector{snapshot, actions, draft, tab, stacked});
                                        },
                                        kStillReach);
    // The layouts are distinct identities: switching builds the panes anew.
    if (stacked)
      return ui::VStack(HAlign::center, 0,
                        {center.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}),
                         inspector.padding(ui::EdgeInsets{8, 0, 0, 0}).frame(std::nullopt, 288)})
          .id("stacked");
    // Beside the board the inspector keeps the whole height, so its rows stay on screen in a
    // narrow window where a 288-point band under the board would leave them no room; there the
    // inspector keeps its ideal width, the board takes the rest.
    if (compact) return ui::HStack(VAlign::center, 8, {center, inspector.frame(320, std::nullopt)}).id("compact");
    if (!includesGlobalSidebar) return ui::HStack(VAlign::center, 8, {center, inspector}).id("regular");
    ui::View sidebar = evalsStillPart(SidebarKey{snapshot, shownNav},
                                      [snapshot = snapshot, actions = actions, nav] {
                                        return ui::View(LinearWorkspaceSidebar{snapshot, actions, nav});
                                      });
    return ui::HStack(VAlign::center, 8, {sidebar, center, inspector}).id("regular");
  });

  ui::View shellStack = ui::VStack(HAlign::center, 0, {toolbar, controls, panes});
  // Ctrl-F anywhere on the page focuses the search field.
  ui::View shortcut = ui::Button("", [st] { st.update([](State& c) { ++c.searchFocusTrigger; }); })
                          .keyboardShortcut(ui::KeyEquivalent('f'), ui::EventModifiers::command)
                          .frame(0, 0)
                          .opacity(0)
                          .accessibilityHidden();
  return ui::View(LinearRouteCanvas{EvalLinearVisual::dashboardCanvas, true, 0.012,
                                    ui::ZStack(ui::Alignment::center(), {shellStack, shortcut})
                                        .padding(ui::EdgeInsets{includesGlobalSidebar ? 96.0 : 0.0, 0, 0, 0})});
}

}  // namespace skorvel
