#include "Skorvel/Playgrounds/PlaygroundSwitcher.h"

#include "Platform/UI/Scroll.h"

namespace skorvel::playgrounds {

namespace ui = platform::ui;

namespace {

ui::View pill(const PlaygroundSwitcher& switcher, std::size_t index) {
  const auto& variant = switcher.variants[index];
  const auto& style = switcher.style;
  const bool isSelected = switcher.selected == index;
  ui::Views parts{
      ui::Text(variant.glyph)
          .font(ui::Font::system(10, ui::FontWeight::semibold, ui::FontDesign::monospaced))
          .foreground(isSelected ? style.text : style.textFaint),
      ui::Text(variant.shortTitle)
          .font(ui::Font::system(11, ui::FontWeight::medium))
          .foreground(isSelected ? style.text : style.textMuted),
  };
  if (const std::string hint = variantKeyHint(index); style.showsKeyHints && !hint.empty())
    parts.push_back(ui::Text(hint)
                        .font(ui::Font::system(9, ui::FontWeight::medium, ui::FontDesign::monospaced))
                        .foreground(style.textGhost));
  auto label = ui::HStack(ui::VAlign::center, 7, std::move(parts))
                   .padding(10, 7)
                   .background(ui::Fill(isSelected ? style.selectedFill : ui::Color::clear()), ui::Alignment::center())
                   .clipShape(ui::RoundedRectangle(6))
                   .overlay(ui::RoundedRectangle(6).strokeBorder(isSelected ? style.hairlineHi : ui::Color::clear(), 1));
  auto view = ui::Button(std::move(label), [select = switcher.select, index] {
                if (select) select(index);
              }).buttonStyle(ui::PlainButtonStyle{});
  return variant.tooltip.empty() ? view : view.help(variant.tooltip);
}

}  // namespace

ui::View PlaygroundSwitcher::body(ui::Context&) const {
  ui::Views pills;
  for (std::size_t i = 0; i < variants.size(); ++i) pills.push_back(pill(*this, i).id(variants[i].rawValue));
  ui::View row = ui::HStack(ui::VAlign::center, style.pillSpacing, std::move(pills));
  if (style.pillsScroll) row = ui::ScrollView(row, ui::ScrollAxes::horizontal, false);
  if (!style.showsNavigation) return row.padding(style.padding);

  const std::string title = selected && *selected < variants.size() ? variants[*selected].title : std::string();
  auto heading = ui::VStack(ui::HAlign::center, 2, {
                                ui::Text(title).font(ui::Font::system(12, ui::FontWeight::semibold)).foreground(style.text),
                                ui::Text(variantCounterText(selected, variants.size()))
                                    .font(ui::Font::system(9, ui::FontWeight::medium, ui::FontDesign::monospaced))
                                    .foreground(style.textFaint),
                            })
                     .frame(ui::FrameBounds{.minWidth = style.titleMinWidth});
  auto stepBy = [step = step](int delta) {
    return [step, delta] {
      if (step) step(delta);
    };
  };
  ui::View prev = PlaygroundNavButton{.label = "Prev", .systemName = "chevron.left",
                                      .help = "Previous variant (\u2190)", .action = stepBy(-1), .style = style};
  ui::View next = PlaygroundNavButton{.label = "Next", .systemName = "chevron.right", .trailingIcon = true,
                                      .help = "Next variant (\u2192)", .action = stepBy(1), .style = style};
  ui::View separator = ui::Fill(style.hairline).frame(1, 22).padding(ui::Edges::horizontal(), 4);
  ui::Views items = style.nextBesideTitle ? ui::Views{prev, heading, next, separator, row}
                                          : ui::Views{prev, heading, separator, row, next};
  return ui::HStack(ui::VAlign::center, 8, std::move(items))
      .padding(style.padding);
}

ui::View PlaygroundNavButton::body(State& s, ui::Context& ctx) const {
  auto icon = ui::Image(systemName).font(ui::Font::system(11, ui::FontWeight::bold));
  auto text = ui::Text(label).font(ui::Font::system(12, ui::FontWeight::semibold));
  ui::Views parts;
  if (trailingIcon) parts = {text, icon};
  else parts = {icon, text};
  auto st = ctx.state(s);
  auto shape = ui::RoundedRectangle(7);
  auto content = ui::HStack(ui::VAlign::center, 6, std::move(parts))
                     .foreground(s.hovered ? ui::Color::white() : style.text)
                     .padding(12, 8)
                     .background(ui::Fill(s.hovered ? style.accent.opacity(0.85) : ui::Color::white().opacity(0.1)))
                     .clipShape(shape)
                     .overlay(shape.strokeBorder(s.hovered ? style.accent : style.hairlineHi, 1))
                     .contentShape(shape);
  return ui::Button(std::move(content), action)
      .buttonStyle(ui::PlainButtonStyle{})
      .onHover([st](bool inside) { st.update([inside](State& v) { v.hovered = inside; }); })
      .help(help)
      .accessibilityLabel(help);
}

}  // namespace skorvel::playgrounds
