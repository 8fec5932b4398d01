#include "Skorvel/Pages/Flywheel/EvalSetDetailView.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextWidth.h"
#include "Skorvel/Pages/Evals/Components/Shared/EvalBadges.h"
#include "Skorvel/Models/Flywheel/FlywheelWorkspaceState.h"
#include "Skorvel/Pages/Flywheel/FlywheelTexts.h"
#include "Skorvel/Pages/Flywheel/FlywheelViewPieces.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pc = platform::concurrency;
namespace text = flywheeltext;
using flywheelview::hairline;

namespace {

std::pair<const char*, ui::Color> statusAttributes(ReplayRunStatus status) {
  switch (status) {
    case ReplayRunStatus::queued: return {"Queued", Zolva::Color::textFaint};
    case ReplayRunStatus::running: return {"Running", Zolva::Color::accent};
    case ReplayRunStatus::succeeded: return {"Succeeded", Zolva::Color::success};
    case ReplayRunStatus::completedWithRegressions: return {"Regressions", Zolva::Color::error};
    case ReplayRunStatus::completedWithFailures: return {"Failures", Zolva::Color::warning};
    case ReplayRunStatus::failed: break;
  }
  return {"Failed", Zolva::Color::error};
}

std::pair<const char*, ui::Color> kindAttributes(EvalCaseProvenanceKind kind) {
  switch (kind) {
    case EvalCaseProvenanceKind::traceSummary: return {"Trace", Zolva::Color::success};
    case EvalCaseProvenanceKind::alert: return {"Alert", Zolva::Color::error};
    case EvalCaseProvenanceKind::intelligenceCluster: return {"Cluster", Zolva::Color::warning};
    case EvalCaseProvenanceKind::traceReview: break;
  }
  return {"Review", Zolva::Color::info};
}

ui::View metadataItem(const std::string& label, const std::string& value) {
  return ui::VStack(ui::HAlign::leading, 1,
                    {ui::Text(label).font(Zolva::Font::labelXs).tracking(0.5).foreground(Zolva::Color::textGhost),
                     ui::Text(value).font(Zolva::Font::data).foreground(Zolva::Color::textMuted)});
}

ui::View provenanceBadge(const std::string& label, std::int64_t count, ui::Color color) {
  return ui::HStack(ui::VAlign::center, 2,
                    {ui::Circle().fill(color).frame(5, 5),
                     ui::Text(std::to_string(count)).font(Zolva::Font::badge).foreground(color),
                     ui::Text(label).font(Zolva::Font::badge).foreground(color.opacity(0.7))})
      .padding(6, 2)
      .background(color.opacity(0.10), ui::Capsule());
}

pc::Task<void> loadProvenance(FlywheelWorkspaceState* state) { co_await state->loadProvenance(); }

using Column = flywheelview::TableColumn;
using flywheelview::inColumn;
constexpr Column kColumns[] = {{"ITEM ID", 140, ui::HAlign::leading},
                               {"KIND", 80, ui::HAlign::leading},
                               {"SOURCE", std::nullopt, ui::HAlign::leading},
                               {"PROMOTED", 120, ui::HAlign::trailing}};
// Where SOURCE would be narrower than its texts, PROMOTED lends it room down to this ("12h ago").
constexpr double kPromotedLeast = 64;
constexpr double kRowInsets = 2 * 16;

using Columns = std::array<Column, std::size(kColumns)>;

// The columns of a list `width` wide whose widest source text is `sourceWidth`.
Columns columnsFor(double width, double sourceWidth) {
  Columns columns;
  std::ranges::copy(kColumns, columns.begin());
  const double sourceRoom = width - kRowInsets - *kColumns[0].width - *kColumns[1].width - *kColumns[3].width;
  columns[3].width = std::clamp(*kColumns[3].width - (sourceWidth - sourceRoom), kPromotedLeast, *kColumns[3].width);
  return columns;
}

// Measured once per list: the first few hundred cases stand for the rest.
double widestSource(const std::vector<EvalCaseProvenance>& cases) {
  constexpr std::size_t kMeasured = 400;
  double widest = 0;
  for (std::size_t i = 0; i < cases.size() && i < kMeasured; ++i)
    widest = std::max(widest, ui::oneLineTextWidth(text::sourceText(cases[i]), Zolva::Font::caption));
  return widest;
}

ui::View caseRow(const EvalCaseProvenance& c, const Columns& columns) {
  const auto [kind, color] = kindAttributes(c.kind);
  return ui::VStack(ui::HAlign::leading, 0,
                    {ui::HStack(ui::VAlign::center, 0,
                                {inColumn(ui::Text(c.evalItemID).font(Zolva::Font::dataSm).foreground(Zolva::Color::textMuted).lineLimit(1).textSelection(true),
                                          columns[0]),
                                 inColumn(ui::Text(text::upper(kind))
                                              .font(Zolva::Font::badge)
                                              .foreground(color)
                                              .padding(4, 1)
                                              .background(color.opacity(0.12), ui::RoundedRectangle(4)),
                                          columns[1]),
                                 inColumn(ui::Text(text::sourceText(c)).font(Zolva::Font::caption).foreground(Zolva::Color::textFaint).lineLimit(1),
                                          columns[2]),
                                 inColumn(ui::Text(text::relative(c.promotedAt)).font(Zolva::Font::dataXs).foreground(Zolva::Color::textGhost),
                                          columns[3])})
                         .padding(16, 6)
                         .frame(std::nullopt, EvalSetDetailView::caseRowHeight - 1),
                     hairline(Zolva::Color::borderSubtle)});
}

const EvalCaseProvenance* caseAt(const FlywheelWorkspaceState* state, std::size_t i) {
  const auto& provenance = state->selectedProvenance.peek();
  if (!provenance || i >= provenance->cases.size()) return nullptr;
  return &provenance->cases[i];
}

ui::View noCases() {
  return ui::View(EvalEmptySection{"doc.text", "No Cases", "This eval set has no cases yet. Promote traces or issues to populate it."})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

// Rows read the state's provenance when they are built (a copy per frame would cost as much as the
// frame); a row past its end, before the next render catches up, is left empty.
ui::View caseList(FlywheelWorkspaceState* state, std::size_t count) {
  if (count == 0) return noCases();
  const auto& provenance = state->selectedProvenance.peek();
  const double sourceWidth = provenance ? widestSource(provenance->cases) : 0;
  return ui::GeometryReader([state, count, sourceWidth](ui::Size size) {
    const Columns columns = columnsFor(size.width, sourceWidth);
    ui::Views titles;
    for (const auto& column : columns)
      titles.push_back(inColumn(ui::Text(column.title).font(Zolva::Font::tableHeader).tracking(0.5).foreground(Zolva::Color::textGhost), column));
    // Rows are built only as they scroll into view.
    ui::View rows = ui::LazyVStack(
        ui::HAlign::leading, 0, EvalSetDetailView::caseRowHeight, count,
        [state](std::size_t i) -> std::uint64_t {
          const auto* c = caseAt(state, i);
          return c ? std::hash<std::string>()(c->id) : i;
        },
        [state, columns](std::size_t i) {
          const auto* c = caseAt(state, i);
          return c ? caseRow(*c, columns) : ui::EmptyView();
        });
    return ui::VStack(ui::HAlign::leading, 0,
                      {ui::HStack(ui::VAlign::center, 0, std::move(titles)).padding(16, 4).background(Zolva::Color::surface1),
                       hairline(Zolva::Color::border), ui::ScrollView(rows)});
  });
}

}  // namespace

ui::View EvalSetDetailView::body(ui::Context& ctx) const {
  auto* state = &ctx.environment<FlywheelWorkspaceState>();
  flywheelview::followRelativeClock(ctx);
  const FlywheelLoadPhase& phase = state->provenancePhase.get();
  const auto& loaded = state->selectedProvenance.get();
  const EvalSetProvenance& counts = loaded ? *loaded : entry.provenance;

  ui::Views title{ui::Text(entry.name).font(Zolva::Font::heading).foreground(Zolva::Color::text)};
  if (entry.latestReplayStatus) {
    const auto [label, color] = statusAttributes(*entry.latestReplayStatus);
    title.push_back(ui::HStack(ui::VAlign::center, 4,
                               {ui::Circle().fill(color).frame(6, 6), ui::Text(label).font(Zolva::Font::badge).foreground(color)})
                        .padding(6, 4)
                        .background(color.opacity(0.12), ui::Capsule()));
  }
  title.push_back(ui::Spacer());
  title.push_back(ui::Text(entry.id).font(Zolva::Font::dataXs).foreground(Zolva::Color::textGhost).textSelection(true));

  ui::Views metadata{metadataItem("CASES", std::to_string(entry.caseCount)),
                     metadataItem("UPDATED", text::relative(entry.lastUpdated)), ui::Spacer()};
  if (phase.isIdle()) {
    ui::View label = ui::HStack(ui::VAlign::center, 4,
                                {ui::Image("arrow.clockwise").font(ui::Font::system(9)), ui::Text("Load Provenance").font(Zolva::Font::badge)})
                         .foreground(Zolva::Color::accent)
                         .padding(6, 4)
                         .background(Zolva::Color::accent.opacity(0.12), ui::RoundedRectangle(4));
    metadata.push_back(flywheelview::plain(ui::Button(label, [state] { pc::spawnOnMain(loadProvenance(state)); })));
  }

  ui::Views strip;
  if (counts.fromTraceSummaries >= 1) strip.push_back(provenanceBadge("Traces", counts.fromTraceSummaries, Zolva::Color::success));
  if (counts.fromAlerts >= 1) strip.push_back(provenanceBadge("Issues", counts.fromAlerts, Zolva::Color::error));
  if (counts.fromIntelligenceClusters >= 1)
    strip.push_back(provenanceBadge("Clusters", counts.fromIntelligenceClusters, Zolva::Color::warning));

  ui::Views header{ui::HStack(ui::VAlign::firstTextBaseline, 6, std::move(title))};
  if (!entry.description.empty())
    header.push_back(ui::Text(entry.description).font(Zolva::Font::body).foreground(Zolva::Color::textMuted).lineLimit(2));
  header.push_back(ui::HStack(ui::VAlign::center, 12, std::move(metadata)));
  if (!strip.empty()) header.push_back(ui::HStack(ui::VAlign::center, 4, std::move(strip)));

  ui::View content = noCases();
  if (phase.isLoading()) {
    content = ui::VStack(ui::HAlign::center, 6,
                         {ui::ProgressView().scaleEffect(0.6),
                          ui::Text("Loading provenance...").font(Zolva::Font::caption).foreground(Zolva::Color::textFaint)})
                  .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  } else if (phase.isFailed()) {
    content = flywheelview::errorPlaceholder(phase.message, [state] { return loadProvenance(state); });
  } else if (phase.isLoaded() && loaded) {
    content = caseList(state, loaded->cases.size());
  }

  return ui::VStack(ui::HAlign::leading, 0,
                    {// The header keeps its height (a two-line description); the cases take the rest.
                     ui::VStack(ui::HAlign::leading, 6, std::move(header))
                         .fixedSize(false, true)
                         .padding(16, 10)
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                         .background(Zolva::Color::surface0),
                     hairline(Zolva::Color::border), content.layoutPriority(1)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .background(Zolva::Color::surface0)
      .task(ui::AnyValue(entry.id), [state] { return loadProvenance(state); });
}

}  // namespace skorvel
