#include "Skorvel/Playgrounds/TraceViewer/TraceViewerTopBar.h"

#include <string>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
using ui::FontWeight;
using ui::VAlign;

namespace {

// A rounded tile behind `content` with the hairline border every top-bar control has.
ui::View tiled(ui::View content, double radius) {
  return content.background(ui::RoundedRectangle(radius).fill(C::surfaceRaised))
      .overlay(ui::RoundedRectangle(radius).strokeBorder(C::border, 0.5));
}

ui::View topBarIconButton(const char* systemName) {
  return tiled(ui::Image(systemName).font(ui::Font::system(13.5, FontWeight::medium)).foreground(C::textSecondary).frame(30, 30), 7);
}

ui::View productMark() {
  return ui::HStack(VAlign::center, 8,
                    {ui::Image("triangle.fill").font(ui::Font::system(14, FontWeight::bold)).foreground(C::textPrimary),
                     ui::Text("ZolvaViewer").font(ui::Font::system(14, FontWeight::semibold)).foreground(C::textPrimary)});
}

ui::View statusPill() {
  ui::View row = ui::HStack(VAlign::center, 6,
                            {ui::Circle().fill(C::success).frame(7, 7).shadow(C::success.opacity(0.6), 4),
                             ui::Text("Live").font(ui::Font::system(12, FontWeight::semibold)).foreground(C::textPrimary)})
                     .padding(ui::EdgeInsets{5, 10, 5, 10});
  return tiled(row, 999).padding(ui::EdgeInsets{0, 14, 0, 0});
}

ui::View dateRangePill() {
  ui::View row =
      ui::HStack(VAlign::center, 8,
                 {ui::Image("calendar").font(ui::Font::system(12, FontWeight::medium)).foreground(C::textSecondary),
                  ui::Text("Last 30 min").font(ui::Font::system(12.5, FontWeight::medium)).foreground(C::textPrimary),
                  ui::Image("chevron.down")
                      .font(ui::Font::system(9, FontWeight::semibold))
                      .foreground(C::textSecondary)
                      .padding(ui::EdgeInsets{0, 2, 0, 0})})
          .padding(ui::EdgeInsets{7, 12, 7, 12})
          .frame(168, std::nullopt, ui::Alignment::leading());
  return tiled(row, 8);
}

ui::View searchField() {
  // A picture of a field: nothing here takes focus or typing.
  const std::string badge = std::string(platform::host::commandModifierName()) + " K";
  ui::View shortcut = ui::Text(badge)
                          .font(ui::Font::system(11, FontWeight::medium, ui::FontDesign::rounded))
                          .foreground(C::textTertiary)
                          .padding(ui::EdgeInsets{1.5, 6, 1.5, 6})
                          .background(ui::RoundedRectangle(4).fill(C::surfaceHover))
                          .overlay(ui::RoundedRectangle(4).strokeBorder(C::border, 0.5));
  ui::View row = ui::HStack(VAlign::center, 8,
                            {ui::Image("magnifyingglass").font(ui::Font::system(12, FontWeight::medium)).foreground(C::textSecondary),
                             ui::Text("Search runs, spans, attributes\u2026").font(ui::Font::system(12.5)).foreground(C::textTertiary).lineLimit(1),
                             ui::Spacer(), shortcut})
                     .padding(ui::EdgeInsets{7, 12, 7, 12})
                     .frame(360, std::nullopt);
  return tiled(row, 8);
}

}  // namespace

ui::View TraceViewerTopBar::body(ui::Context&) const {
  // The window's buttons sit over the 78-point gap at the leading edge.
  ui::View sides = ui::HStack(VAlign::center, 0,
                              {ui::Spacer().frame(78, std::nullopt), productMark(), statusPill(), ui::Spacer(),
                               ui::HStack(VAlign::center, 6,
                                          {topBarIconButton("slider.horizontal.3"), topBarIconButton("rectangle.split.3x1"),
                                           topBarIconButton("questionmark.circle")})
                                   .padding(ui::EdgeInsets{0, 0, 0, 16})});
  // Stacked, not side by side: the middle group stays centred whatever the sides measure.
  ui::View middle = ui::HStack(VAlign::center, 10, {dateRangePill(), searchField()}).fixedSize();
  return ui::ZStack(ui::Alignment::center(), {sides, middle})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(C::windowBackground)
      .overlay(TraceViewerHDivider(), ui::Alignment::bottom());
}

}  // namespace skorvel
