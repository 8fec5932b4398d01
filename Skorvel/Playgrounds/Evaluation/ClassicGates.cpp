// The classic design's quality gates card and trend card.
#include <array>

#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationFonts.h"
#include "Skorvel/Playgrounds/Evaluation/ClassicParts.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundFormat.h"
#include "Skorvel/Playgrounds/FairShareRow.h"

namespace skorvel::classic {

namespace ui = platform::ui;
namespace style = EvaluationStyle;
using evalfonts::font;
using evalfonts::mono;
using ui::HAlign;
using ui::VAlign;

namespace {

constexpr std::array<double, 12> kTrendSeries{0.64, 0.70, 0.68, 0.74, 0.79, 0.77, 0.84, 0.81, 0.87, 0.82, 0.89, 0.86};

ui::View outlined(ui::View v, double radius, ui::Color color) {
  return v.overlay(ui::RoundedRectangle(radius).stroke(color, 1));
}

ui::View fillWidth(ui::View v, ui::Alignment a = ui::Alignment::leading()) {
  return v.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = a});
}

ui::View gateSummaryPill(const std::string& text, ui::Color color) {
  return ui::Text(text)
      .font(font(10, ui::FontWeight::semibold))
      .foreground(color)
      .fixedSize()
      .padding(8, 5)
      .background(ui::Capsule().fill(color.opacity(0.11)));
}

ui::View gateHealthTile(const std::string& title, const std::string& value, ui::Color color) {
  auto tile = fillWidth(ui::VStack(HAlign::leading, 4, {
                                       // A word never breaks across lines: a narrow tile sets it smaller.
                                       ui::Text(title)
                                           .font(font(10, ui::FontWeight::medium))
                                           .foreground(style::textFaint)
                                           .lineLimit(1)
                                           .minimumScaleFactor(0.8)
                                           .help(title),
                                       ui::Text(value).font(font(16, ui::FontWeight::semibold, ui::FontDesign::rounded)).foreground(color),
                                   })
                                   .padding(10, 8))
                  .background(ui::RoundedRectangle(7).fill(style::bg.opacity(0.52)));
  return outlined(std::move(tile), 7, style::border);
}

// A bar `fraction` of the width filled, drawn at the width it is given.
ui::View progressBar(double fraction, ui::Color fill, double height) {
  return ui::GeometryReader([=](ui::Size size) {
           return ui::ZStack(ui::Alignment::leading(), {
                                 ui::Capsule().fill(style::surface2).frame(size.width, height),
                                 ui::Capsule().fill(fill).frame(size.width * fraction, height),
                             });
         })
      .frame(std::nullopt, height);
}

ui::View gateRow(const EvaluationGatePreview& gate) {
  const double p = gateProgress(gate);
  const ui::Color color = statusColor(gate.status);
  auto titleLine = ui::HStack(VAlign::firstTextBaseline, {
                                  ui::VStack(HAlign::leading, 3, {
                                                 ui::Text(gate.title).font(font(12, ui::FontWeight::semibold)),
                                                 ui::Text(gate.detail).font(font(11)).foreground(style::textMuted).lineLimit(1),
                                             }),
                                  ui::Spacer(),
                                  ui::Text(gate.value).font(mono(12, ui::FontWeight::semibold)).foreground(color),
                              });
  auto row = ui::HStack(VAlign::center, 11, {
                            ui::RoundedRectangle(3).fill(color).frame(4, 42),
                            ui::VStack(HAlign::leading, 7, {
                                           titleLine,
                                           progressBar(p, color.opacity(gate.status == EvaluationRunStatus::passed ? 0.88 : 0.76), 5),
                                       }),
                        })
                 .padding(10)
                 .background(ui::RoundedRectangle(7).fill(style::bg.opacity(0.54)));
  return outlined(std::move(row), 7, style::border);
}

ui::View cardHeader(const std::string& title, const std::string& subtitle, ui::View trailing) {
  return ui::HStack(VAlign::firstTextBaseline, {
                        ui::VStack(HAlign::leading, 4, {
                                       sectionTitle(title),
                                       ui::Text(subtitle).font(font(11)).foreground(style::textFaint),
                                   }),
                        ui::Spacer(),
                        trailing,
                    });
}

ui::View qualityGatesCard() {
  ui::Views gates;
  for (const auto& gate : EvaluationPreviewData::gates()) gates.push_back(gateRow(gate).id(gate.id));
  auto card = ui::VStack(HAlign::leading, 14, {
                             cardHeader("Quality Gates", "Release readiness checks",
                                        ui::HStack({gateSummaryPill("2 failed", style::red), gateSummaryPill("1 queued", style::amber)})),
                             ui::HStack(VAlign::center, 8, {
                                            gateHealthTile("Pass rate", "50%", style::red),
                                            gateHealthTile("Threshold", "0.86", style::blue),
                                            gateHealthTile("Blocking", "3", style::amber),
                                        }),
                             ui::VStack(HAlign::center, 8, std::move(gates)),
                         })
                  .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()})
                  .padding(14)
                  .background(ui::RoundedRectangle(8).fill(ui::LinearGradient{
                      ui::Gradient({{style::surface1.opacity(0.88), 0}, {style::surface0, 1}}), ui::UnitPoint::topLeading(),
                      ui::UnitPoint::bottomTrailing()}));
  return outlined(std::move(card), 8, style::borderStrong);
}

ui::View trendLegend(const std::string& label, ui::Color color) {
  return ui::HStack(VAlign::center, 5, {
                        ui::Circle().fill(color).frame(6, 6),
                        ui::Text(label).font(font(10, ui::FontWeight::medium)).foreground(style::textMuted).fixedSize(),
                    });
}

ui::View chartAxisLabel(const std::string& text) {
  return ui::Text(text).font(mono(10, ui::FontWeight::medium)).foreground(style::textFaint);
}

ui::View trendMetric(const std::string& title, const std::string& value, ui::Color color) {
  auto label = [&] { return ui::Text(title).font(font(10, ui::FontWeight::medium)).foreground(style::textFaint).lineLimit(1); };
  auto figure = [&] { return ui::Text(value).font(mono(11, ui::FontWeight::semibold)).foreground(color).lineLimit(1); };
  // Side by side where both fit, else the figure under its title: neither breaks inside a word.
  return fillWidth(ui::ViewThatFits({ui::HStack(VAlign::center, 7, {label(), ui::Spacer(), figure()}),
                                     ui::VStack(HAlign::leading, 2, {label().minimumScaleFactor(0.8).help(title), figure()})},
                                    ui::ScrollAxes::horizontal)
                       .padding(9, 7))
      .background(ui::RoundedRectangle(7).fill(style::surface1));
}

ui::View polishedSparkline() {
  const std::span<const double> series(kTrendSeries);
  auto grid = ui::PathShape([](const ui::Rect& r) {
    QPainterPath path;
    for (double dy : trendGridYs(r.height)) {
      const double y = r.minY() + dy;
      path.moveTo(r.minX(), y);
      path.lineTo(r.maxX(), y);
    }
    return path;
  });
  auto area = ui::PathShape([series](const ui::Rect& r) { return sparklineAreaPath(series, r); });
  auto line = ui::PathShape([series](const ui::Rect& r) { return sparklinePath(series, r); });
  auto labels = ui::VStack(HAlign::center, {
                               ui::HStack({chartAxisLabel("0.90"), ui::Spacer()}),
                               ui::Spacer(),
                               ui::HStack({chartAxisLabel("0.82"), ui::Spacer(),
                                           ui::Text("Today").font(font(10, ui::FontWeight::medium)).foreground(style::textFaint)}),
                           })
                    .padding(10);
  auto chart = ui::ZStack(ui::Alignment::center(), {
                              ui::RoundedRectangle(7).fill(style::bg.opacity(0.62)),
                              grid.stroke(style::border, ui::StrokeStyle{.lineWidth = 1, .dash = {4, 6}}),
                              area.fill(ui::LinearGradient{ui::Gradient({{style::blue.opacity(0.28), 0}, {style::blue.opacity(0.04), 1}}),
                                                           ui::UnitPoint::top(), ui::UnitPoint::bottom()}),
                              line.stroke(style::blue, ui::StrokeStyle{.lineWidth = 2.25, .lineCap = ui::LineCap::round,
                                                                       .lineJoin = ui::LineJoin::round})
                                  .shadow(style::blue.opacity(0.38), 8, 0, 0),
                              labels,
                          });
  auto badge = ui::Text("release_gate")
                   .font(mono(10, ui::FontWeight::semibold))
                   .foreground(style::textFaint)
                   .padding(8, 4)
                   .background(ui::Capsule().fill(style::surface1))
                   .padding(9);
  return chart.overlay(badge, ui::Alignment::topTrailing());
}

ui::View trendCard() {
  auto card = ui::VStack(HAlign::leading, 14, {
                             cardHeader("Trend", "Score, failures, and drift over 7 days",
                                        ui::HStack(VAlign::center, 6, {trendLegend("Score", style::blue), trendLegend("Budget", style::green)})),
                             polishedSparkline().frame(std::nullopt, 138),
                             ui::HStack(VAlign::center, 8, {
                                            trendMetric("7d score", "+4.2%", style::green),
                                            trendMetric("Drift", "3", style::amber),
                                            trendMetric("Failures", "6", style::red),
                                        }),
                         })
                  .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()})
                  .padding(14)
                  .background(ui::RoundedRectangle(8).fill(style::surface0));
  return outlined(std::move(card), 8, style::border);
}

}  // namespace

std::array<double, 4> trendGridYs(double height) {
  std::array<double, 4> ys{};
  for (int i = 0; i < 4; ++i) ys[i] = height * (i + 1) / 5.0;
  return ys;
}

ui::View sectionTitle(const std::string& text) {
  return ui::Text(text).font(font(11, ui::FontWeight::semibold)).foreground(style::textMuted).textCase(ui::TextCase::uppercase);
}

ui::View Parts::gatesAndTrends() const {
  auto card = [](ui::View v) { return fillWidth(std::move(v), ui::Alignment::topLeading()); };
  // Side by side where both show their lines whole, else the trend under the gates.
  return ui::ViewThatFits({playgrounds::FairShareRow(VAlign::top, 14, {card(qualityGatesCard()), card(trendCard())}),
                           ui::VStack(HAlign::center, 14, {card(qualityGatesCard()), card(trendCard())})},
                          ui::ScrollAxes::horizontal);
}

}  // namespace skorvel::classic
