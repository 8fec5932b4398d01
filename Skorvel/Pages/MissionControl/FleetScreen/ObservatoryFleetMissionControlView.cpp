/*
 * Builds the fleet screen from a shared metrics snapshot and a mutable State. Each body pass
 * filters and sorts the sessions into row indices, hands them to the register along with hover,
 * focus and scroll state, and places the strips above it. Key presses on the canvas go to
 * moveFocus, which applies the same filter as the register, or to activateFocusedSession, which
 * passes the session to AppState. Handlers change State through a captured handle.
 */
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryFleetMissionControlView.h"

#include <set>

#include "Platform/Foundation/Date.h"
#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Text.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Components/CommandCenterTopToolbar.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/FleetScreenParts.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using namespace fleetscreen;
using State = ObservatoryFleetMissionControlView::State;

namespace {

// Collects the ids into the set that the session filter takes; repeated ids collapse into one
// entry.
std::set<std::string> notableIDs(const std::vector<NotableSession>& notable) {
  std::set<std::string> ids;
  for (const auto& n : notable) ids.insert(n.id());
  return ids;
}

// Created once and kept for the life of the program, so the returned references stay valid and the
// register can be given a non-null list when the view has none.
const std::shared_ptr<const std::vector<SessionSummary>>& noSessionsPtr() {
  static const auto none = std::make_shared<const std::vector<SessionSummary>>();
  return none;
}
const std::vector<SessionSummary>& noSessions() { return *noSessionsPtr(); }
const std::vector<NotableSession>& noNotable() {
  static const std::vector<NotableSession> none;
  return none;
}
const MissionControlMetrics& emptyMetrics() {
  static const MissionControlMetrics empty;
  return empty;
}

// Looks the focused id up in the whole list rather than in the visible rows, so a focused session
// that a filter has since hidden still opens. An id that has left the list gives ignored.
ui::KeyResult activateFocusedSession(State& s, const std::vector<SessionSummary>& sessions, AppState* app) {
  if (s.searchFocused || !s.focusedSessionID) return ui::KeyResult::ignored;
  for (const auto& session : sessions)
    if (session.id() == *s.focusedSessionID) {
      if (app) app->setInspectedSession(session);
      return ui::KeyResult::handled;
    }
  return ui::KeyResult::ignored;
}

}  // namespace

ObservatoryFleetMissionControlView ObservatoryFleetMissionControlView::make(std::shared_ptr<const MissionControlMetrics> metrics,
                                                                           bool receiverLive, std::string timeWindowLabel,
                                                                           std::string comparisonWindowLabel) {
  ObservatoryFleetMissionControlView v;
  // These two pointers share ownership of the whole metrics object while pointing at a member of
  // it, so no session is copied and the metrics live as long as either pointer does. metrics must
  // be non-null, and it may be moved from only after both are made.
  v.sessions = std::shared_ptr<const std::vector<SessionSummary>>(metrics, &metrics->allSessions);
  v.notable = std::shared_ptr<const std::vector<NotableSession>>(metrics, &metrics->notableSessions);
  v.metrics = std::move(metrics);
  v.receiverLive = receiverLive;
  v.timeWindowLabel = std::move(timeWindowLabel);
  v.comparisonWindowLabel = std::move(comparisonWindowLabel);
  return v;
}

// Only the sign of delta matters: a positive value moves down one row, anything else moves up one.
// The order is filtered afresh on each call, so the step follows the current filters and sort.
ui::KeyResult ObservatoryFleetMissionControlView::moveFocus(State& s, const std::vector<SessionSummary>& sessions,
                                                            const std::vector<NotableSession>& notable, int delta) {
  if (s.searchFocused) return ui::KeyResult::ignored;
  const auto visible = s.sessionsModel->filteredSortedIndices(sessions, notableIDs(notable), platform::foundation::currentDate());
  if (visible.empty()) return ui::KeyResult::ignored;
  const std::size_t n = visible.size();
  std::optional<std::size_t> at;
  // Focus is remembered by id, not by row, so it follows its session when the order changes. If
  // the session is no longer visible, at stays empty and the move starts from an end of the list.
  if (s.focusedSessionID)
    for (std::size_t i = 0; i < n && !at; ++i)
      if (sessions[visible[i]].id() == *s.focusedSessionID) at = i;
  std::size_t next;
  // Adding n - 1 stands for a step back without the unsigned value dropping below zero. With five
  // rows, down from row 4 gives (4 + 5 + 1) % 5 = 0, and up from row 0 gives (0 + 5 + 4) % 5 = 4.
  if (at) next = (*at + n + (delta > 0 ? 1 : n - 1)) % n;
  else next = delta > 0 ? 0 : n - 1;
  s.focusedSessionID = sessions[visible[next]].id();
  // The counter changes on every move, even when the row number does not, as when a single visible
  // row wraps onto itself.
  ++s.revealRequest;
  s.revealRow = next;
  return ui::KeyResult::handled;
}

ui::View ObservatoryFleetMissionControlView::body(State& s, ui::Context& ctx) const {
  // A view built without data falls back to shared empty values, so the code below can use plain
  // references.
  const MissionControlMetrics& m = metrics ? *metrics : emptyMetrics();
  const auto& all = sessions ? *sessions : noSessions();
  const auto& notables = notable ? *notable : noNotable();
  const bool reduceMotion = ctx.env().reduceMotion;
  AppState* app = ctx.environmentIfPresent<AppState>();
  // The handlers below capture this handle by value and change state through it, not through the
  // reference s.
  auto st = ctx.state(s);
  // Read once, so the filter, the register and the incident rail of one pass all measure from the
  // same instant.
  const Date now = platform::foundation::currentDate();
  const std::string hint = platform::host::commandKeyHint("F");

  // Top bar.
  const std::string coverage =
      std::to_string(m.fleetCoverage.reportingDevices) + "/" + std::to_string(m.fleetCoverage.deployedDevices);
  // What the receiver does: receiving, listening between arrivals, or not running at all.
  ui::View status = receiverLive        ? ui::View(shell::CommandCenterToolbarStatusChip{"Live", cyan, "dot.radiowaves.up.forward"})
                    : receiverListening ? ui::View(shell::CommandCenterToolbarStatusChip{"Listening", cyan.opacity(0.7),
                                                                                          "dot.radiowaves.left.and.right"})
                                        : ui::View(shell::CommandCenterToolbarStatusChip{"Idle", Zolva::Color::textGhost, "circle.dotted"});
  ui::View topBar = shell::CommandCenterTopToolbar{
      "scope", "Mission Control", std::string("Fleet"), cyan,
      {ui::View(shell::CommandCenterToolbarMetric{"Fleet", coverage}), status,
       ui::View(shell::CommandCenterToolbarMetric{"Window", timeWindowLabel})},
      std::nullopt};

  // Register.
  fleetscreen::RegisterInputs reg;
  // This must be the same vector as all, because reg.rows holds indices into it; both fall back to
  // the same empty list.
  reg.sessions = sessions ? sessions : noSessionsPtr();
  reg.rows = std::make_shared<const std::vector<std::size_t>>(s.sessionsModel->filteredSortedIndices(all, notableIDs(notables), now));
  reg.model = s.sessionsModel;
  reg.hoveredSessionID = s.hoveredSessionID;
  reg.focusedSessionID = s.focusedSessionID;
  reg.scroll = s.registerScroll;
  reg.revealRequest = s.revealRequest;
  reg.revealRow = s.revealRow;
  reg.setHovered = [st](std::optional<std::string> id) { st.update([&](State& v) { v.hoveredSessionID = std::move(id); }); };
  // Clears the hover only if this row still owns it. When the pointer goes from row A to row B and
  // B reports first, A's late exit leaves B highlighted.
  reg.clearHoverIf = [st](const std::string& id) {
    if (auto* v = st.get(); v && v->hoveredSessionID == id) st.update([](State& x) { x.hoveredSessionID.reset(); });
  };
  // Opening a row also focuses it, so the next arrow key continues from there.
  reg.open = [st, app](const SessionSummary& session) {
    st.update([&](State& v) { v.focusedSessionID = session.id(); });
    if (app) app->setInspectedSession(session);
  };
  reg.searchFocus = ctx.binding(s, &State::searchFocused);
  reg.searchKeyHint = hint;
  reg.now = now;

  ui::View workspace = ui::HStack(ui::VAlign::top, 0,
                                  {sessionsRegister(reg), incidentRail(m, notables, timeWindowLabel, now)})
                           .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});

  // A short window scrolls the whole screen, the register keeping a height of its own, rather
  // than crushing the register under the strips above it.
  ui::View strips = ui::VStack(ui::HAlign::leading, 0, {topBar, heroStrip(m, reduceMotion), secondaryStrip(m, reduceMotion), runtimeStrip(m)});
  // The choice depends on the height offered to this reader. At 700 or more the workspace
  // stretches into what the strips leave; at 699 strips and workspace scroll together, with the
  // workspace fixed at 460.
  ui::View column = ui::GeometryReader([strips, workspace](ui::Size size) -> ui::View {
                      static constexpr double tallEnough = 700, registerHeight = 460;
                      if (size.height >= tallEnough)
                        return ui::VStack(ui::HAlign::leading, 0, {strips, workspace})
                            .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                                   .alignment = ui::Alignment::topLeading()});
                      return ui::ScrollView(ui::VStack(ui::HAlign::leading, 0, {strips, workspace.frame(std::nullopt, registerHeight)}),
                                            ui::ScrollAxes::vertical, true);
                    }).frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});

  // Local copies let the key handler own the lists it reads, without capturing the view.
  auto sessionsPtr = sessions;
  auto notablePtr = notable;
  ui::View canvas = ui::View(LinearRouteCanvas{Zolva::Linear::Color::canvas, true, 0.012, column})
                        // Clicks on empty canvas focus it, so the arrows reach the screen.
                        .onTapGesture([] {})
                        .focusable()
                        .onKeyPress([st, sessionsPtr, notablePtr, app](const ui::KeyPress& k) {
                          // Releases are dropped so that one press does not move the focus twice.
                          if (k.phase == ui::KeyPhase::up) return ui::KeyResult::ignored;
                          const bool up = k.key == ui::KeyEquivalent::upArrow, down = k.key == ui::KeyEquivalent::downArrow;
                          const bool ret = k.key == ui::KeyEquivalent::returnKey;
                          // Keys with a modifier are left alone, so combinations such as Shift+Up
                          // stay available to other handlers.
                          if ((!up && !down && !ret) || k.modifiers != ui::EventModifiers::none) return ui::KeyResult::ignored;
                          const auto& list = sessionsPtr ? *sessionsPtr : noSessions();
                          const auto& notables = notablePtr ? *notablePtr : noNotable();
                          ui::KeyResult result = ui::KeyResult::ignored;
                          // result is captured by reference and read straight after, so this
                          // relies on update running the function before it returns.
                          st.update([&](State& v) {
                            result = ret ? activateFocusedSession(v, list, app) : moveFocus(v, list, notables, up ? -1 : 1);
                          });
                          return result;
                        });
  // Zero-sized and transparent, this button is there to carry the shortcut. Its action sets
  // searchFocused, the flag the register receives as its searchFocus binding.
  ui::View focusSearch = ui::Button("", [st] { st.update([](State& v) { v.searchFocused = true; }); })
                             .keyboardShortcut('f', ui::EventModifiers::command)
                             .frame(0, 0)
                             .opacity(0)
                             .accessibilityLabel("Focus session search");
  return ui::ZStack({canvas, focusSearch});
}

}  // namespace skorvel
