#include "Skorvel/Pages/Intelligence/SegmentedSummariesView.h"

#include <memory>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/AccessibilityText.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Models/Intelligence/IntelligenceTexts.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pf = platform::foundation;
namespace text = intelligencetext;
using ui::HAlign;
using ui::VAlign;

namespace {

using Buckets = std::vector<IntelligenceSegmentBucket>;

ui::View pill(const char* label, std::int64_t value, ui::Color color) {
  return ui::HStack(VAlign::center, 3,
                    {ui::Text(std::to_string(value)).font(LinearType::monoSm).foreground(color),
                     ui::Text(label).font(LinearType::monoMicro).tracking(0.9).foreground(LinearPalette::textFaint)})
      .padding(6, 3)
      .background(ui::RoundedRectangle(4).fill(ui::Color::white(1, 0.035)))
      .fixedSize()
      .accessibilityLabel(ui::accessibilityCountedLabel(label, std::to_string(value)));
}

ui::Color emphasised(std::int64_t count, ui::Color color) { return count >= 1 ? color : LinearPalette::text; }

ui::View bucketRow(const IntelligenceSegmentBucket& b) {
  ui::View value = ui::VStack(HAlign::leading, 2,
                              {ui::Text(pf::uppercased(title(b.dimension))).font(Zolva::Font::labelXs).tracking(0.8).foreground(LinearPalette::textFaint),
                               ui::Text(text::bucketValue(b))
                                   .font(LinearType::monoSm)
                                   .foreground(LinearPalette::text)
                                   .lineLimit(1)
                                   .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()})
                       .frame(ui::FrameBounds{.minWidth = 140, .alignment = ui::Alignment::leading()});
  ui::View pills = ui::HStack(VAlign::center, 4,
                              {pill("CLUSTERS", b.clusterCount, LinearPalette::text), pill("TRACES", b.traceCount, LinearPalette::text),
                               pill("FBK", b.negativeFeedbackCount, emphasised(b.negativeFeedbackCount, LinearPalette::danger)),
                               pill("REV", b.escalatedReviewCount, emphasised(b.escalatedReviewCount, LinearPalette::warning)),
                               pill("ALERTS", b.openAlertCount, emphasised(b.openAlertCount, LinearPalette::danger))});
  ui::View priority = ui::VStack(HAlign::trailing, 2,
                                 {ui::Text("PRIORITY").font(LinearType::monoMicro).tracking(0.9).foreground(LinearPalette::textFaint),
                                  ui::Text(text::fixed(b.priorityScore, 1))
                                      .font(LinearType::mono)
                                      .foreground(SegmentedSummariesView::priorityColor(b.priorityScore))})
                          .fixedSize();
  return ui::HStack(VAlign::center, 12, {value, pills, ui::Spacer(6), priority})
      .padding(12)
      .background(ui::RoundedRectangle(10).fill(LinearPalette::canvasLift))
      .overlay(ui::RoundedRectangle(10).strokeBorder(LinearPalette::hairlineMd, 1))
      .accessibilityCombine()
      .accessibilityLabel(text::bucketAccessibilityLabel(b));
}

}  // namespace

ui::View LinearSegmentedControl(const std::string& label, const std::vector<std::string>& options, std::size_t selected,
                                std::function<void(std::size_t)> choose) {
  ui::Views segments;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const bool on = i == selected;
    segments.push_back(ui::Button(ui::Text(options[i])
                                      .font(on ? LinearType::metaEm : LinearType::meta)
                                      .foreground(on ? LinearPalette::text : LinearPalette::textMuted)
                                      .lineLimit(1)
                                      // A segment shares out the width but never below its title's.
                                      .fixedSize()
                                      .padding(10, 3)
                                      .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                                      .background(ui::RoundedRectangle(5).fill(on ? LinearPalette::hairlineHi : ui::Color::clear()))
                                      .contentShape(ui::RoundedRectangle(5)),
                                  [choose, i] {
                                    if (choose) choose(i);
                                  })
                           .buttonStyle(ui::PlainButtonStyle{})
                           .accessibilityLabel(options[i]));
  }
  return ui::HStack(VAlign::center, 2, std::move(segments))
      .padding(2)
      .background(ui::RoundedRectangle(7).fill(ui::Color::white(1, 0.035)))
      .overlay(ui::RoundedRectangle(7).strokeBorder(LinearPalette::hairlineMd, 1))
      .accessibilityIdentifier(label);
}

ui::Color SegmentedSummariesView::priorityColor(double score) {
  if (score >= 75) return LinearPalette::danger;
  if (score >= 50) return LinearPalette::warning;
  if (score >= 25) return LinearPalette::info;
  return LinearPalette::textMuted;
}

ui::View SegmentedSummariesView::body(ui::Context& ctx) const {
  auto& state = ctx.environment<IntelligenceWorkspaceState>();
  IntelligenceWorkspaceState* target = &state;
  const auto& buckets = state.segmentBuckets();
  const IntelligenceLoadPhase& phase = state.segmentsPhase();

  std::vector<std::string> titles;
  std::size_t selected = 0;
  for (std::size_t i = 0; i < allIntelligenceDimensions.size(); ++i) {
    titles.emplace_back(title(allIntelligenceDimensions[i]));
    if (allIntelligenceDimensions[i] == state.segmentDimension()) selected = i;
  }
  // The state takes the new dimension; the picker follows once it has.
  ui::View picker = LinearSegmentedControl("Dimension", titles, selected, [target](std::size_t i) {
    platform::concurrency::spawnOnMain(target->updateSegmentDimension(allIntelligenceDimensions[i]));
  });

  ui::Views titleRow{ui::Text("SEGMENTED SUMMARY").font(LinearType::eyebrow).tracking(1.2).foreground(LinearPalette::textFaint),
                     ui::Spacer()};
  if (phase.isLoading()) titleRow.push_back(ui::ProgressView().scaleEffect(0.6).frame(14, 14));
  titleRow.push_back(ui::Text(std::to_string(buckets.size()) + " buckets").font(LinearType::meta).foreground(LinearPalette::textMuted));
  ui::View header = ui::VStack(HAlign::leading, 8, {ui::HStack(VAlign::center, std::move(titleRow)), picker})
                        .padding(16, 12)
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                        .background(LinearPalette::canvasLift);

  ui::View content;
  if (phase.isLoading() && buckets.empty()) {
    content = ui::VStack(HAlign::center, 8,
                         {ui::ProgressView(), ui::Text("Loading segmented summary…").font(LinearType::meta).foreground(LinearPalette::textMuted)})
                  .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  } else if (phase.isFailed()) {
    content = ui::View(LinearRouteEmptyState{"exclamationmark.triangle", "Segmented summary", "Segmented summary unavailable",
                                             phase.message, std::string("Retry"),
                                             [target] { platform::concurrency::spawnOnMain(target->loadSegmentedSummary()); }});
  } else if (!buckets.empty()) {
    auto shared = std::make_shared<const Buckets>(buckets);
    content = ui::ScrollView(
        ui::LazyVStack(HAlign::leading, 8,
                       {ui::ForEach(
                           shared->size(), [shared](std::size_t i) { return std::hash<std::string>()((*shared)[i].id()); },
                           [shared](std::size_t i) { return bucketRow((*shared)[i]); })})
            .padding(16),
        ui::ScrollAxes::vertical, true);
  } else {
    content = ui::View(LinearRouteEmptyState{"chart.bar", "Segmented summary", "No segmented data",
                                             "This dimension has no aggregated production signals yet. Try another "
                                             "segment or load a broader trace set.",
                                             std::nullopt,
                                             {}});
  }
  return ui::VStack(HAlign::leading, 0,
                    {header, ui::View(LinearDivider{ui::Axis::horizontal, LinearPalette::hairlineMd}),
                     content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                                   .alignment = ui::Alignment::topLeading()})})
      .background(LinearPalette::canvas);
}

}  // namespace skorvel
