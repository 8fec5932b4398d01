#include "Skorvel/Pages/Flywheel/FlywheelWorkspaceView.h"

#include <memory>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/Components/Shared/EvalBadges.h"
#include "Skorvel/Models/Flywheel/FlywheelWorkspaceState.h"
#include "Skorvel/Pages/Flywheel/CaseComparisonView.h"
#include "Skorvel/Pages/Flywheel/EvalSetDetailView.h"
#include "Skorvel/Pages/Flywheel/FlywheelStatusView.h"
#include "Skorvel/Pages/Flywheel/FlywheelTexts.h"
#include "Skorvel/Pages/Flywheel/FlywheelViewPieces.h"
#include "Skorvel/Pages/Flywheel/ReleaseQualityView.h"
#include "Skorvel/Pages/Flywheel/ReplayRunDetailView.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pc = platform::concurrency;
namespace text = flywheeltext;
using flywheelview::hairline;
using flywheelview::plain;
using State = FlywheelWorkspaceState;

namespace {

struct PageTab {
  FlywheelPage page;
  const char* label;
  const char* symbol;
};
constexpr PageTab kTabs[] = {{FlywheelPage::catalog, "Eval Sets", "tray.2"},
                             {FlywheelPage::replayRuns, "Replay Runs", "arrow.triangle.2.circlepath"},
                             {FlywheelPage::releaseQuality, "Release Quality", "checkmark.seal"}};

// Runs `change` inside `animation`, or at once when reduce motion is on.
void animated(bool reduceMotion, ui::Animation animation, const std::function<void()>& change) {
  if (reduceMotion) change();
  else ui::withAnimation(animation, change);
}

pc::Task<void> runLoad(State* state, pc::Task<void> (State::*load)()) { co_await (state->*load)(); }

std::function<pc::Task<void>()> loader(State* state, pc::Task<void> (State::*load)()) {
  return [state, load] { return runLoad(state, load); };
}

// After the selected run moves: its detail, comparison and remediations at once, then its release
// quality when that page is on show.
pc::Task<void> reloadSelectedRun(State* state) {
  auto token = co_await pc::currentTaskToken();
  pc::Executor* executor = co_await pc::currentTaskExecutor();
  auto detail = pc::spawn(*executor, state->loadSelectedReplayRun(), token);
  auto comparison = pc::spawn(*executor, state->loadComparison(), token);
  auto remediations = pc::spawn(*executor, state->loadRemediations(), token);
  (void)co_await detail;
  (void)co_await comparison;
  (void)co_await remediations;
  if (state->activePage.peek() == FlywheelPage::releaseQuality) co_await state->loadReleaseQuality();
}

ui::View errorBanner(State* state) {
  const auto& message = state->lastErrorMessage.get();
  if (!message) return ui::EmptyView();
  return ui::HStack(ui::VAlign::center, 6,
                    {ui::Image("exclamationmark.triangle.fill").font(ui::Font::system(11)).foreground(Zolva::Color::warning),
                     ui::Text(*message).font(Zolva::Font::caption).foreground(Zolva::Color::text).lineLimit(1),
                     ui::Spacer(),
                     plain(ui::Button(ui::Image("xmark").font(ui::Font::system(9, ui::FontWeight::bold)).foreground(Zolva::Color::textFaint),
                                      [state] { state->lastErrorMessage.set(std::nullopt); }))
                         .accessibilityLabel("Dismiss")})
      .padding(16, 6)
      .background(Zolva::Color::warningBg)
      .transition(ui::Transition::move(ui::Edge::top).combined(ui::Transition::opacity()));
}

ui::View tabBar(State* state, bool reduceMotion) {
  ui::Views tabs;
  for (const auto& tab : kTabs) {
    const bool active = state->activePage.get() == tab.page;
    const ui::Color color = active ? Zolva::Color::accent : Zolva::Color::textMuted;
    ui::View label = ui::HStack(ui::VAlign::center, 4,
                                {ui::Image(tab.symbol).font(ui::Font::system(10)), ui::Text(tab.label).font(Zolva::Font::tabItem)})
                         .foreground(color)
                         .padding(10, 6)
                         .background(active ? Zolva::Color::accent.opacity(0.12) : ui::Color::clear(), ui::RoundedRectangle(6));
    const FlywheelPage page = tab.page;
    tabs.push_back(plain(ui::Button(label, [state, reduceMotion, page] {
      animated(reduceMotion, Zolva::Motion::standard(), [state, page] { state->activePage.set(page); });
    })));
  }
  tabs.push_back(ui::Spacer());
  return ui::HStack(ui::VAlign::center, 0, std::move(tabs)).padding(10, 4).background(Zolva::Color::surface0);
}

ui::View sidebarHeader(const std::string& title, std::optional<std::size_t> count) {
  ui::Views items{ui::Text(title).font(Zolva::Font::sectionHeader).tracking(0.8).foreground(Zolva::Color::textFaint)};
  if (count)
    items.push_back(ui::Text(std::to_string(*count))
                        .font(Zolva::Font::badge)
                        .foreground(Zolva::Color::textGhost)
                        .padding(4, 1)
                        .background(Zolva::Color::surface2, ui::Capsule()));
  items.push_back(ui::Spacer());
  return ui::HStack(ui::VAlign::center, 4, std::move(items)).padding(10, 6);
}

ui::View emptyPlaceholder(const std::string& icon, const std::string& title, const std::string& explanation) {
  return ui::View(EvalEmptySection{icon, title, explanation}).frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

ui::View sidebarColumn(ui::View header, ui::View content) {
  return ui::VStack(ui::HAlign::leading, 0, {header, hairline(Zolva::Color::border), content.layoutPriority(1)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .background(Zolva::Color::surface0);
}

ui::View rowLabel(ui::View first, ui::View second, bool selected) {
  return ui::HStack(ui::VAlign::center, 6, {ui::VStack(ui::HAlign::leading, 2, {first, second}), ui::Spacer()})
      .padding(10, 6)
      .frame(std::nullopt, FlywheelWorkspaceView::sidebarRowHeight - 2)
      .background(selected ? Zolva::Color::surface2 : ui::Color::clear(), ui::RoundedRectangle(6))
      .contentShape(ui::Rectangle());
}

ui::View evalSetRow(State* state, const FlywheelEvalSetEntry& entry, bool reduceMotion) {
  const auto& selectedID = state->selectedEvalSetID.get();
  const bool selected = selectedID && *selectedID == entry.id;
  ui::Views second{ui::Text(std::to_string(entry.caseCount) + " cases").font(Zolva::Font::caption).foreground(Zolva::Color::textFaint)};
  if (entry.latestReplayStatus) second.push_back(ui::View(StatusDot{text::dotStatus(*entry.latestReplayStatus), 6}));
  second.push_back(ui::Text(text::relative(entry.lastUpdated)).font(Zolva::Font::dataXs).foreground(Zolva::Color::textGhost));
  ui::View label = rowLabel(ui::Text(entry.name)
                                .font(Zolva::Font::bodyMedium)
                                .foreground(selected ? Zolva::Color::text : Zolva::Color::textMuted)
                                .lineLimit(1),
                            ui::HStack(ui::VAlign::center, 4, std::move(second)), selected);
  return plain(ui::Button(label, [state, reduceMotion, id = entry.id] {
           animated(reduceMotion, Zolva::Motion::micro(), [state, id] {
             state->selectedEvalSetID.set(id);
             state->selectedReplayRunID.set(std::nullopt);
             state->selectedComparison.set(std::nullopt);
             state->selectedCaseResultID.set(std::nullopt);
             state->selectedProvenance.set(std::nullopt);
           });
         }));
}

ui::View replayRunRow(State* state, const ReplayRun& run, bool reduceMotion) {
  const auto& selectedID = state->selectedReplayRunID.get();
  const bool selected = selectedID && *selectedID == run.id;
  ui::View label = rowLabel(ui::Text(run.candidateLabel)
                                .font(Zolva::Font::bodyMedium)
                                .foreground(selected ? Zolva::Color::text : Zolva::Color::textMuted)
                                .lineLimit(1),
                            ui::HStack(ui::VAlign::center, 4,
                                       {ui::View(StatusDot{text::dotStatus(run.status), 6}),
                                        ui::Text(text::runStatusLabel(run.status)).font(Zolva::Font::caption).foreground(Zolva::Color::textFaint).lineLimit(1),
                                        ui::Text(text::relative(run.startedAt)).font(Zolva::Font::dataXs).foreground(Zolva::Color::textGhost)}),
                            selected);
  return plain(ui::Button(label, [state, reduceMotion, id = run.id] {
           animated(reduceMotion, Zolva::Motion::micro(), [state, id] {
             state->selectedReplayRunID.set(id);
             state->replayRunDetailPhase.set(FlywheelLoadPhase::idle());
             state->selectedComparison.set(std::nullopt);
             state->selectedCaseResultID.set(std::nullopt);
           });
         }));
}

// One row per item, built only while it is on show; rows read the state's list when they are
// built and leave an index past its end empty until the next render catches up.
template <class Item, class Row>
ui::View lazyList(State* state, platform::ui::Tracked<std::vector<Item>> State::*list, Row row) {
  const std::size_t count = (state->*list).get().size();
  auto at = [state, list](std::size_t i) -> const Item* {
    const auto& items = (state->*list).peek();
    return i < items.size() ? &items[i] : nullptr;
  };
  ui::View rows = ui::LazyVStack(
      ui::HAlign::center, 0, FlywheelWorkspaceView::sidebarRowHeight, count,
      [at](std::size_t i) -> std::uint64_t {
        const Item* item = at(i);
        return item ? std::hash<std::string>()(item->id) : i;
      },
      [at, row](std::size_t i) {
        const Item* item = at(i);
        return item ? row(*item).padding(ui::EdgeInsets{0, 0, 2, 0}) : ui::EmptyView();
      });
  return ui::ScrollView(rows.padding(4));
}

ui::View catalogSidebar(State* state, bool reduceMotion) {
  const auto& entries = state->evalSetEntries.get();
  const FlywheelLoadPhase& phase = state->catalogPhase.get();
  ui::View body = ui::EmptyView();
  if (phase.isLoading()) body = flywheelview::loadingPlaceholder("Loading eval sets...", true);
  else if (phase.isFailed()) body = flywheelview::errorPlaceholder(phase.message, loader(state, &State::loadCatalog));
  else if (entries.empty()) body = emptyPlaceholder("tray", "No Eval Sets", "Promote traces or issues to create eval sets.");
  else
    body = lazyList(state, &State::evalSetEntries,
                    [state, reduceMotion](const FlywheelEvalSetEntry& e) { return evalSetRow(state, e, reduceMotion); });
  return sidebarColumn(sidebarHeader("EVAL SETS", entries.size()), body);
}

ui::View replayRunSidebar(State* state, bool reduceMotion) {
  const auto& runs = state->replayRuns.get();
  const FlywheelLoadPhase& phase = state->replayRunsPhase.get();
  ui::View body = ui::EmptyView();
  if (phase.isLoading()) body = flywheelview::loadingPlaceholder("Loading replay runs...", true);
  else if (phase.isFailed()) body = flywheelview::errorPlaceholder(phase.message, loader(state, &State::loadReplayRuns));
  else if (runs.empty())
    body = emptyPlaceholder("arrow.triangle.2.circlepath", "No Replay Runs", "Trigger a replay run from an eval set to compare candidates.");
  else
    body = lazyList(state, &State::replayRuns, [state, reduceMotion](const ReplayRun& r) { return replayRunRow(state, r, reduceMotion); });
  return sidebarColumn(sidebarHeader("REPLAY RUNS", runs.size()), body);
}

// The run whose release quality the page shows, as its row on the Replay Runs page reads; the
// placeholder only while no run is selected.
ui::View releaseQualitySidebar(State* state, bool reduceMotion) {
  const ReplayRun* run = state->selectedReplayRun();
  ui::View body = run ? ui::VStack(ui::HAlign::leading, 0, {replayRunRow(state, *run, reduceMotion), ui::Spacer()})
                      : emptyPlaceholder("checkmark.seal", "Select a Replay Run", "Choose a completed replay run to view release quality.");
  return sidebarColumn(sidebarHeader("RELEASE QUALITY", std::nullopt), body);
}

ui::View catalogMainContent(State* state) {
  if (state->catalogPhase.get().isLoading()) return flywheelview::loadingPlaceholder("Loading catalog...", false);
  auto selected = state->selectedEvalSet();
  if (!selected)
    return emptyPlaceholder("tray.2", "Select an Eval Set", "Choose an eval set from the sidebar to view its cases and provenance.");
  return ui::View(EvalSetDetailView{std::move(*selected)});
}

// The selected case's comparison under the table; re-rendered on each change of the case selection
// without touching the table's run.
struct SelectedCaseComparison {
  ui::View body(ui::Context& ctx) const {
    auto caseResult = ctx.environment<State>().selectedCaseResult();
    if (!caseResult) return ui::EmptyView();
    return ui::VStack(ui::HAlign::center, 0,
                      {hairline(Zolva::Color::border),
                       ui::View(CaseComparisonView{std::move(*caseResult)}).frame(ui::FrameBounds{.maxHeight = 300})});
  }
  friend bool operator==(const SelectedCaseComparison&, const SelectedCaseComparison&) = default;
};

// The Replay Runs page's main column. Its own component so that the selected run is copied for the
// table once per change of the runs or of the run selection, never on a click on a case row.
struct ReplayRunsMainContent {
  ui::View body(ui::Context& ctx) const {
    auto* state = &ctx.environment<State>();
    if (state->replayRunsPhase.get().isLoading()) return flywheelview::loadingPlaceholder("Loading replay runs...", false);
    const FlywheelLoadPhase& detail = state->replayRunDetailPhase.get();
    if (detail.isLoading()) return flywheelview::loadingPlaceholder("Loading replay detail...", false);
    if (detail.isFailed()) return flywheelview::errorPlaceholder(detail.message, loader(state, &State::loadSelectedReplayRun));
    const ReplayRun* run = state->selectedReplayRun();
    if (!run)
      return ui::View(FlywheelStatusView{FlywheelStatusView::Info::noReplayRuns})
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
    return ui::VStack(ui::HAlign::center, 0,
                      {ui::View(ReplayRunDetailView{std::make_shared<const ReplayRun>(*run)}), ui::View(SelectedCaseComparison{})});
  }
  friend bool operator==(const ReplayRunsMainContent&, const ReplayRunsMainContent&) = default;
};

}  // namespace

ui::View FlywheelWorkspaceView::body(ui::Context& ctx) const {
  auto* state = &ctx.environment<State>();
  flywheelview::followRelativeClock(ctx);
  const bool reduceMotion = ctx.env().reduceMotion;
  const FlywheelPage page = state->activePage.get();

  ui::View sidebar = page == FlywheelPage::catalog      ? catalogSidebar(state, reduceMotion)
                     : page == FlywheelPage::replayRuns ? replayRunSidebar(state, reduceMotion)
                                                        : releaseQualitySidebar(state, reduceMotion);
  ui::View main = page == FlywheelPage::catalog      ? catalogMainContent(state)
                  : page == FlywheelPage::replayRuns ? ui::View(ReplayRunsMainContent{})
                                                     : ui::View(ReleaseQualityView{});
  ui::View content = ui::HStack(ui::VAlign::center, 0,
                                {sidebar.frame(sidebarWidth, std::nullopt), flywheelview::verticalHairline(Zolva::Color::border),
                                 main.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}).layoutPriority(1)});
  const bool hasError = state->lastErrorMessage.get().has_value();
  return ui::VStack(ui::HAlign::center, 0,
                    {errorBanner(state), tabBar(state, reduceMotion), hairline(Zolva::Color::border), content.layoutPriority(1)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(Zolva::Color::surface0)
      .animation(Zolva::Motion::standard(), ui::AnyValue(hasError))
      .task([state] { return runLoad(state, &State::load); })
      .onChange(ui::AnyValue(state->selectedReplayRunID.get()), [state] { pc::spawnOnMain(reloadSelectedRun(state)); });
}

}  // namespace skorvel
