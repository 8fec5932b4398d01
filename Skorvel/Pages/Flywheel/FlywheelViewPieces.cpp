#include "Skorvel/Pages/Flywheel/FlywheelViewPieces.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/RelativeClock.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel::flywheelview {

namespace ui = platform::ui;
namespace pc = platform::concurrency;

ui::View plain(ui::View button) { return button.buttonStyle(ui::PlainButtonStyle{}); }

ui::View hairline(ui::Color color) { return ui::Rectangle().fill(color).frame(std::nullopt, 1); }

ui::View verticalHairline(ui::Color color) { return ui::Rectangle().fill(color).frame(1, std::nullopt); }

ui::View retryButton(std::function<pc::Task<void>()> load) {
  ui::View label = ui::Text("Retry")
                       .font(Zolva::Font::badge)
                       .foreground(Zolva::Color::accent)
                       .padding(10, 4)
                       .background(Zolva::Color::accent.opacity(0.12), ui::RoundedRectangle(4));
  return plain(ui::Button(label, [load = std::move(load)] { pc::spawnOnMain(load()); }));
}

ui::View loadingPlaceholder(const std::string& message, bool small) {
  return ui::VStack(ui::HAlign::center, 6,
                    {ui::ProgressView().scaleEffect(small ? 0.6 : 1.0),
                     ui::Text(message).font(Zolva::Font::caption).foreground(Zolva::Color::textFaint)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

ui::View errorPlaceholder(const std::string& message, std::function<pc::Task<void>()> retry) {
  return ui::VStack(ui::HAlign::center, 6,
                    {ui::Image("exclamationmark.triangle").font(ui::Font::system(20)).foreground(Zolva::Color::error),
                     ui::Text(message)
                         .font(Zolva::Font::caption)
                         .foreground(Zolva::Color::textMuted)
                         .multilineTextAlignment(ui::TextAlignment::center),
                     retryButton(std::move(retry))})
      .padding(16)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

ui::View columnCell(ui::View content, std::optional<double> width, ui::HAlign align) {
  const ui::Alignment alignment{align, ui::VAlign::center};
  if (!width) return content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = alignment});
  return content.frame(*width, std::nullopt, alignment);
}

ui::View outlinedBadge(const std::string& word, ui::Color color, double horizontal, double vertical) {
  std::string upper = word;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return ui::Text(upper)
      .font(Zolva::Font::labelXs)
      .tracking(0.8)
      .foreground(color)
      .padding(horizontal, vertical)
      .background(color.opacity(0.12), ui::RoundedRectangle(4))
      .overlay(ui::RoundedRectangle(4).strokeBorder(color.opacity(0.45), 1));
}

ui::View assigneeLabel(const std::string& assignee) {
  return ui::HStack(ui::VAlign::center, 2,
                    {ui::Image("person.fill").font(ui::Font::system(9)).foreground(Zolva::Color::textGhost),
                     ui::Text(assignee).font(Zolva::Font::dataSm).foreground(Zolva::Color::textMuted)});
}

void followRelativeClock(ui::Context& ctx) {
  if (auto* clock = ctx.environmentIfPresent<RelativeClock>()) (void)clock->tick();
}

}  // namespace skorvel::flywheelview
