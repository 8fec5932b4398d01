#include "Skorvel/Components/CommandCenterTopToolbar.h"

#include <cctype>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel::shell {

namespace ui = platform::ui;
using ui::FontWeight;
using ui::VAlign;

namespace {
std::string upper(std::string s) {
  for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

ui::View CommandCenterTopToolbar::breadcrumb() const {
  ui::Views parts{ui::Image(systemImage)
                      .font(ui::Font::system(12, FontWeight::semibold))
                      .foreground(accent)
                      .frame(16, 16)
                      .accessibilityHidden(),
                  ui::Text(title).font(ui::Font::system(13, FontWeight::semibold)).foreground(Zolva::Color::text).fixedSize()};
  if (detail && !detail->empty()) {
    parts.push_back(ui::Text("/").font(ui::Font::system(13)).foreground(Zolva::Color::textGhost).fixedSize());
    ui::View text = ui::Text(*detail)
                        .font(ui::Font::system(13, FontWeight::medium))
                        .foreground(Zolva::Color::textMuted)
                        .lineLimit(1)
                        .truncationMode(ui::TruncationMode::middle)
                        .cutsOnPurpose();
    // Shortened, the detail keeps room for a few letters each side of the ellipsis rather than
    // shrink to it; a detail of a few letters is never shortened.
    constexpr std::size_t fewLetters = 8;
    parts.push_back(detail->size() <= fewLetters ? text.fixedSize()
                                                 : text.frame(ui::FrameBounds{.minWidth = 64, .alignment = ui::Alignment::leading()}));
  }
  return ui::HStack(VAlign::center, 8, std::move(parts)).accessibilityCombine();
}

ui::View CommandCenterTopToolbar::body(ui::Context&) const {
  // In a narrow header the breadcrumb's detail gives way first, then the actions, then the
  // metrics: each group is sized before the ones that yield to it, keeping their least widths.
  ui::Views row{breadcrumb(), ui::Spacer(12), ui::HStack(VAlign::center, 12, metrics).layoutPriority(2)};
  if (actions) {
    row.push_back(ui::Rectangle().fill(Zolva::Color::border.opacity(0.72)).frame(1, 16).accessibilityLabel("toolbar-divider"));
    row.push_back(ui::HStack(VAlign::center, 4, *actions).layoutPriority(1));
  }
  return ui::HStack(VAlign::center, 14, std::move(row))
      .padding(ui::EdgeInsets{0, 22, 0, 22})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 54, .maxHeight = 54})
      .background(Zolva::Linear::Color::canvas)
      .overlay(ui::Rectangle().fill(Zolva::Linear::Color::hairline).frame(std::nullopt, 1), ui::Alignment::bottom());
}

ui::View CommandCenterToolbarMetric::body(ui::Context&) const {
  return ui::HStack(VAlign::center, 6,
                    {ui::Text(upper(label))
                         .font(ui::Font::system(10, FontWeight::semibold, ui::FontDesign::monospaced))
                         .tracking(1.4)
                         .foreground(Zolva::Color::textGhost),
                     ui::Text(value)
                         .font(ui::Font::system(11, FontWeight::medium, ui::FontDesign::monospaced).monospacedDigit())
                         .foreground(Zolva::Color::text)})
      .accessibilityCombine()
      .accessibilityLabel(label + ": " + value);
}

ui::View CommandCenterToolbarStatusChip::body(ui::Context&) const {
  ui::View mark = systemImage ? ui::Image(*systemImage).font(ui::Font::system(10, FontWeight::semibold)).foreground(color)
                              : ui::Circle().fill(color).frame(6, 6);
  return ui::HStack(VAlign::center, 6,
                    {mark, ui::Text(upper(label))
                               .font(ui::Font::system(10, FontWeight::semibold, ui::FontDesign::monospaced))
                               .tracking(1.2)
                               .foreground(color)})
      .padding(ui::EdgeInsets{4, 8, 4, 8})
      .background(ui::RoundedRectangle(5).fill(color.opacity(0.1)))
      .overlay(ui::RoundedRectangle(5).strokeBorder(color.opacity(0.24), 1))
      .accessibilityCombine();
}

ui::View CommandCenterToolbarButton::body(ui::Context&) const {
  ui::Color symbol = tint, fill = Zolva::Linear::Color::control, edge = Zolva::Linear::Color::hairline;
  if (!isEnabled) {
    symbol = Zolva::Color::textGhost;
  } else if (isActive) {
    symbol = Zolva::Color::accent;
    fill = Zolva::Color::accent.opacity(0.14);
    edge = Zolva::Color::accent.opacity(0.36);
  }
  return ui::Button(ui::Image(systemImage)
                        .font(ui::Font::system(11, FontWeight::semibold))
                        .foreground(symbol)
                        .frame(28, 28)
                        .background(ui::RoundedRectangle(6).fill(fill))
                        .overlay(ui::RoundedRectangle(6).strokeBorder(edge, 1)),
                    action ? action : std::function<void()>([] {}))
      .buttonStyle(ui::PlainButtonStyle{})
      .disabled(!isEnabled)
      .opacity(isEnabled ? 1 : 0.52)
      .accessibilityLabel(help)
      .help(help);
}

}  // namespace skorvel::shell
