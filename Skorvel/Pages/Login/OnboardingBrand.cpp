/*
 * Draws the brand pieces of the dark onboarding look from the shared palette and type scale. The
 * logomark is the only one with state: a phase that starts at 0 and, when pulsing is on, is
 * animated to 1 once the view appears. The other views are plain functions of their fields. The
 * badge and the rail both take their codes from stepCode, and KeyHint builds its row out of Keycap
 * views.
 */
#include "Skorvel/Pages/Login/OnboardingBrand.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include <QPainterPath>
#include <QString>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Login/LinearTokens.h"

namespace skorvel::onboarding {

namespace ui = platform::ui;
namespace P = Linear::Palette;
namespace T = Linear::Typography;
using ui::FontDesign;
using ui::FontWeight;

// The stroke scales with the mark but never drops below 1.25, so small marks keep visible
// brackets. A width of 26 gives 2.08; the floor takes over below 15.625.
double logomarkStrokeWidth(double width) { return std::max(width * 0.08, 1.25); }

// All measures derive from size: at 26 the mark is 18.72 high, and the core radius is 14 percent
// of that, about 2.62.
ui::View ZolvaLogomark::body(State& s, ui::Context& ctx) const {
  const double w = size, h = size * 0.72;
  const double r = h * 0.14;
  const double stroke = logomarkStrokeWidth(w);
  // Two open paths, each running from an arm's end along the edge and back, so both brackets stay
  // open towards the middle. The arms take 22 percent of the width. The stroke is centred on the
  // canvas edge, so half its width falls outside the given size.
  auto brackets = ui::Canvas([stroke](ui::GraphicsContext& g, ui::Size sz) {
    const double a = sz.width * 0.22;
    QPainterPath p;
    p.moveTo(a, 0);
    p.lineTo(0, 0);
    p.lineTo(0, sz.height);
    p.lineTo(a, sz.height);
    p.moveTo(sz.width - a, 0);
    p.lineTo(sz.width, 0);
    p.lineTo(sz.width, sz.height);
    p.lineTo(sz.width - a, sz.height);
    g.stroke(p, P::textPrimary,
             ui::StrokeStyle{.lineWidth = stroke, .lineCap = ui::LineCap::round, .lineJoin = ui::LineJoin::round});
  });
  // The core and its glow grow together with the phase (a scale animates; a canvas would not).
  const double grow = 1 + 0.18 * s.phase;
  auto st = ctx.state(s);
  const bool pulse = pulsing;
  // The glow: the same circle again under a blur filter of 1.6 r, over the sharp dot.
  auto glow = ui::Canvas([r](ui::GraphicsContext& g, ui::Size sz) {
    g.blurred(1.6 * r, [&](ui::GraphicsContext& blurredContext) {
      const ui::Rect dot(sz.width / 2 - r, sz.height / 2 - r, 2 * r, 2 * r);
      blurredContext.fill(ui::Circle(), dot, P::accent.opacity(0.55));
    });
  });
  return ui::ZStack({brackets,
                     ui::Circle().fill(P::accent).frame(2 * r, 2 * r).scaleEffect(grow),
                     glow.frame(w, h).scaleEffect(grow)})
      .frame(w, h)
      .onAppear([st, pulse] {
        // Without pulsing the phase stays 0 and the core rests at its natural size. Otherwise a
        // single write of 1 is enough, since the animation itself repeats back and forth.
        if (!pulse) return;
        ui::withAnimation(ui::Animation::easeInOut(1.6).repeatForever(true),
                          [&] { st.update([](State& v) { v.phase = 1; }); });
      });
}

std::string stepCode(int index) { return fmt::format("T-{:02d}", index); }

ui::View StepBadge::body(ui::Context&) const {
  return ui::HStack(
      ui::VAlign::center, 8,
      {ui::Text(stepCode(index))
           .font(ui::Font::system(10, FontWeight::semibold, FontDesign::monospaced))
           .tracking(0.5)
           .foreground(P::accent)
           .padding(ui::EdgeInsets{.top = 3, .leading = 6, .bottom = 3, .trailing = 6})
           .background(ui::RoundedRectangle(4).fill(P::accentSubtle))
           .overlay(ui::RoundedRectangle(4).strokeBorder(P::accent.opacity(0.22), 0.5)),
       ui::Text(QString::fromStdString(label).toUpper().toStdString()).font(T::micro).tracking(1.4).foreground(P::textTertiary)});
}

ui::View OnboardingRail::body(ui::Context&) const {
  ui::Views rows;
  // Bounds the rows by the titles at hand, so titles[i] stays in range: a total of 5 with 4 titles
  // gives 4 rows, and a negative total gives none.
  const int n = std::clamp(total, 0, int(titles.size()));
  for (int i = 0; i < n; ++i) {
    // With current at 2, rows 0 and 1 are done, row 2 is current and later rows are muted. A
    // current beyond the last row marks every row done.
    const bool done = i < current, isCurrent = i == current;
    const ui::Color colour = done ? P::textSecondary : isCurrent ? P::textPrimary : P::textMuted;
    // The ring is there in each state; a done step adds a 6-point dot, the current one a larger
    // 8-point dot with a glow. The fixed width of 16 below keeps the titles aligned whichever dot
    // is drawn.
    ui::Views tick{ui::Circle().strokeBorder(done || isCurrent ? P::accent.opacity(0.55) : P::border, 1).frame(14, 14)};
    if (done) tick.push_back(ui::Circle().fill(P::accent).frame(6, 6));
    if (isCurrent) tick.push_back(ui::Circle().fill(P::accent).frame(8, 8).shadow(P::accentGlow, 6));
    rows.push_back(ui::HStack(ui::VAlign::center, 12,
                              {ui::ZStack(std::move(tick)).frame(16, std::nullopt),
                               ui::VStack(ui::HAlign::leading, 1,
                                          {ui::Text(stepCode(i))
                                               .font(ui::Font::system(10, FontWeight::semibold, FontDesign::monospaced))
                                               .foreground(colour.opacity(0.7)),
                                           ui::Text(titles[size_t(i)]).font(T::label).foreground(colour)}),
                               ui::Spacer(0)})
                       .contentShape(ui::Rectangle())
                       .id(uint64_t(i + 1)));
  }
  if (rows.empty()) return ui::EmptyView();
  return ui::VStack(ui::HAlign::leading, 12, std::move(rows));
}

ui::View Keycap::body(ui::Context&) const {
  return ui::Text(symbol)
      .font(ui::Font::system(10.5, FontWeight::semibold, FontDesign::monospaced))
      .foreground(P::textSecondary)
      .padding(ui::EdgeInsets{.top = 1.5, .leading = 5, .bottom = 1.5, .trailing = 5})
      .background(ui::RoundedRectangle(3).fill(P::surfaceOv))
      .overlay(ui::RoundedRectangle(3).strokeBorder(P::borderStrong, 0.5));
}

ui::View KeyHint::body(ui::Context&) const {
  ui::Views items;
  // Here the id is the key's text, unlike the rail, which numbers its rows by position from 1.
  for (const auto& k : keys) items.push_back(ui::View(Keycap{k}).id(std::string_view(k)));
  items.push_back(ui::Text(label).font(T::caption).foreground(P::textTertiary));
  return ui::HStack(ui::VAlign::center, 4, std::move(items));
}

}  // namespace skorvel::onboarding
