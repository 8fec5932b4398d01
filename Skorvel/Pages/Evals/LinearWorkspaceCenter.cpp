#include "Skorvel/Pages/Evals/LinearWorkspaceCenter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Platform/UI/AccessibilityText.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/EvalLinearVisual.h"
#include "Skorvel/Pages/Evals/EvalsStillPart.h"
#include "Skorvel/Pages/Evals/LinearRunRow.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;
using RunRow = EvalLinearWorkspaceState::RunRow;

std::string_view title(EvalLinearSortOrder order) {
  switch (order) {
    case EvalLinearSortOrder::started: return "Started";
    case EvalLinearSortOrder::score: return "Score";
    case EvalLinearSortOrder::issues: return "Issues";
  }
  return "Started";
}

namespace {

std::string lowerTitle(EvalLinearSortOrder order) {
  std::string t(title(order));
  t[0] = char(t[0] - 'A' + 'a');
  return t;
}

const ui::FrameBounds fullWidthLeading{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()};

struct RunGroupSpec {
  const char* title;
  EvalLinearStatus status;
  const char* emptyText;
};
constexpr RunGroupSpec runGroups[] = {
    {"TRIAGE", EvalLinearStatus::failed, "No triage items \u00B7 all gates green"},
    {"IN PROGRESS", EvalLinearStatus::running, "No active runs \u00B7 queue something to start"},
    {"QUEUED", EvalLinearStatus::queued, "No queued runs \u00B7 pull from triage to add"},
    {"COMPLETED", EvalLinearStatus::passed, "No completed runs \u00B7 check back soon"},
};

// A group's title bar; hovering shows two ornamental glyphs.
struct GroupHeader {
  std::string title;
  int count = 0;
  struct State {
    bool hovered = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    auto glyph = [](const char* name, std::string label) {
      return ui::Image(name)
          .font(ui::Font::system(11, ui::FontWeight::semibold))
          .foreground(LinearPalette::textGhost)
          .frame(14, 14)
          .accessibilityLabel(std::move(label))
          .transition(ui::Transition::opacity());
    };
    return ui::HStack(VAlign::center, 8,
                      {ui::Image("chevron.down")
                           .font(ui::Font::system(9, ui::FontWeight::semibold))
                           .foreground(LinearPalette::textFaint)
                           .frame(12, 12),
                       ui::HStack(VAlign::center, 8,
                                  {ui::Text(title).font(LinearType::eyebrow).tracking(1).foreground(LinearPalette::textFaint),
                                   ui::Text(std::to_string(count)).font(LinearType::monoSm).monospacedDigit().foreground(LinearPalette::textGhost)})
                           .accessibilityLabel(ui::accessibilityCountedLabel(title, std::to_string(count))),
                       ui::Spacer(),
                       ui::If(s.hovered, glyph("ellipsis", title + " options"), ui::EmptyView()),
                       ui::If(s.hovered, glyph("plus", "Add to " + title), ui::EmptyView())})
        .padding(12, 0)
        .frame(std::nullopt, 28)
        .background(ui::Rectangle().fill(EvalLinearVisual::groupHeaderBandFill))
        .contentShape(ui::Rectangle())
        .animation(ui::Animation::easeOut(0.12), ui::AnyValue(s.hovered))
        .onHover([st](bool inside) {
          if (const State* cur = st.get(); cur && cur->hovered == inside) return;
          st.update([inside](State& v) { v.hovered = inside; });
        });
  }
};

// The visible rows of one snapshot, compared by what they show.
struct VisibleRows {
  std::shared_ptr<const EvalLinearWorkspaceState> snapshot;
  std::vector<size_t> rows;
  friend bool operator==(const VisibleRows& a, const VisibleRows& b) {
    if (a.rows.size() != b.rows.size()) return false;
    if (a.snapshot == b.snapshot) return a.rows == b.rows;
    for (size_t i = 0; i < a.rows.size(); ++i)
      if (!(a.snapshot->runs[a.rows[i]] == b.snapshot->runs[b.rows[i]])) return false;
    return true;
  }
};

// What the run table (or the empty state in its place) shows.
struct BoardKey {
  VisibleRows visible;
  std::optional<EvalLinearWorkspaceState::EmptyState> emptyState;
  bool canStartRun = false;
  bool compact = false;
  EvalLinearSortOrder sortOrder = EvalLinearSortOrder::started;
  std::optional<std::string> selectedRunID;
  friend bool operator==(const BoardKey&, const BoardKey&) = default;
};

// What the set picker and summary line show.
struct SubToolbarKey {
  std::shared_ptr<const EvalLinearWorkspaceState> snapshot;
  size_t visible = 0;
  EvalLinearSortOrder sortOrder = EvalLinearSortOrder::started;
  friend bool operator==(const SubToolbarKey& a, const SubToolbarKey& b) {
    return a.visible == b.visible && a.sortOrder == b.sortOrder &&
           (a.snapshot == b.snapshot || (a.snapshot->breadcrumbSetName == b.snapshot->breadcrumbSetName &&
                                         a.snapshot->evalSets == b.snapshot->evalSets));
  }
};

// What the gates and trend panels show.
struct PanelsKey {
  std::vector<EvalLinearWorkspaceState::GateRow> gates;
  std::vector<double> trend;
  std::optional<double> quality;
  std::string setName;
  bool compact = false;
  friend bool operator==(const PanelsKey&, const PanelsKey&) = default;
};

// A gate row under the board, tinted under the pointer.
ui::View gateRow(const EvalLinearWorkspaceState::GateRow& gate) {
  return linearHoverTint(ui::HStack(VAlign::center, 10,
                    {ui::View(LinearStatusIcon{gate.status, 14}),
                     ui::VStack(HAlign::leading, 1,
                                {ui::Text(gate.title).font(LinearType::body).foreground(LinearPalette::text),
                                 ui::Text(gate.detail).font(LinearType::meta).foreground(LinearPalette::textFaint)}),
                     ui::Spacer(),
                     ui::Text(gate.value)
                         .font(LinearType::mono)
                         .monospacedDigit()
                         .foreground(gate.status == EvalLinearStatus::failed ? EvalLinearVisual::danger : LinearPalette::text)})
      .padding(0, 9), 5);
}

using CenterState = LinearWorkspaceCenter::State;
using FollowUp = std::function<void(std::optional<EvalLinearSortOrder>)>;
using Snapshot = std::shared_ptr<const EvalLinearWorkspaceState>;
using IDAction = EvalLinearWorkspaceActions::IDAction;

// The first of `forms` (a line, then shorter ones) that fits on one line whole; the shortest where none does.
ui::View oneLineGivingWay(const std::vector<std::string>& forms, const std::function<ui::View(ui::View)>& style) {
  ui::Views views;
  for (const auto& form : forms) views.push_back(style(ui::Text(form).lineLimit(1)));
  return ui::ViewThatFits(std::move(views), ui::ScrollAxes::horizontal);
}

// The set picker and the summary line.
ui::View subToolbarView(const EvalLinearWorkspaceState& state, const IDAction& select, size_t count,
                        const std::string& sortWord) {
  ui::Views pickerItems;
  if (state.evalSets.empty()) {
    pickerItems.push_back(ui::Text("No eval sets"));
  } else {
    for (const auto& set : state.evalSets)
      pickerItems.push_back(ui::Button(set.name, [select, id = set.id] { if (select) select(id); }));
  }
  ui::View pickerLabel =
      ui::HStack(VAlign::center, 6,
                 {ui::Circle().fill(EvalLinearVisual::accent).frame(6, 6),
                  // The set's name reads whole; the summary beside it gives way.
                  ui::Text(state.breadcrumbSetName).font(LinearType::bodyEm).foreground(LinearPalette::text).lineLimit(1).fixedSize(),
                  ui::Image("chevron.down").font(ui::Font::system(8, ui::FontWeight::semibold)).foreground(LinearPalette::textFaint)})
          .padding(10, 0)
          .frame(std::nullopt, 28);
  return ui::HStack(VAlign::center, 10,
                 {ui::MenuWithoutIndicator(pickerLabel, std::move(pickerItems))
                      .buttonStyle(ui::PlainButtonStyle{})
                      .frame(std::nullopt, 28)
                      .accessibilityLabel("Selected eval set: " + state.breadcrumbSetName),
                  oneLineGivingWay({fmt::format("{} visible \u00B7 grouped by status \u00B7 sorted by {}", count, sortWord),
                                    fmt::format("{} visible \u00B7 sorted by {}", count, sortWord), fmt::format("{} visible", count)},
                                   [](ui::View text) {
                                     return text.font(ui::Font::system(11, ui::FontWeight::regular, ui::FontDesign::monospaced))
                                         .foreground(LinearPalette::textFaint);
                                   }),
                  ui::Spacer(0)})
          .padding(12, 0)
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 40, .maxHeight = 40})
          .background(ui::Rectangle().fill(EvalLinearVisual::sectionBandFill));
}

// The snapshot's empty state in place of the board.
ui::View emptyStateView(const EvalLinearWorkspaceState& state, const std::function<void()>& start) {
  const auto [titleText, message] = LinearWorkspaceCenter::emptyStateTexts(*state.emptyState);
  ui::Views lines{ui::Text(titleText).font(LinearType::titleLg).foreground(LinearPalette::text),
                  ui::Text(message).font(LinearType::body).foreground(LinearPalette::textMuted)};
  if (state.actionAvailability.canStartRun)
    lines.push_back(ui::Button(ui::Text("Start run").foreground(EvalLinearVisual::accentHi),
                               [start] { if (start) start(); })
                        .buttonStyle(ui::BorderlessButtonStyle{})
                        .padding(ui::EdgeInsets{4, 0, 0, 0}));
  return ui::VStack(HAlign::leading, 10, std::move(lines)).frame(fullWidthLeading).padding(40, 56);
}

// The run table: column header and the visible runs in four status groups.
ui::View runTableView(ui::StateHandle<CenterState> st, const Snapshot& snapshot, const IDAction& select,
                      const std::vector<size_t>& visible, EvalLinearSortOrder sortOrder, bool isCompact, const FollowUp& followUp) {
  const EvalLinearWorkspaceState& state = *snapshot;
  auto plainHeader = [](std::string text) {
    return ui::Text(std::move(text)).font(LinearType::eyebrow).tracking(0.8).foreground(LinearPalette::textGhost).lineLimit(1).fixedSize();
  };
  auto sortHeader = [st, current = sortOrder, followUp](std::string text, EvalLinearSortOrder order) {
    const bool active = current == order;
    ui::Views parts;
    if (text != "Result") parts.push_back(ui::Spacer(0));
    parts.push_back(ui::Text(text).font(LinearType::eyebrow).tracking(0.8).lineLimit(1).fixedSize().foreground(
        active ? LinearPalette::text : LinearPalette::textGhost));
    if (active)
      parts.push_back(ui::Image("chevron.down").font(ui::Font::system(8, ui::FontWeight::bold)).foreground(EvalLinearVisual::accent));
    return ui::Button(ui::HStack(VAlign::center, 4, std::move(parts)),
                      [st, order, followUp] {
                        const CenterState* cur = st.get();
                        if (!cur || cur->sortOrder == order) return;
                        st.update([order](CenterState& v) { v.sortOrder = order; });
                        followUp(order);
                      })
        .buttonStyle(ui::PlainButtonStyle{})
        .accessibilityLabel("Sort runs by " + text);
  };
  namespace T = EvalRunTable;
  const LinearRunColumns columns = LinearRunColumns::fitting(state.runs, visible);
  ui::View tableHeader =
      isCompact ? ui::HStack(VAlign::center, {plainHeader("Run"), ui::Spacer(), sortHeader("Result", EvalLinearSortOrder::score)})
                : ui::HStack(VAlign::center, T::spacing,
                             {ui::Text("").frame(T::status, std::nullopt),
                              columns.idCell(plainHeader("ID")),
                              columns.evaluatorCell(plainHeader("Evaluator")),
                              ui::Spacer(T::gap),
                              sortHeader("Score", EvalLinearSortOrder::score).frame(T::score, std::nullopt, ui::Alignment::trailing()),
                              plainHeader("Latency").frame(T::latency, std::nullopt, ui::Alignment::trailing()),
                              plainHeader("Runtime").frame(T::runtime, std::nullopt, ui::Alignment::trailing()),
                              sortHeader("Started", EvalLinearSortOrder::started).frame(T::started, std::nullopt, ui::Alignment::trailing()),
                              sortHeader("Issues", EvalLinearSortOrder::issues).frame(T::issues, std::nullopt, ui::Alignment::trailing()),
                              ui::Text("").frame(T::chevron, std::nullopt)});
  tableHeader = tableHeader.padding(16, 0).frame(std::nullopt, 30).accessibilityHidden();

  ui::Views board{tableHeader};
  if (visible.empty()) {
    board.push_back(ui::VStack(HAlign::leading, 6,
                               {ui::Text("No runs match these filters").font(LinearType::bodyEm).foreground(LinearPalette::text),
                                ui::Text("Clear search, status, or issue filters to return to the full run list.")
                                    .font(LinearType::meta)
                                    .foreground(LinearPalette::textFaint)})
                        .frame(fullWidthLeading)
                        .padding(12, 20));
  } else {
    for (const auto& group : runGroups) {
      auto members = std::make_shared<std::vector<size_t>>();
      for (size_t i : visible)
        if (state.runs[i].status == group.status) members->push_back(i);
      ui::Views rows{ui::View(GroupHeader{group.title, int(members->size())})};
      if (members->empty()) {
        rows.push_back(ui::Text(group.emptyText)
                           .font(LinearType::meta.italicized())
                           .foreground(LinearPalette::textFaint)
                           .padding(12, 12)
                           .frame(fullWidthLeading));
      } else {
        // Only the rows on show are made; every row has the same height.
        namespace T = EvalRunTable;
        auto key = [snapshot, members](size_t i) {
          return std::hash<std::string>{}(snapshot->runs[(*members)[i]].id);
        };
        auto row = [snapshot, members, compact = isCompact, select, columns](size_t i) {
          std::shared_ptr<const RunRow> r(snapshot, &snapshot->runs[(*members)[i]]);
          const std::string id = r->id;
          const bool selected = snapshot->selectedRunID == id;
          return ui::View(LinearRunRow{std::move(r), selected, compact, [select, id] { if (select) select(id); }, columns}).id(id);
        };
        rows.push_back(ui::LazyVStack(HAlign::center, 2, isCompact ? T::compactRowHeight : T::rowHeight, members->size(),
                                      std::move(key), std::move(row)));
      }
      board.push_back(ui::VStack(HAlign::center, 2, std::move(rows)));
    }
  }
  return ui::VStack(HAlign::center, 6, std::move(board));
}

// The quality gates beside (or above) the score trend.
ui::View panelsView(const EvalLinearWorkspaceState& state, bool isCompact) {
  ui::Views gateRows;
  for (const auto& g : state.gates) gateRows.push_back(gateRow(g).id(g.id));
  ui::View gatesPanel =
      ui::VStack(HAlign::leading, 10,
                 {ui::HStack(VAlign::center, 8,
                             {ui::Text("Quality gates").font(LinearType::label).tracking(-0.2).foreground(LinearPalette::text),
                              ui::Text(state.breadcrumbSetName).font(LinearType::meta).foreground(LinearPalette::textFaint).lineLimit(1),
                              ui::Spacer(),
                              ui::Text(std::to_string(state.gates.size()))
                                  .font(LinearType::monoSm)
                                  .monospacedDigit()
                                  .foreground(LinearPalette::textFaint)}),
                  ui::VStack(HAlign::center, 2, std::move(gateRows))})
          .padding(0, 18)
          .padding(16, 0);
  const auto [change, good] = LinearWorkspaceCenter::trendChange(state.trendSeries);
  ui::View chart = state.trendSeries.size() < 2
                       ? ui::Text("No trend yet")
                             .font(LinearType::meta)
                             .foreground(LinearPalette::textFaint)
                             .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                       : ui::View(LinearSparkline{state.trendSeries, EvalLinearVisual::success, 1.75});
  ui::Views days;
  const char* dayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  for (const char* day : dayNames) {
    days.push_back(ui::Text(day)
                       .font(ui::Font::system(9, ui::FontWeight::regular, ui::FontDesign::monospaced))
                       .foreground(LinearPalette::textGhost));
    if (std::string_view(day) != "Sun") days.push_back(ui::Spacer());
  }
  ui::View dayAxis = ui::HStack(VAlign::center, 0, std::move(days));
  ui::View trendPanel =
      ui::VStack(HAlign::leading, 8,
                 {ui::HStack({ui::Text("Trend").font(LinearType::bodyEm).foreground(LinearPalette::text), ui::Spacer(),
                              ui::Text("Last 12d").font(LinearType::monoSm).foreground(LinearPalette::textFaint)}),
                  ui::ZStack(ui::Alignment::topLeading(), {chart}).frame(std::nullopt, 100),
                  dayAxis,
                  ui::HStack(VAlign::firstTextBaseline, 6,
                             {ui::Text("QUALITY").font(LinearType::eyebrow).tracking(1).foreground(LinearPalette::textFaint),
                              ui::Text(state.qualityScore && std::isfinite(*state.qualityScore)
                                           ? fmt::format("{:.2f}", *state.qualityScore)
                                           : std::string("n/a"))
                                  .font(LinearType::titleLg)
                                  .monospacedDigit()
                                  .foreground(LinearPalette::text),
                              ui::Spacer(),
                              ui::View(LinearDelta{change, good, "%.1f%%"})})
                      .padding(ui::EdgeInsets{4, 0, 0, 0})})
          .padding(0, 18)
          .padding(16, 0);
  ui::View split = isCompact ? ui::VStack(HAlign::leading, 12, {gatesPanel.frame(fullWidthLeading), trendPanel.frame(fullWidthLeading)})
                             : ui::HStack(VAlign::top, 12,
                                          {gatesPanel.frame(fullWidthLeading),
                                           trendPanel.frame(260, std::nullopt, ui::Alignment::leading())});
  return split.padding(0, 6).background(ui::Rectangle().fill(EvalLinearVisual::sectionBandFill));
}

}  // namespace

std::vector<size_t> LinearWorkspaceCenter::visibleRunIndices(const EvalLinearWorkspaceState& state, std::string_view query,
                                                            EvalLinearSortOrder order) {
  auto runs = state.filteredRunIndices(EvalLinearRunStatusFilter::all, false, query);
  const auto& rows = state.runs;
  // Only strictly greater values move ahead, so ties and NaN scores keep their order.
  if (order == EvalLinearSortOrder::score)
    std::ranges::stable_sort(runs, [&](size_t a, size_t b) { return rows[a].score > rows[b].score; });
  if (order == EvalLinearSortOrder::issues)
    std::ranges::stable_sort(runs, [&](size_t a, size_t b) { return rows[a].issues > rows[b].issues; });
  return runs;
}

std::vector<RunRow> LinearWorkspaceCenter::visibleRuns(const EvalLinearWorkspaceState& state, std::string_view query,
                                                      EvalLinearSortOrder order) {
  std::vector<RunRow> runs;
  for (size_t i : visibleRunIndices(state, query, order)) runs.push_back(state.runs[i]);
  return runs;
}

std::pair<std::string, std::string> LinearWorkspaceCenter::emptyStateTexts(const EvalLinearWorkspaceState::EmptyState& e) {
  using K = EvalLinearWorkspaceState::EmptyState::Kind;
  switch (e.kind) {
    case K::noEvalSets:
      return {"No eval sets", "Create an eval set from pinned traces to start running production checks."};
    case K::noSelectedEvalSet: return {"Select an eval set", "Choose a persisted eval set to inspect runs and gates."};
    case K::noRuns: return {"No runs for this eval set", "Start a replay or live eval run for the selected set."};
    case K::runInProgress:
      return {"Eval run in progress", "The current eval is running. Results will appear here when it finishes."};
    case K::noSnapshots:
      return {"No replay snapshots", "Replay mode is available after a trace snapshot is captured for this eval set."};
    case K::loadFailure: return {"Eval store could not load", e.message};
  }
  return {};
}

std::pair<double, bool> LinearWorkspaceCenter::trendChange(const std::vector<double>& series) {
  if (series.size() < 2 || series.front() == 0 || !std::isfinite(series.front())) return {0, true};
  const double d = (series.back() - series.front()) / series.front() * 100;
  if (!std::isfinite(d)) return {0, true};
  return {d, d >= 0};
}

ui::View LinearWorkspaceCenter::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const EvalLinearWorkspaceState& state = *snapshot;
  const std::vector<size_t> visible = visibleRunIndices(state, query, s.sortOrder);
  const std::string sortWord = lowerTitle(s.sortOrder);

  // Keeps the first visible run selected when the pane appears and when the query or order changes.
  // Parts that did not render again keep this handler: it reads what the pane was given last.
  s.latest->snapshot = snapshot;
  s.latest->query = query;
  auto followUp = [st, latest = s.latest, acts = actions](std::optional<EvalLinearSortOrder> order) {
    const State* cur = st.get();
    const auto snap = latest->snapshot;
    if (!snap) return;
    const auto runs = visibleRunIndices(*snap, latest->query, order.value_or(cur ? cur->sortOrder : EvalLinearSortOrder::started));
    if (runs.empty()) return;
    const std::string& first = snap->runs[runs.front()].id;
    if (snap->selectedRunID == first) return;
    if (acts.selectRun) acts.selectRun(first);
  };

  // ---- Sub-toolbar: set picker and summary -------------------------------------------------------
  ui::View subToolbar = evalsStillPart(SubToolbarKey{snapshot, visible.size(), s.sortOrder},
                                       [snapshot = snapshot, select = actions.selectSet, count = visible.size(), sortWord] {
                                         return subToolbarView(*snapshot, select, count, sortWord);
                                       },
                                       0, EvalLinearVisual::dashboardCanvas);

  // ---- Board ----------------------------------------------------------------------------------------
  ui::Views sections;
  int failedGates = 0;
  for (const auto& g : state.gates) failedGates += g.status == EvalLinearStatus::failed;
  BoardKey boardKey{{snapshot, visible}, state.emptyState, state.actionAvailability.canStartRun, isCompact, s.sortOrder,
                    state.selectedRunID};
  if (state.emptyState) {
    sections.push_back(evalsStillPart(std::move(boardKey), [snapshot = snapshot, start = actions.startRun] {
      return emptyStateView(*snapshot, start);
    }, 0, EvalLinearVisual::dashboardCanvas));
  } else {
    // The counters change with the gates and the query; the table below them only with the rows.
    int issueTotal = 0;
    bool anyIssue = false;
    for (size_t i : visible) {
      issueTotal += state.runs[i].issues;
      anyIssue |= state.runs[i].issues >= 1;
    }
    auto stat = [](std::string label, std::string value, bool alert) {
      return ui::VStack(HAlign::trailing, 1,
                        {ui::Text(value).font(LinearType::mono).monospacedDigit().foreground(alert ? EvalLinearVisual::danger
                                                                                                 : LinearPalette::text),
                         ui::Text(label).font(LinearType::meta).foreground(LinearPalette::textGhost)})
          .frame(ui::FrameBounds{.minWidth = 44, .alignment = ui::Alignment::trailing()})
          .accessibilityCombine()
          .accessibilityLabel(label + ": " + value);
    };
    ui::View header = ui::HStack(
        VAlign::center, 10,
        {ui::VStack(HAlign::leading, 3,
                    {ui::HStack(VAlign::center, 8,
                                {ui::Text("Runs").font(LinearType::label).foreground(LinearPalette::text),
                                 ui::Text(std::to_string(visible.size()))
                                     .font(LinearType::monoSm)
                                     .monospacedDigit()
                                     .foreground(EvalLinearVisual::accentHi)
                                     .padding(7, 2)
                                     .background(ui::Capsule().fill(EvalLinearVisual::accent.opacity(0.16)))}),
                     oneLineGivingWay({state.breadcrumbSetName + " \u00B7 all runtimes \u00B7 " + sortWord,
                                       state.breadcrumbSetName + " \u00B7 " + sortWord, state.breadcrumbSetName},
                                      [](ui::View text) { return text.font(LinearType::meta).foreground(LinearPalette::textFaint); })}),
         ui::Spacer(),
         stat("Gates", std::to_string(failedGates), failedGates > 0),
         stat("Issues", std::to_string(issueTotal), anyIssue),
         stat("Queue", std::to_string(state.queueCount), false)})
                          .padding(12, 12);

    ui::View table = evalsStillPart(std::move(boardKey), [st, snapshot = snapshot, select = actions.selectRun, visible,
                                                          sortOrder = s.sortOrder, isCompact = isCompact, followUp] {
      return runTableView(st, snapshot, select, visible, sortOrder, isCompact, followUp);
    }, 0, EvalLinearVisual::dashboardCanvas);
    sections.push_back(ui::VStack(HAlign::center, 6, {header, table})
                           .padding(0, 6)
                           .background(ui::Rectangle().fill(EvalLinearVisual::dashboardCanvas)));

    // ---- Gates and trend ------------------------------------------------------------------------
    PanelsKey panelsKey{state.gates, state.trendSeries, state.qualityScore, state.breadcrumbSetName, isCompact};
    sections.push_back(evalsStillPart(std::move(panelsKey), [snapshot = snapshot, isCompact = isCompact] {
      return panelsView(*snapshot, isCompact);
    }, 0, EvalLinearVisual::dashboardCanvas));
  }

  ui::View scroll = ui::ScrollView(ui::VStack(HAlign::leading, 16, std::move(sections)).padding(16), ui::ScrollAxes::vertical, false);
  return ui::VStack(HAlign::center, 0, {subToolbar, scroll})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(ui::Rectangle().fill(EvalLinearVisual::dashboardCanvas))
      .onAppear([followUp] { followUp(std::nullopt); })
      .onChange(ui::AnyValue(query), [followUp] { followUp(std::nullopt); });
}

}  // namespace skorvel
