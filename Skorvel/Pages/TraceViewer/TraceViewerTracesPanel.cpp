/*
 * Builds the trace list column and the narrow rail that replaces it, both from one shared
 * TraceViewerPlaygroundState. The panel stacks a header, filter chips, a section title, a lazily
 * built list and a connection footer; clicks and keys call back into the state, which the next
 * body reads again. The list and the rail share one toggle button, whose action goes through
 * toggleTraceList. A timed task in the panel redraws it once the live text runs out, since no
 * other event would mark that moment.
 */
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"

#include <chrono>
#include <cmath>

#include "Platform/Concurrency/Task.h"
#include "Platform/Host/KeyHints.h"
#include "Platform/UI/AccessibilityText.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/KeptPlacement.h"
#include "Platform/UI/ListKeys.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/ScrollReveal.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextKeptTail.h"
#include "Skorvel/Components/StatusIndicators.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceTitleTail.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerRunning.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
using ui::FontWeight;
using ui::VAlign;
using Filter = TraceViewerPlaygroundState::Filter;
using TraceViewerSample::SpanStatus;
using TraceViewerSample::TraceItem;

namespace {

// The lazy list and the reveal rectangle both work from these two numbers: row i starts at i * 58
// within the list, so row 3 starts at 174. A row drawn at another height would put the scroll
// positions out.
constexpr double rowHeight = 54, rowSpacing = 4;

// Takes the standard button look away, so a control shows just the fills and borders it draws
// itself.
ui::View plain(ui::View v) { return v.buttonStyle(ui::PlainButtonStyle{}); }

// `collapsed` tells where the button stands: true on the rail, false in the list header. It picks
// the chevron and the label and goes to toggleTraceList as `fromRail`. The shortcut is attached to
// the button, so a header that offers no rail does not bring it along.
ui::View railToggle(TraceViewerPlaygroundState* state, bool collapsed, bool closesDetail = false) {
  return plain(ui::Button(ui::Image(collapsed ? "chevron.right" : "chevron.left")
                              .font(ui::Font::system(11, FontWeight::semibold))
                              .foreground(C::textSecondary)
                              .frame(24, 24)
                              .contentShape(ui::Rectangle()),
                          [state, collapsed, closesDetail] { toggleTraceList(*state, collapsed, closesDetail); }))
      .keyboardShortcut(ui::KeyEquivalent('l'), ui::EventModifiers::command | ui::EventModifiers::shift)
      .help(traceListToggleHint(collapsed))
      .accessibilityLabel(collapsed ? "Show trace list" : "Collapse trace list");
}

ui::View header(TraceViewerPlaygroundState* state, bool offersRail) {
  // Without a rail to offer, an EmptyView takes the toggle's place, so the same row serves both
  // cases.
  return ui::HStack(VAlign::center, 4,
                    {ui::Text("TRACES").font(ui::Font::system(11, FontWeight::semibold)).tracking(1.4).foreground(C::textTertiary),
                     ui::Spacer(), offersRail ? railToggle(state, false) : ui::EmptyView(),
                     ui::Image("plus")
                         .font(ui::Font::system(12, FontWeight::semibold))
                         .foreground(C::textSecondary)
                         .frame(24, 24)
                         .background(ui::RoundedRectangle(6).fill(C::surfaceRaised))
                         .overlay(ui::RoundedRectangle(6).strokeBorder(C::border, 0.5))})
      .padding(ui::EdgeInsets{18, 16, 12, 16});
}

ui::View filterChip(TraceViewerPlaygroundState* state, const char* label, std::int64_t count, std::optional<ui::Color> dot,
                    Filter filter, bool selected) {
  // Grouped once, so the count on the chip and the one in its accessibility label cannot differ.
  const std::string shownCount = traceviewer::groupedCount(count);
  // A chip without a dot, such as "All", passes nullopt. The content keeps its natural width, so a
  // label or count is not cut to make room.
  ui::View content =
      ui::HStack(VAlign::center, 4,
                 {dot ? ui::Circle().fill(*dot).frame(5.5, 5.5) : ui::EmptyView(),
                  ui::Text(label).font(ui::Font::system(11, FontWeight::medium)).foreground(selected ? C::textPrimary : C::textSecondary),
                  ui::Text(shownCount).font(ui::Font::system(10.5)).foreground(C::textTertiary)})
          .fixedSize(true, false)
          .padding(ui::EdgeInsets{4, 7, 4, 7})
          .background(ui::RoundedRectangle(6).fill(selected ? C::surfaceSelected : C::surfaceRaised))
          .overlay(ui::RoundedRectangle(6).strokeBorder(selected ? C::borderStrong : C::border, 0.5));
  // The filter is captured by value; choosing a chip changes the state alone, and the list and the
  // chips follow when they are built again.
  return plain(ui::Button(content, [state, filter] { state->selectFilter(filter); }))
      .accessibilityLabel(ui::accessibilityCountedLabel(label, shownCount));
}

ui::View filterChips(TraceViewerPlaygroundState* state) {
  const auto counts = state->traceStatusCounts();
  // Read once for the four chips, so exactly one of them is marked in a given build when the
  // filter is one of theirs.
  const Filter selected = state->selectedFilter.get();
  return ui::HStack(VAlign::center, 5,
                    {filterChip(state, "All", counts.total, std::nullopt, Filter::all, selected == Filter::all),
                     filterChip(state, "OK", counts.ok, C::success, Filter::ok, selected == Filter::ok),
                     filterChip(state, "Warn", counts.warn, C::warning, Filter::warn, selected == Filter::warn),
                     filterChip(state, "Err", counts.error, C::danger, Filter::error, selected == Filter::error),
                     ui::Spacer(0)})
      .padding(ui::EdgeInsets{2, 12, 14, 12});
}

ui::View sectionHeader() {
  return ui::HStack(VAlign::center, 4,
                    {ui::Text("Today").font(ui::Font::system(11.5, FontWeight::semibold)).foreground(C::textSecondary),
                     ui::Image("chevron.down").font(ui::Font::system(8, FontWeight::bold)).foreground(C::textSecondary), ui::Spacer()})
      .padding(ui::EdgeInsets{0, 16, 8, 16});
}

// A running trace shows the running look; one gone silent a muted clock, as nothing is known of it.
ui::View runningGlyph(const SpanRun& run) {
  // The choice between clock and pulse depends on the time, so it is made inside the closure, from
  // the `now` it is handed, and not once when the row is built. The run is captured by value
  // because the closure can outlive the reference passed in.
  return readingRun(run, [run](platform::foundation::Date now) -> ui::View {
    if (hasNoEndRecorded(run, now))
      return ui::Image("clock").font(ui::Font::system(13)).foreground(C::textTertiary).accessibilityLabel(runStatusText(run, now));
    return ui::View(PulseIndicator{C::accent, 5}).frame(13, 13).accessibilityLabel("Running");
  });
}

// A running trace is handed on with its run, since its look depends on the clock; finished ones
// get a fixed symbol.
ui::View statusGlyph(SpanStatus status, const std::optional<SpanRun>& run) {
  if (status == SpanStatus::running && run) return runningGlyph(*run);
  const char* symbol = status == SpanStatus::ok     ? "checkmark.circle.fill"
                       : status == SpanStatus::warn ? "exclamationmark.circle.fill"
                                                    : "xmark.circle.fill";
  // Chosen by the same tests in the same order as the symbol above, so a new status needs a case
  // in both.
  const ui::Color color = status == SpanStatus::ok ? C::success : status == SpanStatus::warn ? C::warning : C::danger;
  return ui::Image(symbol).font(ui::Font::system(13)).foreground(color);
}

ui::View traceRowContent(const TraceItem& item, bool selected) {
  ui::View text =
      ui::VStack(ui::HAlign::leading, 5,
                 {// The title has the first line to itself but for the status: the time waits on the
                  // second. A run's name stays whole while its operation word gives way
                  // ("invoke_a… TravelAgent-proto"); other titles keep both ends.
                  ui::HStack(VAlign::center,
                             {ui::TextKeepingTail(item.title, int(traceviewer::runNameTailLength(item.title)))
                                  .font(ui::Font::system(13, FontWeight::semibold))
                                  .foreground(C::textPrimary)
                                  .lineLimit(1)
                                  .truncationMode(ui::TruncationMode::middle)
                                  .cutsOnPurpose()
                                  .layoutPriority(1),
                              ui::Spacer(), statusGlyph(item.status, item.run)}),
                  // Short of room the run id keeps both of its ends.
                  ui::HStack(VAlign::center, 6,
                             {ui::Text(item.runId)
                                  .font(ui::Font::monospaced(10.5))
                                  .foreground(C::textTertiary)
                                  .lineLimit(1)
                                  .truncationMode(ui::TruncationMode::middle)
                                  .cutsOnPurpose()
                                  .layoutPriority(1),
                              ui::Spacer(), ui::Text(item.time).font(ui::Font::system(11)).foreground(C::textTertiary).fixedSize(),
                              durationText(item.duration, item.run, ui::Font::monospaced(10.5), C::textTertiary, NoEndForm::dash).fixedSize()})})
          .padding(ui::EdgeInsets{9, 12, 9, 12});
  // The layers go from back to front: fill, border, accent bar, then the text, which must come
  // last to stay on top. The bar is 54 - 20 = 34 high, which leaves 10 above and below it when
  // centred in a row of the minimum height.
  return ui::ZStack(ui::Alignment::leading(),
                    {ui::RoundedRectangle(8).fill(selected ? C::surfaceSelected : ui::Color::clear()),
                     selected ? ui::RoundedRectangle(8).strokeBorder(C::border, 0.5) : ui::EmptyView(),
                     selected ? ui::RoundedRectangle(1.5).fill(C::accent).frame(2, rowHeight - 20).padding(ui::EdgeInsets{0, 1, 0, 0})
                              : ui::EmptyView(),
                     text})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = rowHeight, .alignment = ui::Alignment::leading()});
}

// One trace row; a component of its own so a selection change redraws only two rows.
struct TraceRow {
  // Not owned: the state must outlive the row and the click closure that keeps this pointer.
  TraceViewerPlaygroundState* state = nullptr;
  TraceItem item;
  // Whether the row is selected is asked of the state here rather than kept as a field, so a
  // selection change leaves the row's own values equal.
  ui::View body(ui::Context&) const {
    auto* st = state;
    // The closure keeps its own copy of the id, so a click does not depend on this row or its item
    // still being there.
    const std::string id = item.id;
    // The rectangular content shape lets a click land anywhere in the row, also where an
    // unselected row has a clear background.
    return plain(ui::Button(traceRowContent(item, state->isTraceSelected(item)).contentShape(ui::Rectangle()),
                            [st, id] { st->selectTrace(id); }))
        .help(item.title)
        .accessibilityLabel("Select trace " + item.title);
  }
  // Compares the state by its address and the item by its contents, so a changed title, status or
  // duration makes the row unequal.
  bool operator==(const TraceRow&) const = default;
};

// Stands for two cases, no traces loaded and none that pass the filter, so its text names both
// remedies.
ui::View emptyTraceState() {
  return ui::VStack(ui::HAlign::leading, 6,
                    {ui::Text("No traces").font(ui::Font::system(12.5, FontWeight::semibold)).foreground(C::textSecondary),
                     ui::Text("Load traces or adjust filters.").font(ui::Font::system(11.5)).foreground(C::textTertiary).lineLimit(2)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(12);
}

// Builds the scrolling rows, or the empty note, and scrolls to the row named by `reveal`.
ui::View list(TraceViewerPlaygroundState* state, TraceViewerPlaygroundState::RowReveal reveal) {
  const auto& items = state->traceItems();
  ui::View content;
  if (items.empty()) {
    content = ui::VStack(4, {emptyTraceState()});
  } else {
    // The rows are shared with the closures: the state's list may be rebuilt while they live.
    auto rows = std::make_shared<const std::vector<TraceItem>>(items);
    // Rows are keyed by a hash of the trace id, not by index, so a row keeps its identity when new
    // traces shift its position. The count and the fixed row height are given up front, so the
    // list can be measured without building each row.
    content = ui::LazyVStack(
        ui::HAlign::center, rowSpacing, rowHeight, rows->size(),
        [rows](size_t i) -> uint64_t { return std::hash<std::string>()((*rows)[i].id); },
        [rows, state](size_t i) { return ui::View(TraceRow{state, (*rows)[i]}); });
  }
  // A row the keys selected shows with the space between rows around it.
  const ui::Rect revealed(0, double(reveal.row) * (rowHeight + rowSpacing) - rowSpacing, 1, rowHeight + 2 * rowSpacing);
  // The revealed rectangle is one spacing larger than the row at either end: row 3 gives 3 * 58 -
  // 4 = 170 with a height of 62, around a row from 174 to 228. This holds because the content has
  // no top padding; adding some would have to shift the rectangle too. The reveal and the scroll
  // view must be given the same traceListScroll, or the wrong position would move.
  return ui::ScrollView(ui::scrollRevealing(content.padding(ui::EdgeInsets{0, 12, 12, 12}), state->traceListScroll, revealed, reveal.request),
                        ui::ScrollAxes::vertical, true, state->traceListScroll)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()});
}

}  // namespace

// `closesDetail` counts only when coming from the rail; collapsing the list leaves an open detail
// alone.
void toggleTraceList(TraceViewerPlaygroundState& state, bool fromRail, bool closesDetail) {
  using Choice = TraceViewerPlaygroundState::TraceListChoice;
  // The rail shows the list whatever made it the rail: the user's choice or the width.
  if (fromRail && closesDetail) state.closeDetail();
  // Stored as an explicit choice, in both directions, after any detail has been closed.
  state.setTraceListChoice(fromRail ? Choice::shown : Choice::collapsed);
}

std::string traceListToggleHint(bool collapsed) {
  // The "L" and the modifiers named here must match the shortcut set in railToggle, as nothing
  // ties the two together.
  return std::string(collapsed ? "Show the trace list (" : "Collapse the trace list (") + platform::host::commandShiftKeyHint("L") + ")";
}

ui::View TraceViewerTracesRail::body(ui::Context&) const {
  // Under the button, what the rail holds: the list's symbol and how many traces it shows.
  const std::size_t count = state->traceItems().size();
  // The singular is for exactly one: 0 gives "0 traces", 1 gives "1 trace". The text serves as
  // both tooltip and accessibility label.
  const std::string what = "Trace list, " + std::to_string(count) + (count == 1 ? " trace" : " traces");
  // The rail is 44 wide, so the count gets 36; a long number shrinks to as little as 0.6 of its
  // size before it would be cut. Symbol and number are combined into one accessibility element, so
  // they are read as the sentence above.
  ui::View contents = ui::VStack(ui::HAlign::center, 4,
                                 {ui::Image("list.bullet").font(ui::Font::system(12)).foreground(C::textTertiary),
                                  ui::Text(std::to_string(count))
                                      .font(ui::Font::monospaced(10))
                                      .foreground(C::textTertiary)
                                      .lineLimit(1)
                                      .minimumScaleFactor(0.6)})
                          .frame(TraceViewerTracesRail::width - 8, std::nullopt)
                          .accessibilityCombine()
                          .accessibilityLabel(what)
                          .help(what);
  // The button sits at the top and the spacer takes the remaining height. `showingClosesDetail` is
  // passed through so that the click also closes the detail where the two do not fit side by side.
  return ui::VStack(0, {railToggle(state, true, showingClosesDetail).padding(ui::EdgeInsets{16, 0, 0, 0}), contents.padding(ui::EdgeInsets{12, 0, 0, 0}), ui::Spacer()})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(C::panelBackground);
}

ui::View TraceViewerTracesPanel::body(State& s, ui::Context& ctx) const {
  // The closures below capture this pointer by value rather than the panel itself, which may be
  // gone when a key is pressed or the task wakes.
  TraceViewerPlaygroundState* st = state;
  const bool active = st->isConnectionActive();
  // The moment at which the footer's live text stops being true, on the same clock as the state's
  // now(); empty when there is nothing to wait for.
  const std::optional<double> expiry = st->liveTextExpiry();
  ui::View footer =
      ui::HStack(VAlign::center,
                 {ui::HStack(VAlign::center, 6,
                             {ui::Circle().fill(active ? C::success : C::textMuted).frame(7, 7),
                              ui::Text(st->connectionStatusText()).font(ui::Font::system(11.5)).foreground(C::textSecondary).lineLimit(1)})
                      .layoutPriority(1),
                  ui::Spacer(), ui::Image("gearshape").font(ui::Font::system(12.5, FontWeight::medium)).foreground(C::textSecondary)})
          .padding(ui::EdgeInsets{14, 16, 14, 16})
          .overlay(TraceViewerHDivider(), ui::Alignment::top());
  // "Receiver live" ends when the last arrival is older than the window: draw again then.
  auto handle = ctx.state(s);
  // Nothing here follows the selected span: while spans are selected or the neighbouring panels
  // change, the column keeps its placement and its pixels.
  // Focused by a click on it, the list takes the arrows, Home and End: they select the trace of
  // the row they move to.
  auto onKey = [st](const ui::KeyPress& k) {
    // Works out the target row from the key, the selected row and the row count. No result means
    // the key is not for the list, and answering `ignored` leaves it to other handlers.
    const auto row = ui::listRowForKey(k, st->selectedTraceRow(), st->traceItems().size());
    if (!row) return ui::KeyResult::ignored;
    st->selectTraceRow(*row);
    return ui::KeyResult::handled;
  };
  // The kept picture is given the same opaque colour that the column fills itself with, so the two
  // must stay equal. Focus, keys and the task are attached outside the kept parts.
  return ui::keptPicture(ui::keptPlacement(ui::VStack(0, {header(st, offersRail), filterChips(st), sectionHeader(), list(st, st->traceRowReveal.get()), footer})
                                               .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                                               .background(C::panelBackground)),
                         0, C::panelBackground)
      .focusable()
      .onKeyPress(onKey)
      .task(ui::AnyValue(expiry.value_or(-1.0)), [st, expiry, handle]() -> platform::concurrency::Task<void> {
        // The task is tied to the expiry, with -1 standing for none, so a later arrival that moves
        // the expiry gives it a new value. Without an expiry there is nothing to redraw for.
        if (!expiry) co_return;
        // With an expiry of 100 and a clock at 97.5 the wait is 2.5 and the sleep 2.501 seconds;
        // the extra millisecond puts the redraw just past the limit rather than on it. An expiry
        // already past skips the sleep and redraws at once.
        const double wait = *expiry - st->now();
        if (wait > 0)
          co_await platform::concurrency::sleepFor(std::chrono::duration_cast<platform::concurrency::Duration>(
              std::chrono::duration<double>(wait + 0.001)));
        // The body never reads the number; raising it changes the panel's state, and that is what
        // makes the footer be worked out again.
        handle.update([](State& x) { ++x.clockTick; });
      });
}

}  // namespace skorvel
