// The comparison band: the TTFT and E2E cards against the runtime's p50 and the fleet's p95, and
// the error card with its rates and span tape.
#include <QPainterPath>

#include "Platform/Foundation/NumberText.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryThresholdGlow.h"
#include "Skorvel/Playgrounds/SessionDetail/CompareParts.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignChrome.h"

namespace skorvel::compare {

namespace C = designchrome;
using View_ = CompareSessionDetailView;
using Severity = ObservatoryThresholdSeverity;

namespace {

std::optional<double> ms(std::optional<double> seconds) {
  if (!seconds) return std::nullopt;
  return *seconds * 1000;
}

std::string wholeMs(std::optional<double> value) {
  if (!value) return std::string(SessionDetailFormat::emDash);
  const auto whole = SessionDetailFormat::wholeNumber(*value);
  return whole ? std::to_string(*whole) + " ms" : std::string(SessionDetailFormat::emDash);
}

ui::View header(const std::string& title, const std::string& subtitle) {
  return ui::HStack(ui::VAlign::center, 8, {
      ui::Text(title).font(C::labelFont()).tracking(1.6).foreground(C::textMuted),
      ui::Text(subtitle).font(C::microFont()).tracking(0.8).foreground(C::textFaint),
  });
}

ui::View bigValue(std::optional<double> value, ui::Color tone, Severity severity, const std::string& unit, bool reduceMotion) {
  auto figure = C::countingText(value, [](double v) { return SessionDetailFormat::whole(v); }, std::string(SessionDetailFormat::emDash))
                    .font(C::mono(48, ui::FontWeight::bold))
                    .foreground(tone)
                    .lineLimit(1);
  return ui::HStack(ui::VAlign::firstTextBaseline, 6, {
      observatoryThresholdGlow(figure, severity, 16, reduceMotion),
      ui::Text(unit).font(C::mono(16, ui::FontWeight::medium)).foreground(C::textMuted).padding(ui::Edge::bottom, 4),
  });
}

ui::View colourBar(ui::Color color) { return ui::Fill(color).frame(3, 14); }

ui::View refRow(const std::string& label, std::optional<double> value, ui::Color color, bool isThis) {
  return ui::HStack(ui::VAlign::center, 8, {
      colourBar(color),
      ui::Text(label).font(C::labelFont()).tracking(1.2).foreground(C::textMuted).frame(30, std::nullopt, ui::Alignment::leading()),
      ui::Text(wholeMs(value))
          .font(C::mono(12, isThis ? ui::FontWeight::semibold : ui::FontWeight::regular))
          .monospacedDigit()
          .foreground(isThis ? color : C::textPrimary),
      ui::Spacer(),
  });
}

ui::View rateRow(const std::string& label, double percent, ui::Color color, bool isThis) {
  return ui::HStack(ui::VAlign::center, 8, {
      colourBar(color),
      ui::Text(label).font(C::labelFont()).tracking(1.2).foreground(C::textMuted).frame(40, std::nullopt, ui::Alignment::leading()),
      ui::Text(SessionDetailFormat::fixed(percent, 1) + "%")
          .font(C::mono(12, isThis ? ui::FontWeight::semibold : ui::FontWeight::regular))
          .monospacedDigit()
          .foreground(isThis ? color : C::textPrimary),
      ui::Spacer(),
  });
}

ui::View card(ui::Views children) {
  return ui::VStack(ui::HAlign::leading, 14, std::move(children))
      .padding(22, 18)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
}

ui::Color toneColor(Severity severity) {
  switch (severity) {
    case Severity::critical: return C::critical;
    case Severity::warning: return C::amber;
    case Severity::nominal: return C::text;
  }
  return C::text;
}

ui::View comparisonLine(std::optional<double> thisValue, std::optional<double> p50, const std::vector<double>& samples) {
  ui::Views parts;
  if (auto pct = View_::percentile(samples, thisValue)) {
    const ui::Color color = *pct >= 90 ? C::critical : (*pct >= 75 ? C::amber : C::text);
    parts.push_back(ui::HStack(ui::VAlign::center, 6, {
        ui::Text("PCT").font(C::labelFont()).tracking(1.2).foreground(C::textFaint),
        ui::NumericText(double(*pct), [](double v) { return SessionDetailFormat::whole(v); })
            .font(C::mono(14, ui::FontWeight::semibold))
            .foreground(color),
        ui::Text("th").font(C::microFont()).foreground(C::textGhost),
    }));
  }
  if (thisValue && p50) {
    const auto d = View_::difference(*thisValue, *p50);
    const ui::Color color = d.tone == View_::Difference::Tone::worse ? C::critical
                            : d.tone == View_::Difference::Tone::better ? C::good
                                                                        : C::textFaint;
    parts.push_back(ui::HStack(ui::VAlign::center, 4, {
        ui::Image(d.ms >= 0 ? "arrow.up.right" : "arrow.down.right").font(ui::Font::system(9, ui::FontWeight::bold)).foreground(color),
        ui::Text(View_::differenceText(d.ms)).font(C::microFont()).foreground(color),
        ui::Text(View_::relativeText(d.percent)).font(C::microFont()).foreground(C::textFaint),
        ui::Text("vs p50").font(C::microFont()).foreground(C::textGhost),
    }));
  }
  parts.push_back(ui::Spacer());
  return ui::HStack(ui::VAlign::firstTextBaseline, 14, std::move(parts));
}

ui::View comparisonCard(const std::string& title, const std::string& subtitle, std::optional<double> thisValue,
                        std::optional<double> p50, std::optional<double> p95, const std::vector<double>& samples,
                        Severity severity, bool reduceMotion) {
  const ui::Color tone = toneColor(severity);
  return card({
      header(title, subtitle),
      bigValue(thisValue, tone, severity, "ms", reduceMotion),
      ui::VStack(ui::HAlign::center, 6, {
          refRow("THIS", thisValue, tone, true),
          refRow("P50", p50, C::cyan.opacity(0.7), false),
          refRow("P95", p95, C::amber.opacity(0.7), false),
      }),
      ui::Spacer(),
      comparisonLine(thisValue, p50, samples),
      distributionRug(samples, thisValue, tone, " ms").frame(std::nullopt, 36).accessibilityHidden(),
  });
}

ui::View errorTape(const SessionSummary& session) {
  struct Cell {
    bool failed;
  };
  auto cells = std::make_shared<std::vector<Cell>>();
  for (const auto& span : session.trace.orderedSpans()) cells->push_back({span.status.isError()});
  return ui::Canvas([cells](ui::GraphicsContext& ctx, ui::Size size) {
           // The tape stays inside its card even when the cells' minimum width overflows it.
           ctx.clip(ui::Rect(0, 0, size.width, size.height));
           if (cells->empty()) {
             ctx.fill(ui::Rectangle(), ui::Rect(0, 0, size.width, size.height), C::textGhost);
             return;
           }
           const double w = View_::tapeCellWidth(size.width, cells->size());
           double x = 0;
           for (const Cell& cell : *cells) {
             if (x > size.width) break;
             ctx.fill(ui::Rectangle(), ui::Rect(x, 0, w, size.height), cell.failed ? C::critical : C::cyan.opacity(0.55));
             x += w + 1;
           }
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 14, .maxHeight = 14})
      .accessibilityHidden();
}

ui::View errorComparisonCard(const View_& v, bool reduceMotion) {
  const std::int64_t failures = v.session.errorCount;
  const std::size_t total = v.session.trace.orderedSpans().size();
  const double divisor = total == 0 ? 1 : double(total);
  const ui::Color color = failures > 0 ? C::critical : C::good;
  const Severity glow = failures <= 0 ? Severity::nominal : (failures <= 2 ? Severity::warning : Severity::critical);
  const auto stats = v.runtimeStats();
  auto figure = ui::NumericText(double(failures), [](double x) { return SessionDetailFormat::whole(x); })
                    .font(C::mono(48, ui::FontWeight::bold))
                    .foreground(color);
  return card({
      header("ERRORS", "rate \u00B7 failed spans"),
      ui::HStack(ui::VAlign::firstTextBaseline, 6, {
          observatoryThresholdGlow(figure, glow, 16, reduceMotion),
          ui::Text(failures == 1 ? "fail" : "fails").font(C::mono(16, ui::FontWeight::medium)).foreground(C::textMuted).padding(ui::Edge::bottom, 4),
      }),
      ui::VStack(ui::HAlign::center, 6, {
          rateRow("THIS", double(failures) / divisor * 100, color, true),
          rateRow("FLEET", stats ? stats->errorRate * 100 : 0, C::cyan.opacity(0.7), false),
      }),
      ui::Spacer(),
      errorTape(v.session),
      ui::Text(View_::failureSummary(failures, total)).font(C::microFont()).tracking(0.6).foreground(C::textFaint),
  });
}

ui::View separator() { return C::divider1pt().frame(std::nullopt, 240).frame(std::nullopt, 280); }

}  // namespace

ui::View distributionRug(std::vector<double> samples, std::optional<double> current, ui::Color tint, std::string unit) {
  auto data = std::make_shared<const std::vector<double>>(std::move(samples));
  return ui::Canvas([data, current, tint, unit](ui::GraphicsContext& ctx, ui::Size size) {
    const double W = size.width, H = size.height;
    auto line = [&](double x0, double y0, double x1, double y1, ui::Color color, double width) {
      QPainterPath path;
      path.moveTo(x0, y0);
      path.lineTo(x1, y1);
      ctx.stroke(path, color, width);
    };
    if (data->empty()) {
      line(0, H * 0.5, W, H * 0.5, C::textGhost, 1);
      return;
    }
    const auto bounds = View_::rugBounds(*data);
    const double span = bounds.upper - bounds.lower;
    const double y = H * 0.65;
    line(0, y, W, y, C::ruleFaint, 1);
    for (double s : *data) {
      const double x = (s - bounds.lower) / span * W;
      if (std::isfinite(x)) line(x, y - 6, x, y + 6, tint.opacity(0.35), 1);
    }
    if (current && std::isfinite(*current)) {
      const double x = std::clamp((*current - bounds.lower) / span, 0.0, 1.0) * W;
      line(x, y - 14, x, y + 14, tint, 1.5);
      ctx.fill(ui::Circle(), ui::Rect(x - 4, y - 4, 8, 8), tint);
    }
    ctx.draw(View_::boundLabel(bounds.lower, unit), {16, H - 4}, C::microFont(), C::textGhost, ui::UnitPoint::bottomLeading());
    ctx.draw(View_::boundLabel(bounds.upper, unit), {W - 16, H - 4}, C::microFont(), C::textGhost, ui::UnitPoint::bottomTrailing());
  });
}

ui::View comparisonBand(const View_& v, bool reduceMotion) {
  std::vector<double> ttfts, e2es;
  for (const auto& peer : v.runtimePeers()) {
    if (peer.ttft) ttfts.push_back(*peer.ttft * 1000);
    if (peer.e2e) e2es.push_back(*peer.e2e * 1000);
  }
  const auto stats = v.runtimeStats();
  const auto p50 = [&](std::optional<double> RuntimeStats::*field) -> std::optional<double> {
    if (!stats) return std::nullopt;
    return ms((*stats).*field);
  };
  const auto p95 = [&](std::optional<double> MissionControlMetrics::*field) -> std::optional<double> {
    if (!v.metrics) return std::nullopt;
    return ms((*v.metrics).*field);
  };
  // Top-aligned: a latency card's content runs a few points past the band's height, and centred it
  // would sit higher than the error card's.
  return ui::HStack(ui::VAlign::top, 0, {
             comparisonCard("TTFT", "ms \u00B7 time to first token", ms(v.session.ttft), p50(&RuntimeStats::ttftP50),
                            p95(&MissionControlMetrics::ttftP95), ttfts, C::ttftSeverity(v.session.ttft), reduceMotion),
             separator(),
             comparisonCard("E2E", "ms \u00B7 end to end", ms(v.session.e2e), p50(&RuntimeStats::e2eP50),
                            p95(&MissionControlMetrics::e2eP95), e2es, C::e2eSeverity(v.session.e2e), reduceMotion),
             separator(),
             errorComparisonCard(v, reduceMotion),
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 280, .maxHeight = 280});
}

}  // namespace skorvel::compare
