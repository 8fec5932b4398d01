#include "Skorvel/Pages/Workspace/WorkspaceChrome.h"

#include <algorithm>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;

ui::Color WorkspaceTierChip::color(WorkspaceTier tier) {
  switch (tier) {
    case WorkspaceTier::free: return LinearPalette::textMuted;
    case WorkspaceTier::pro: return LinearPalette::accentHi;
    case WorkspaceTier::enterprise: return wsHex("B196FF");
  }
  return LinearPalette::textMuted;
}

ui::View WorkspaceTierChip::body(ui::Context&) const {
  const ui::Color tint = color(tier);
  return ui::Text(platform::foundation::uppercased(std::string(rawValue(tier))))
      .font(ui::Font::system(9, ui::FontWeight::bold, ui::FontDesign::monospaced))
      .tracking(0.8)
      .foreground(tint)
      .padding(6, 2)
      .overlay(ui::RoundedRectangle(3).strokeBorder(tint.opacity(0.45), 1));
}

double WorkspaceMark::textSize(double size) { return std::max(size * 0.5, 9.0); }

ui::View WorkspaceMark::body(ui::Context&) const {
  return ui::Text(initial)
      .font(ui::Font::system(textSize(size), ui::FontWeight::bold, ui::FontDesign::rounded))
      .foreground(ui::Color::white(1, 0.96))
      .frame(size, size)
      .background(ui::RoundedRectangle(cornerRadius).fill(WorkspaceMemberPreview::color(tint)));
}

std::string WorkspaceAvatar::initials(const std::string& name) {
  std::string out;
  std::size_t words = 0;
  std::size_t i = 0;
  while (i < name.size() && words < 2) {
    while (i < name.size() && name[i] == ' ') ++i;
    if (i >= name.size()) break;
    const std::string_view rest = std::string_view(name).substr(i);
    out += std::string(platform::foundation::prefixGraphemes(rest, 1));
    ++words;
    while (i < name.size() && name[i] != ' ') ++i;
  }
  return platform::foundation::uppercased(out);
}

double WorkspaceAvatar::textSize(double size) { return std::max(size * 0.42, 8.0); }

ui::View WorkspaceAvatar::body(ui::Context&) const {
  const ui::Color color = WorkspaceMemberPreview::color(tint);
  return ui::Text(initials(name))
      .font(ui::Font::system(textSize(size), ui::FontWeight::semibold, ui::FontDesign::rounded))
      .foreground(color)
      .frame(size, size)
      .background(ui::Circle().fill(color.opacity(0.22)))
      .overlay(ui::Circle().strokeBorder(color.opacity(0.55), 1));
}

ui::View WorkspaceOLEDCanvas::body(ui::Context&) const { return ui::Color_(ui::Color::black()); }

}  // namespace skorvel
