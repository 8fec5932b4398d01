#include "Skorvel/Playgrounds/Dashboard/ObservatoryDashboardView.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Services/HostName.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/TimelineView.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel {

namespace ui = platform::ui;
using namespace observatory;

namespace {

ui::Font sys(double size, ui::FontWeight weight = ui::FontWeight::regular) { return ui::Font::system(size, weight); }
ui::Font mono(double size, ui::FontWeight weight = ui::FontWeight::regular) {
  return ui::Font::system(size, weight, ui::FontDesign::monospaced);
}
ui::Font serif(double size) { return ui::Font::system(size, ui::FontWeight::regular, ui::FontDesign::serif); }
// The small serif italic of notes and subtitles.
ui::Font serifCaption() { return serif(10).italicized(); }
ui::View label(std::string text, ui::Font font, ui::Color color) {
  return ui::Text(std::move(text)).font(font).foreground(color);
}
// A caption's line in the `room` its neighbours leave: with room for a whole caption it wraps in
// the block as ever; else it reads on one line where that fits, or in two, and is never narrowed
// or cut (where even two lines are wider, neighbours overlap).
ui::View captionLine(ui::View oneLine, ui::View twoLines, double room) {
  if (room >= kCaptionWidth) return oneLine;
  return ui::ViewThatFits({oneLine.fixedSize(), twoLines.fixedSize()}, ui::ScrollAxes::horizontal)
      .frame(ui::FrameBounds{.maxWidth = room});
}
ui::View rule(double width, double height, ui::Color color) { return ui::Rectangle().fill(color).frame(width, height); }

// Halo, diffraction spikes for the brighter stars, and a core.
ui::View starGlyph(const StarPoint& star) {
  const ui::Color c = starColor(star.kind);
  const double b = star.brightness;
  const double size = 14 * b + 14, core = 3.5 * b + 2.5;
  ui::Views layers{ui::Circle()
                       .fill(ui::RadialGradient{.gradient = ui::Gradient::colors({c.opacity(0.35 * b), ui::Color::clear()}),
                                                .center = ui::UnitPoint::center(),
                                                .startRadius = 0,
                                                .endRadius = 0.6 * size})
                       .frame(size, size)
                       .blendMode(ui::BlendMode::plusLighter)};
  if (b > 0.72) {
    layers.push_back(ui::Rectangle().fill(c.opacity(0.55)).frame(0.6, 3.2 * core).blendMode(ui::BlendMode::plusLighter));
    layers.push_back(ui::Rectangle().fill(c.opacity(0.55)).frame(3.2 * core, 0.6).blendMode(ui::BlendMode::plusLighter));
  }
  layers.push_back(ui::Circle().fill(c).frame(core, core).shadow(c.opacity(0.7), 1.2));
  return ui::ZStack(std::move(layers)).position(star.position.x, star.position.y);
}

ui::View legendRow(ui::Color color, const std::string& text) {
  return ui::HStack(ui::VAlign::center, 8,
                    {ui::ZStack({ui::Circle().fill(color.opacity(0.4)).frame(14, 14).blur(3), ui::Circle().fill(color).frame(5, 5)}),
                     label(text, sys(9, ui::FontWeight::medium), Obs::label).tracking(1.2)});
}

ui::View statLine(const std::string& name, const std::string& value) {
  return ui::HStack(ui::VAlign::firstTextBaseline,
                    {label(platform::foundation::uppercased(name), sys(9, ui::FontWeight::medium), Obs::labelFaint).tracking(1.4),
                     ui::Spacer(8), label(value, serif(16), Obs::starWhite)});
}

ui::View compassRose() {
  ui::Views rose{ui::Circle().strokeBorder(Obs::label.opacity(0.5), 0.5).frame(42, 42)};
  for (int i = 0; i < 8; ++i) {
    const bool major = i % 2 == 0;
    rose.push_back(ui::Rectangle()
                       .fill(Obs::label.opacity(major ? 0.7 : 0.3))
                       .frame(0.5, major ? 8 : 5)
                       .offset(0, -17)
                       .rotationEffect(i * 45.0));
  }
  rose.push_back(label("N", sys(8, ui::FontWeight::semibold), Obs::label).tracking(1.2).offset(0, -26));
  return ui::VStack(ui::HAlign::trailing, 6,
                    {ui::ZStack(std::move(rose)).frame(42, 42),
                     label("CELESTIAL  \nORIENTATION", sys(7, ui::FontWeight::semibold), Obs::labelFaint)
                         .tracking(1.5)
                         .lineSpacing(1)
                         .multilineTextAlignment(ui::TextAlignment::trailing)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::trailing()});
}

}  // namespace

ui::View ObservatoryDashboardView::body(ui::Context&) const {
  return ui::GeometryReader([view = *this](ui::Size size) {
           ui::View nebula = ui::ZStack({ui::Color_(Obs::void_),
                                         ui::Fill(ui::RadialGradient{.gradient = ui::Gradient::colors({Obs::nebulaCore.opacity(0.35), ui::Color::clear()}),
                                                                     .center = ui::UnitPoint{0.72, 0.35},
                                                                     .startRadius = 20,
                                                                     .endRadius = 620})
                                             .blendMode(ui::BlendMode::plusLighter),
                                         ui::Fill(ui::RadialGradient{.gradient = ui::Gradient::colors({Obs::nebulaWarm.opacity(0.22), ui::Color::clear()}),
                                                                     .center = ui::UnitPoint{0.22, 0.68},
                                                                     .startRadius = 20,
                                                                     .endRadius = 520})
                                             .blendMode(ui::BlendMode::plusLighter)});
           // Only this canvas follows the timeline; the other layers stay as built. Its stars lie
           // all over the window, so each tick paints the whole window: 20 ticks a second (a twinkle
           // step of at most 3 levels of 255) keep that under a sixth of a core.
           ui::View stars = ui::TimelineView(ui::TimelineSchedule::periodic(1.0 / 20), [](double time) {
             return ui::Canvas([time](ui::GraphicsContext& g, ui::Size canvasSize) {
               const QColor cool = hsbColor(0.58, 0.12, 0.95).toQColor(), warm = hsbColor(0.08, 0.25, 0.9).toQColor();
               // Straight to the painter: a path and a brush made for each of 280 stars cost more
               // than the discs.
               QPainter& q = g.painter();
               q.save();
               q.setPen(Qt::NoPen);
               for (const auto& star : starfield(canvasSize, time)) {
                 QColor c = star.warm ? warm : cool;
                 c.setAlphaF(float(c.alphaF() * star.opacity));
                 q.setBrush(c);
                 q.drawEllipse(QRectF(star.rect.x, star.rect.y, star.rect.width, star.rect.height));
               }
               q.restore();
             });
           });
           // The layers that stand still keep their pixels, so a starfield tick repaints the canvas
           // between two pictures: the opaque sky under it, copied, and what lies over it, laid over.
           return ui::ZStack({ui::keptPicture(nebula, 0, Obs::void_), stars,
                              ui::keptPicture(ui::ZStack({view.constellationLayer(size), view.cornerMarginalia(size)}), 40)})
               .frame(size.width, size.height);
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

ui::View ObservatoryDashboardView::constellationLayer(ui::Size size) const {
  const auto constellations = buildConstellations(sessions, size);
  const double labelRowY = plotGeometry(size, sessions.size()).labelRowY;
  ui::Views layers;
  for (const auto& tick : axisTicks(sessions, size)) {
    layers.push_back(ui::Rectangle().fill(Obs::axis).frame(8, 0.5).position(102, tick.y));
    layers.push_back(label(tick.label, mono(8, ui::FontWeight::medium), Obs::labelFaint).tracking(0.8).position(76, tick.y));
  }
  // Lines and dashed leaders in one canvas, under the glyphs and labels.
  struct Lines {
    std::vector<std::vector<ui::Point>> paths;
    std::vector<std::pair<ui::Point, ui::Point>> leaders;
  } lines;
  for (const auto& c : constellations) {
    if (c.stars.size() >= 2) {
      std::vector<ui::Point> path;
      for (const auto& s : c.stars) path.push_back(s.position);
      lines.paths.push_back(std::move(path));
    }
    double minX = 0, maxX = 0, maxY = 0;
    if (!c.stars.empty()) {
      minX = maxX = c.stars[0].position.x;
      maxY = c.stars[0].position.y;
      for (const auto& s : c.stars) {
        minX = std::min(minX, s.position.x);
        maxX = std::max(maxX, s.position.x);
        maxY = std::max(maxY, s.position.y);
      }
    }
    const double midX = (minX + maxX) / 2;
    lines.leaders.push_back({{midX, maxY + 10}, {midX, labelRowY - 24}});
  }
  layers.push_back(ui::Canvas([lines](ui::GraphicsContext& g, ui::Size) {
    for (const auto& points : lines.paths) {
      QPainterPath path;
      path.moveTo(points[0].x, points[0].y);
      for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].x, points[i].y);
      g.stroke(path, Obs::constellation, ui::StrokeStyle{.lineWidth = 0.5});
    }
    for (const auto& [from, to] : lines.leaders) {
      QPainterPath path;
      path.moveTo(from.x, from.y);
      path.lineTo(to.x, to.y);
      g.stroke(path, Obs::constellation.opacity(0.8), ui::StrokeStyle{.lineWidth = 0.5, .dash = {1.5, 3}});
    }
  }));
  // The room a caption's lines have before they reach a neighbour's: half the way to the
  // nearest neighbour on either side, less a gap.
  auto room = [&lines](std::size_t i) {
    double nearest = 2 * kCaptionWidth;
    for (std::size_t j = 0; j < lines.leaders.size(); ++j)
      if (j != i) nearest = std::min(nearest, std::abs(lines.leaders[j].first.x - lines.leaders[i].first.x));
    return nearest - 8;
  };
  for (std::size_t i = 0; i < constellations.size(); ++i) {
    const auto& c = constellations[i];
    for (const auto& star : c.stars) layers.push_back(starGlyph(star));
    const std::string title = platform::foundation::uppercased(c.title);
    auto titleLine = [](std::string text) {
      return label(std::move(text), sys(9, ui::FontWeight::semibold), Obs::label).tracking(1.8).multilineTextAlignment(ui::TextAlignment::center);
    };
    auto subtitleLine = [](std::string text) {
      return label(std::move(text), serifCaption(), Obs::labelFaint).multilineTextAlignment(ui::TextAlignment::center);
    };
    layers.push_back(ui::VStack(ui::HAlign::center, 3,
                                {captionLine(titleLine(title), titleLine(titleInTwoLines(title)), room(i)),
                                 captionLine(subtitleLine(c.subtitle), subtitleLine(subtitleInTwoLines(c.subtitle)), room(i))})
                         .frame(kCaptionWidth)
                         .position(lines.leaders[i].first.x, labelRowY));
  }
  return ui::ZStack(std::move(layers)).frame(size.width, size.height);
}

ui::View ObservatoryDashboardView::mastheadCorner() const {
  ui::View overline = ui::HStack(ui::VAlign::center, 8,
                                 {rule(22, 1, Obs::starWhite.opacity(0.7)),
                                  label("THE OBSERVATORY", sys(10, ui::FontWeight::semibold), Obs::label).tracking(3),
                                  rule(22, 1, Obs::starWhite.opacity(0.7))});
  ui::View title = label("Celestial Chart of Inference", serif(30).italicized(), Obs::starWhite).fixedSize(true, false);
  ui::View line = ui::HStack(ui::VAlign::center, 14,
                             {label(dateline(playgrounds::PlaygroundClock::now(), platform::foundation::hostTimeZoneID()),
                                    sys(10, ui::FontWeight::medium), Obs::labelFaint)
                                  .tracking(1.2),
                              label(volumeLine(metrics), mono(10, ui::FontWeight::medium), Obs::labelFaint)});
  return ui::VStack(ui::HAlign::leading, 8, {overline, title, line});
}

ui::View ObservatoryDashboardView::topRightChrome() const {
  ui::View transmission = ui::HStack(ui::VAlign::center, 8,
                                     {ui::Circle().fill(receiverLive ? Obs::starGreen : Obs::labelFaint).frame(5, 5),
                                      label(receiverLive ? "TRANSMISSION LIVE" : "TRANSMISSION DARK", sys(9, ui::FontWeight::semibold), Obs::label)
                                          .tracking(2)});
  ui::View where = ui::VStack(ui::HAlign::trailing, 2,
                              {label(coordinates(metrics), mono(10), Obs::labelFaint),
                               label(observedFrom(platform::services::localHostName()), sys(9), Obs::labelFaint).tracking(1.4)});
  return ui::VStack(ui::HAlign::trailing, 14, {transmission, where, compassRose().padding(ui::Edge::top, 6)});
}

ui::View ObservatoryDashboardView::legendCorner(ui::Size size) const {
  ui::View note = label("Stars plotted on a logarithmic\nlatency axis. Lines connect\ninferences within a session.", serifCaption(),
                        Obs::labelFaint)
                      .lineSpacing(2)
                      .fixedSize(false, true);
  return ui::VStack(ui::HAlign::leading, 10,
                    {label("LEGEND", sys(9, ui::FontWeight::semibold), Obs::label).tracking(2.5),
                     legendRow(Obs::starWhite, "NOMINAL \u00B7 < 400 ms"), legendRow(Obs::starAmber, "PROLONGED \u00B7 400-650 ms"),
                     legendRow(Obs::starRed, "ABERRANT \u00B7 > 650 ms"),
                     rule(44, 0.5, Obs::labelFaint.opacity(0.3)).padding(ui::Edge::top, 4), note})
      .frame(220, std::nullopt, ui::Alignment::leading())
      .position(146, size.height - 110);
}

ui::View ObservatoryDashboardView::statsCorner(ui::Size size) const {
  ui::Views readings;
  for (const auto& r : instrumentReadings(metrics)) readings.push_back(statLine(r.label, r.value));
  return ui::VStack(ui::HAlign::trailing, 14,
                    {label("INSTRUMENT READINGS", sys(9, ui::FontWeight::semibold), Obs::label).tracking(2.5),
                     ui::VStack(ui::HAlign::trailing, 10, std::move(readings)),
                     rule(44, 0.5, Obs::labelFaint.opacity(0.3)).padding(ui::Edge::top, 2),
                     label(peakLine(metrics), mono(9), Obs::labelFaint)})
      .frame(260, std::nullopt, ui::Alignment::trailing())
      .position(size.width - 36 - 130, size.height - 150);
}

ui::View ObservatoryDashboardView::cornerMarginalia(ui::Size size) const {
  return ui::ZStack(ui::Alignment::topLeading(),
                    {mastheadCorner().padding(ui::EdgeInsets{.top = 62, .leading = 36, .bottom = 0, .trailing = 0}),
                     topRightChrome()
                         .padding(ui::EdgeInsets{.top = 62, .leading = 0, .bottom = 0, .trailing = 36})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topTrailing()}),
                     legendCorner(size), statsCorner(size)})
      .frame(size.width, size.height, ui::Alignment::topLeading());
}

}  // namespace skorvel
