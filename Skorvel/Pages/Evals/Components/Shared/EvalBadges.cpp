#include "Skorvel/Pages/Evals/Components/Shared/EvalBadges.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;

ui::Color EvalQualityScoreHelper::tierColor(std::string_view tier) {
  const std::string t = platform::foundation::uppercased(tier);
  if (t == "F") return Zolva::Color::error;
  if (t == "D") return Zolva::Color::nodeTool;
  if (t == "C") return Zolva::Color::nodeInference;
  if (t == "B") return Zolva::Color::accent;
  if (t == "A") return Zolva::Color::nodeSafety;
  if (t == "S" || t == "S+") return Zolva::Color::nodeAgent;
  return Zolva::Color::textFaint;
}

std::string EvalStatusPill::label(EvalRunStatus status) {
  switch (status) {
    case EvalRunStatus::running: return "Running";
    case EvalRunStatus::passed: return "Passed";
    case EvalRunStatus::failed: return "Failed";
    case EvalRunStatus::partial: return "Partial";
    case EvalRunStatus::error: return "Error";
  }
  return "Passed";
}

ui::Color EvalStatusPill::color(EvalRunStatus status) {
  switch (status) {
    case EvalRunStatus::running: return Zolva::Color::accent;
    case EvalRunStatus::passed: return Zolva::Color::nodeSafety;
    case EvalRunStatus::failed:
    case EvalRunStatus::error: return Zolva::Color::error;
    case EvalRunStatus::partial: return Zolva::Color::nodeTool;
  }
  return Zolva::Color::error;
}

ui::View EvalStatusPill::body(ui::Context&) const {
  const ui::Color c = color(status);
  return ui::HStack(ui::VAlign::center, 4, {ui::Circle().fill(c).frame(6, 6), ui::Text(label(status)).font(Zolva::Font::badge).foreground(c)})
      .padding(6, 0)
      .padding(0, 4)
      .background(ui::Capsule().fill(c.opacity(0.12)));
}

ui::View EvalTierBadge::body(ui::Context&) const {
  const ui::Color c = EvalQualityScoreHelper::tierColor(tier);
  const bool large = size == Size::large;
  const double side = large ? 48 : 20, radius = large ? 6 : 4;
  const ui::Font font = large ? ui::Font::system(24, ui::FontWeight::bold, ui::FontDesign::monospaced) : Zolva::Font::badge;
  return ui::Text(tier)
      .font(font)
      .foreground(c)
      .frame(side, side)
      .background(ui::RoundedRectangle(radius).fill(c.opacity(0.15)))
      .overlay(ui::RoundedRectangle(radius).strokeBorder(c.opacity(0.3), 1));
}

ui::View EvalEmptySection::body(ui::Context&) const {
  return ui::VStack(ui::HAlign::center, 6,
                    {ui::Image(icon).font(ui::Font::system(32)).foreground(Zolva::Color::textFaint),
                     ui::Text(title).font(Zolva::Font::subheading).foreground(Zolva::Color::textMuted),
                     ui::Text(explanation)
                         .font(Zolva::Font::caption)
                         .foreground(Zolva::Color::textFaint)
                         .multilineTextAlignment(ui::TextAlignment::center)})
      .frame(ui::FrameBounds{.maxWidth = 240})
      .padding(16);
}

ui::View EvalMetricStrip::body(ui::Context&) const {
  ui::Views items;
  for (size_t i = 0; i < metrics.size(); ++i) {
    if (i > 0) items.push_back(ui::Rectangle().fill(Zolva::Color::border).frame(1, 20));
    items.push_back(ui::VStack(ui::HAlign::center, 2,
                               {ui::Text(metrics[i].first).font(Zolva::Font::caption).foreground(Zolva::Color::textFaint),
                                ui::Text(metrics[i].second).font(Zolva::Font::dataSm).foreground(Zolva::Color::text)}));
  }
  return ui::HStack(ui::VAlign::center, 12, std::move(items)).padding(0, 6);
}

}  // namespace skorvel
