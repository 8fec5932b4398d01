#include "Skorvel/Pages/Intelligence/ClusterRowView.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/AccessibilityText.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/Intelligence/IntelligenceTexts.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pf = platform::foundation;
using ui::HAlign;
using ui::VAlign;

namespace {

std::string upper(std::string_view text) { return pf::uppercased(text); }

// A rounded chip: fill and a 1-point outline in one shape.
ui::View chip(ui::View content, double horizontal, double vertical, ui::Color fill, ui::Color outline) {
  return content.padding(horizontal, vertical)
      .background(ui::RoundedRectangle(4).fill(fill))
      .overlay(ui::RoundedRectangle(4).strokeBorder(outline, 1));
}

ui::View metric(const char* label, std::int64_t value, std::optional<ui::Color> emphasis) {
  return ui::VStack(HAlign::leading, 1,
                    {ui::Text(label).font(Zolva::Font::labelXs).tracking(0.8).foreground(LinearPalette::textFaint),
                     ui::Text(std::to_string(value)).font(LinearType::monoSm).foreground(emphasis.value_or(LinearPalette::text))})
      .accessibilityLabel(ui::accessibilityCountedLabel(label, std::to_string(value)));
}

std::optional<ui::Color> whenPositive(std::int64_t count, ui::Color color) {
  return count > 0 ? std::optional<ui::Color>(color) : std::nullopt;
}

}  // namespace

ui::View ClusterRowView::body(ui::Context&) const {
  const ui::Color band = tint(cluster.priorityBand);
  ui::View header = ui::HStack(VAlign::firstTextBaseline, 8,
                               {ui::Text(cluster.title)
                                    .font(LinearType::bodyEm)
                                    .foreground(LinearPalette::text)
                                    .lineLimit(2)
                                    .fixedSize(false, true),
                                ui::Spacer(0), ui::View(PriorityBandChip{cluster.priorityBand, true})});
  ui::View subLabel = ui::HStack(
      VAlign::center, 4,
      {ui::Image(std::string(symbolName(cluster.category))).font(ui::Font::system(9, ui::FontWeight::semibold)),
       ui::Text(std::string(title(cluster.category))).font(Zolva::Font::dataXs),
       ui::Text("·").font(Zolva::Font::dataXs).foreground(LinearPalette::textGhost),
       ui::Text(std::string(title(cluster.kind))).font(Zolva::Font::dataXs).lineLimit(1)})
                           .foreground(LinearPalette::textFaint);
  ui::View metrics = ui::HStack(
      VAlign::center, 12,
      {metric("TRACES", cluster.traceCount, std::nullopt),
       metric("FBK", cluster.negativeFeedbackCount, whenPositive(cluster.negativeFeedbackCount, LinearPalette::danger)),
       metric("REV", cluster.escalatedReviewCount, whenPositive(cluster.escalatedReviewCount, LinearPalette::warning)),
       metric("ALERTS", cluster.openAlertCount, whenPositive(cluster.openAlertCount, LinearPalette::danger)),
       ui::Spacer(0)});
  ui::View row =
      ui::HStack(VAlign::top, 8,
                 {ui::RoundedRectangle(2).fill(band).frame(ui::FrameBounds{.minWidth = 3, .maxWidth = 3, .maxHeight = ui::infinity}),
                  ui::VStack(HAlign::leading, 4, {header, subLabel, metrics})})
          .fixedSize(false, true)
          .padding(12, 8)
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
          .background(ui::RoundedRectangle(10).fill(isSelected ? ui::Color::white(1, 0.055) : LinearPalette::canvasLift))
          .overlay(ui::RoundedRectangle(10).strokeBorder(isSelected ? LinearPalette::accent.opacity(0.65) : LinearPalette::hairlineMd, 1))
          .contentShape(ui::RoundedRectangle(10));
  ui::View tappable = ui::Button(row, onTap).buttonStyle(ui::PlainButtonStyle{});
  tappable = tappable.accessibilityCombine().accessibilityLabel(intelligencetext::clusterRowAccessibilityLabel(cluster));
  if (isSelected) tappable = tappable.accessibilityAddTraits("selected");
  return tappable;
}

ui::View PriorityBandChip::body(ui::Context&) const {
  const ui::Color t = tint(band);
  const double dot = compact ? 6 : 8;
  ui::View content = ui::HStack(VAlign::center, 4,
                                {ui::Circle().fill(t).frame(dot, dot),
                                 ui::Text(upper(title(band)))
                                     .font(compact ? LinearType::monoMicro : LinearType::monoSm)
                                     .tracking(0.9)
                                     .foreground(t)
                                     .lineLimit(1)});
  return chip(content, compact ? 4 : 6, compact ? 2 : 3, t.opacity(0.12), t.opacity(0.35))
      .fixedSize()
      .accessibilityCombine()
      .accessibilityLabel("Priority " + std::string(title(band)));
}

ui::View ClusterStatusChip::body(ui::Context&) const {
  const ui::Color t = tint(status);
  ui::View content = ui::Text(upper(title(status))).font(LinearType::monoSm).tracking(0.9).foreground(t).lineLimit(1);
  return chip(content, 6, 3, t.opacity(0.12), t.opacity(0.35))
      .fixedSize()
      .accessibilityCombine()
      .accessibilityLabel("Status " + std::string(title(status)));
}

ui::View ClusterCategoryChip::body(ui::Context&) const {
  ui::View content = ui::HStack(VAlign::center, 4,
                                {ui::Image(std::string(symbolName(category))).font(ui::Font::system(10, ui::FontWeight::semibold)),
                                 ui::Text(upper(title(category))).font(LinearType::monoSm).tracking(0.9).lineLimit(1)})
                         .foreground(LinearPalette::textMuted);
  return chip(content, 6, 3, ui::Color::white(1, 0.035), LinearPalette::hairlineMd)
      .fixedSize()
      .accessibilityCombine()
      .accessibilityLabel("Category " + std::string(title(category)));
}

ui::View AffectedDimensionChip::body(ui::Context&) const {
  ui::View content = ui::HStack(
      VAlign::center, 4,
      {ui::Text(upper(label)).font(LinearType::monoMicro).tracking(0.9).foreground(LinearPalette::textFaint).fixedSize(),
       ui::Text(value)
           .font(LinearType::monoSm)
           .foreground(LinearPalette::text)
           .lineLimit(1)
           .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()});
  return chip(content, 6, 3, ui::Color::white(1, 0.035), LinearPalette::hairlineMd)
      .accessibilityCombine()
      .accessibilityLabel(label + " " + value);
}

ui::View StatSignalCell::body(ui::Context&) const {
  return ui::VStack(HAlign::leading, 2,
                    {ui::Text(upper(label)).font(LinearType::monoMicro).tracking(0.9).foreground(LinearPalette::textFaint).lineLimit(1),
                     ui::Text(value).font(LinearType::mono).foreground(emphasis.value_or(LinearPalette::text)).lineLimit(1)})
      .padding(8, 8)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(ui::RoundedRectangle(10).fill(LinearPalette::canvasLift))
      .overlay(ui::RoundedRectangle(10).strokeBorder(LinearPalette::hairlineMd, 1))
      .accessibilityCombine()
      .accessibilityLabel(label + ": " + value);
}

}  // namespace skorvel
