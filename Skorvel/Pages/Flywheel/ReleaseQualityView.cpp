#include "Skorvel/Pages/Flywheel/ReleaseQualityView.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/Flywheel/FlywheelWorkspaceState.h"
#include "Skorvel/Pages/Flywheel/ComparisonSummaryView.h"
#include "Skorvel/Pages/Flywheel/FlywheelTexts.h"
#include "Skorvel/Pages/Flywheel/FlywheelViewPieces.h"
#include "Skorvel/Pages/Flywheel/RemediationLinkBadge.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pc = platform::concurrency;
namespace text = flywheeltext;
using flywheelview::hairline;

namespace {

struct Recommendation {
  const char* symbol;
  const char* title;
  const char* subtitle;
  ui::Color color;
};

Recommendation recommendationOf(ReleaseRecommendation r) {
  switch (r) {
    case ReleaseRecommendation::ship:
      return {"checkmark.seal.fill", "SHIP", "No blocking regressions detected", Zolva::Color::success};
    case ReleaseRecommendation::holdForReview: break;
    case ReleaseRecommendation::doNotShip:
      return {"xmark.seal.fill", "DO NOT SHIP", "Blocking regressions must be resolved", Zolva::Color::error};
  }
  return {"exclamationmark.triangle.fill", "HOLD FOR REVIEW", "Ambiguous results require human review", Zolva::Color::warning};
}

ui::View panel(ui::Views items, double inset) {
  return ui::VStack(ui::HAlign::center, 10, std::move(items))
      .padding(inset)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

ui::View emptyState() {
  return panel({ui::Image("checkmark.seal").font(ui::Font::system(32)).foreground(Zolva::Color::textGhost),
                ui::Text("No Release Quality Summary").font(Zolva::Font::heading).foreground(Zolva::Color::textMuted),
                ui::Text("Select a completed replay run to generate a release quality summary.")
                    .font(Zolva::Font::body)
                    .foreground(Zolva::Color::textFaint)
                    .multilineTextAlignment(ui::TextAlignment::center)},
               20);
}

ui::View loadingState() {
  return panel({ui::ProgressView().scaleEffect(0.6),
                ui::Text("Loading release quality data...").font(Zolva::Font::body).foreground(Zolva::Color::textMuted)},
               0);
}

ui::View errorState(const std::string& message, FlywheelWorkspaceState* state) {
  ui::View retry = ui::Button(ui::Text("Retry").font(Zolva::Font::bodyMedium).foreground(Zolva::Color::accent).padding(12, 4),
                              [state] { pc::spawnOnMain(state->loadReleaseQuality()); })
                       .buttonStyle(ui::PlainButtonStyle{})
                       .background(Zolva::Color::accent.opacity(0.12), ui::RoundedRectangle(6))
                       .overlay(ui::RoundedRectangle(6).strokeBorder(Zolva::Color::accent.opacity(0.5), 1));
  return panel({ui::Image("exclamationmark.triangle").font(ui::Font::system(28)).foreground(Zolva::Color::error),
                ui::Text("Failed to Load").font(Zolva::Font::heading).foreground(Zolva::Color::text),
                ui::Text(message).font(Zolva::Font::body).foreground(Zolva::Color::textMuted).multilineTextAlignment(ui::TextAlignment::center),
                retry},
               20);
}

ui::View cardShape(ui::View content) {
  return content.background(Zolva::Color::surface0)
      .clipShape(ui::RoundedRectangle(8))
      .overlay(ui::RoundedRectangle(8).strokeBorder(Zolva::Color::border, 1));
}

ui::View sectionHeader(const std::string& title, std::optional<std::size_t> count) {
  ui::Views items{ui::Text(title).font(Zolva::Font::sectionHeader).foreground(Zolva::Color::textGhost)};
  if (count)
    items.push_back(ui::Text(std::to_string(*count))
                        .font(Zolva::Font::badge)
                        .foreground(*count >= 1 ? Zolva::Color::textMuted : Zolva::Color::textGhost)
                        .padding(5, 1)
                        .background(Zolva::Color::surface2, ui::RoundedRectangle(4)));
  return ui::HStack(ui::VAlign::center, 6, std::move(items)).padding(ui::EdgeInsets{0, 0, 6, 0});
}

ui::View metaRow(const std::string& label, const std::string& value) {
  return ui::HStack(ui::VAlign::center, 8,
                    {ui::Text(label).font(Zolva::Font::caption).foreground(Zolva::Color::textFaint).frame(100, std::nullopt, ui::Alignment::leading()),
                     ui::Text(value).font(Zolva::Font::data).foreground(Zolva::Color::text).lineLimit(1), ui::Spacer()})
      .padding(16, 6);
}

ui::View emptySection(const std::string& title, const std::string& symbol) {
  return cardShape(ui::HStack(ui::VAlign::center, 6,
                              {ui::Image(symbol).font(ui::Font::system(12)), ui::Text(title).font(Zolva::Font::body)})
                       .foreground(Zolva::Color::success)
                       .padding(16, 10)
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));
}

template <class Item, class Row>
ui::View listSection(const std::string& title, const std::vector<Item>& items, const std::string& emptyTitle, Row row) {
  ui::Views body{sectionHeader(title, items.size())};
  if (items.empty()) {
    body.push_back(emptySection(emptyTitle, "checkmark.circle"));
  } else {
    ui::Views rows;
    for (const auto& item : items) {
      if (item.id != items.front().id) rows.push_back(hairline(Zolva::Color::borderSubtle));
      rows.push_back(row(item));
    }
    body.push_back(cardShape(ui::VStack(ui::HAlign::leading, 0, std::move(rows))
                                 .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})));
  }
  return ui::VStack(ui::HAlign::leading, 0, std::move(body));
}

ui::View releaseRegressionRow(const RegressionDetail& d) {
  ui::View badge = flywheelview::outlinedBadge(std::string(rawValue(d.severity)), text::severityColor(d.severity), 5, 2);
  auto pair = [](const char* label, const std::string& value, ui::Color valueColor) {
    return ui::HStack(ui::VAlign::center, 4,
                      {ui::Text(label).font(Zolva::Font::caption).foreground(Zolva::Color::textFaint),
                       ui::Text(value).font(Zolva::Font::data).foreground(valueColor)});
  };
  return ui::VStack(ui::HAlign::leading, 4,
                    {ui::HStack(ui::VAlign::center, 6,
                                {ui::Text(d.dimension).font(Zolva::Font::bodyMedium).foreground(Zolva::Color::text), badge, ui::Spacer()}),
                     ui::HStack(ui::VAlign::center, 10,
                                {pair("Baseline:", d.baselineValue, Zolva::Color::textMuted),
                                 pair("Candidate:", d.candidateValue, Zolva::Color::text)}),
                     ui::Text(d.description).font(Zolva::Font::caption).foreground(Zolva::Color::textFaint).lineLimit(3)})
      .padding(16, 10)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(d.isBlocking ? Zolva::Color::errorBg : ui::Color::clear());
}

ui::View releaseRemediationRow(const RemediationLink& link) {
  ui::Views items{ui::View(RemediationLinkBadge{link}), ui::Spacer()};
  if (link.assignee) items.push_back(flywheelview::assigneeLabel(*link.assignee));
  return ui::HStack(ui::VAlign::center, 10, std::move(items)).padding(16, 6);
}

ui::View loadedContent(const ReleaseQualitySummary& s) {
  const Recommendation r = recommendationOf(s.recommendation);
  ui::View hero = ui::HStack(ui::VAlign::center, 10,
                             {ui::Image(r.symbol).font(ui::Font::system(24, ui::FontWeight::semibold)).foreground(r.color),
                              ui::VStack(ui::HAlign::leading, 2,
                                         {ui::Text(r.title).font(Zolva::Font::displayMd).tracking(0.8).foreground(r.color),
                                          ui::Text(r.subtitle).font(Zolva::Font::caption).foreground(Zolva::Color::textMuted)}),
                              ui::Spacer()})
                      .padding(16)
                      .background(r.color.opacity(0.08))
                      .clipShape(ui::RoundedRectangle(8))
                      .overlay(ui::RoundedRectangle(8).strokeBorder(r.color.opacity(0.35), 1));
  ui::Views meta;
  const std::pair<const char*, std::string> rows[] = {{"Candidate", s.candidateLabel},
                                                      {"Baseline", s.baselineLabel},
                                                      {"Eval Sets", std::to_string(s.evalSetCount)},
                                                      {"Total Cases", std::to_string(s.totalCases)},
                                                      {"Generated", text::mediumDateTime(s.generatedAt)}};
  for (const auto& [label, value] : rows) {
    if (!meta.empty()) meta.push_back(hairline(Zolva::Color::borderSubtle));
    meta.push_back(metaRow(label, value));
  }
  ui::View summary = cardShape(ui::VStack(ui::HAlign::leading, 0,
                                          {sectionHeader("RELEASE SUMMARY", std::nullopt),
                                           ui::VStack(ui::HAlign::leading, 0, std::move(meta))})
                                   .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));
  return ui::ScrollView(ui::VStack(ui::HAlign::leading, 16,
                                   {hero, summary,
                                    ui::VStack(ui::HAlign::leading, 0,
                                               {sectionHeader("COMPARISON", std::nullopt), ui::View(ComparisonSummaryView{s.comparison})}),
                                    listSection("BLOCKING REGRESSIONS", s.blockingRegressions, "No blocking regressions", releaseRegressionRow),
                                    listSection("UNRESOLVED REMEDIATIONS", s.unresolvedRemediations, "No unresolved remediations",
                                                releaseRemediationRow)})
                            .padding(16));
}

// A coroutine of its own rather than a lambda's: the task may outlive the view value that made it.
pc::Task<void> loadIfMissing(FlywheelWorkspaceState* state, bool missing) {
  if (missing) co_await state->loadReleaseQuality();
}

}  // namespace

ui::View ReleaseQualityView::body(ui::Context& ctx) const {
  auto* state = &ctx.environment<FlywheelWorkspaceState>();
  const FlywheelLoadPhase& phase = state->releaseQualityPhase.get();
  const auto& selectedRun = state->selectedReplayRunID.get();
  const ReleaseQualitySummary* summary = state->releaseQualityOfSelectedRun();
  const bool missing = selectedRun && state->releaseQualityRunID.get() != selectedRun && !phase.isLoading();

  ui::View content = emptyState();
  if (phase.isLoading()) content = loadingState();
  else if (phase.isFailed()) content = errorState(phase.message, state);
  else if (phase.isLoaded() && summary) content = loadedContent(*summary);

  // No old verdict shows for another run: ask once for the selected run's own.
  return content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(Zolva::Color::bg)
      .task(ui::AnyValue(selectedRun.value_or("")), [state, missing] { return loadIfMissing(state, missing); });
}

}  // namespace skorvel
