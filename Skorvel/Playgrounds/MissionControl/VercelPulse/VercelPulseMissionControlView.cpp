/*
 * Filters the sessions through the model kept in the view's state, packs the rows, the current
 * focus and hover, and the callbacks into one PulseSessionsInputs, and hands it to both the
 * activity feed and the table. A click in the feed and an arrow key in the table therefore move
 * the same focused session. Callbacks change the state only through the handle from the context.
 * Absent snapshots are replaced by empty ones, so the sections need no null checks for them.
 */
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseMissionControlView.h"

#include <set>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseStyle.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseText.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel {

namespace ui = platform::ui;
using namespace vpulse;
using PulseState = VercelPulseMissionControlView::State;

namespace {

// Returns a reference to one lasting empty list, so the caller can share ownership of it just as
// it does with a real one.
const std::shared_ptr<const std::vector<SessionSummary>>& pulseNoSessions() {
  static const auto none = std::make_shared<const std::vector<SessionSummary>>();
  return none;
}

}  // namespace

ui::View VercelPulseMissionControlView::body(State& s, ui::Context& ctx) const {
  static const MissionControlMetrics kEmptyMetrics;
  static const std::vector<NotableSession> kNoNotable;
  const MissionControlMetrics& m = metrics ? *metrics : kEmptyMetrics;
  const auto& notables = notable ? *notable : kNoNotable;
  const auto& list = sessions ? sessions : pulseNoSessions();
  // The callbacks below run after this pass, so they capture this handle by value and not the
  // reference s. Its get() may return null, which they check before reading.
  auto st = ctx.state(s);
  const Date now = playgrounds::PlaygroundClock::now();

  std::set<std::string> notableIDs;
  for (const auto& n : notables) notableIDs.insert(n.id());

  PulseSessionsInputs in;
  in.sessions = list;
  // Shared, so that the key handler keeps the ids alive after body returns. It holds ids rather
  // than pointers because it compares them with the focused id.
  auto visibleIDs = std::make_shared<std::vector<std::string>>();
  // The indices refer to *list and come already filtered and sorted. Filling both lists in the
  // same loop makes the arrow keys follow the order on screen. The pointers in in.visible stay
  // valid because in.sessions shares ownership of the list.
  for (std::size_t i : s.sessionsModel->filteredSortedIndices(*list, notableIDs, now)) {
    in.visible.push_back(&(*list)[i]);
    visibleIDs->push_back((*list)[i].id());
  }
  in.model = s.sessionsModel;
  in.hoveredSessionID = s.hoveredSessionID;
  in.focusedSessionID = s.focusedSessionID;
  in.setHovered = [st](std::optional<std::string> id) { st.update([&](State& v) { v.hoveredSessionID = std::move(id); }); };
  // Clears the hover only if this row still holds it. When the pointer moves from A to B, B may
  // report first; a plain reset from A would then wipe out B's hover.
  in.clearHoverIf = [st](const std::string& id) {
    if (auto* v = st.get(); v && v->hoveredSessionID == id) st.update([](State& x) { x.hoveredSessionID.reset(); });
  };
  // Focusing a row also gives the section key focus, so the arrows go on from the clicked row,
  // even when the click was in the activity feed.
  in.focus = [st](const std::string& id) {
    st.update([&](State& v) {
      v.focusedSessionID = id;
      v.sectionFocused = true;
    });
  };
  in.searchFocus = ctx.binding(s, &State::searchFocused);
  // The hint has to name the same key as the shortcut on the hidden button below.
  in.keyHint = platform::host::commandKeyHint("F");
  in.now = now;

  // The table walks its visible rows with the arrows and Return while it, or the filter bar in
  // it, has focus; the search field keeps its own keys, and every other key goes on.
  ui::View section = sessionsContainer(in)
                         .onTapGesture([st] { st.update([](State& v) { v.sectionFocused = true; }); })
                         .focusable()
                         .onKeyPress([st, visibleIDs](const ui::KeyPress& k) {
                           // Ignoring modified keys leaves combinations such as Command-F to their
                           // own handlers.
                           if (k.phase == ui::KeyPhase::up || k.modifiers != ui::EventModifiers::none) return ui::KeyResult::ignored;
                           const bool up = k.key == ui::KeyEquivalent::upArrow, down = k.key == ui::KeyEquivalent::downArrow;
                           const bool ret = k.key == ui::KeyEquivalent::returnKey;
                           const PulseState* v = st.get();
                           // The test for an empty list also protects front() below.
                           if ((!up && !down && !ret) || !v || v->searchFocused || visibleIDs->empty()) return ui::KeyResult::ignored;
                           std::optional<std::string> next;
                           if (ret) {
                             // The focused session may have been filtered out since it was chosen.
                             // Return then picks the first visible row, just as it does when
                             // nothing is focused.
                             const bool listed = v->focusedSessionID && std::ranges::find(*visibleIDs, *v->focusedSessionID) !=
                                                                            visibleIDs->end();
                             if (listed) return ui::KeyResult::handled;  // this design opens no detail view
                             next = visibleIDs->front();
                           } else {
                             next = movedFocus(*visibleIDs, v->focusedSessionID, up ? -1 : 1);
                           }
                           st.update([&](State& x) { x.focusedSessionID = next; });
                           return ui::KeyResult::handled;
                         })
                         .focused(ctx.binding(s, &State::sectionFocused))
                         // The table's fixed columns clip at the window's edge rather than widen the page.
                         .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()})
                         .clipped();

  ui::View page = ui::VStack(ui::HAlign::leading, 0,
                             {
                                 topBar(receiverLive),
                                 pulseDivider(),
                                 heroStrip(m),
                                 pulseDivider(),
                                 twoColumnSection(m, notables, in),
                                 pulseDivider(),
                                 section,
                                 pulseDivider(),
                                 footerStrip(m),
                             })
                      .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  // An invisible button of size zero that exists to carry the shortcut. Setting searchFocused
  // reaches the search field through the binding in in.searchFocus.
  ui::View focusSearch = ui::Button("", [st] { st.update([](State& v) { v.searchFocused = true; }); })
                             .keyboardShortcut('f', ui::EventModifiers::command)
                             .frame(0, 0)
                             .opacity(0)
                             .accessibilityLabel("Focus session search");
  // The button lies beside the scroll view, not in it, so it is no part of the page's layout.
  return ui::ZStack({ui::ScrollView(page, ui::ScrollAxes::vertical, false).background(ui::Fill(Pulse::canvas)), focusSearch});
}

}  // namespace skorvel
