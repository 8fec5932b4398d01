// The lifeline band: where the time went (phases), how busy the trace was and where errors began
// (the activity wave), when the first token and first failure came, and five headline numbers.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <fmt/format.h>

#include "Platform/UI/CachedCanvas.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextWidth.h"
#include "Skorvel/Models/MissionControl/SessionDetail/PhaseRibbonLayout.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"

namespace skorvel::sessiondetail {

namespace {

using Format = SessionDetailFormat;

ui::View legendDot(ui::Color color, const std::string& label) {
  return ui::HStack(ui::VAlign::center, 5,
                    {ui::Circle().fill(color).frame(5, 5), ui::Text(label).font(tok::labelFont()).tracking(1).foreground(tok::textMuted)});
}

ui::View lifelineHeader(const Frame& f) {
  return ui::HStack(ui::VAlign::firstTextBaseline,
                    {ui::Text("TRACE LIFELINE").font(tok::labelFont()).tracking(1.6).foreground(tok::textMuted), ui::Spacer(),
                     ui::HStack(ui::VAlign::center, 14,
                                {legendDot(tok::cyan, "ACTIVITY"), legendDot(tok::critical, "ERROR BIN"),
                                 ui::Rectangle().fill(tok::ruleFaint).frame(1, 10),
                                 ui::Text(countText(f.model.spans.size(), "span")).font(tok::microFont()).tracking(0.8).foreground(tok::textMuted)})});
}

ui::View phaseSegment(const TracePhase& p) {
  const ui::Color tint = tok::tint(p.tint);
  return ui::ZStack(ui::Alignment::leading(),
                    {ui::Rectangle().fill(tint.opacity(0.14)),
                     ui::Rectangle().fill(tint.opacity(0.5)).frame(ui::FrameBounds{.minWidth = 2, .maxWidth = 2, .maxHeight = ui::infinity}),
                     ui::HStack(ui::VAlign::center, 6,
                                {ui::Text(p.label).font(tok::labelFont()).tracking(1.4).foreground(tint.opacity(0.9)).lineLimit(1),
                                 ui::Text(p.durationText).font(tok::mono(9)).foreground(tok::textGhost).lineLimit(1)})
                         .padding(ui::EdgeInsets{0, 6, 0, 6})});
}

// The room a segment's label and duration take, paddings included.
double phaseLabelWidth(const TracePhase& p) {
  return 6 + ui::oneLineTextWidth(p.label, tok::labelFont(), 1.4) + 6 + ui::oneLineTextWidth(p.durationText, tok::mono(9)) + 6;
}

ui::View phaseRibbon(const Frame& f) {
  auto phases = f.model.phases;
  std::vector<double> fractions, labelWidths;
  for (const auto& p : phases) {
    fractions.push_back(p.fraction);
    labelWidths.push_back(phaseLabelWidth(p));
  }
  return ui::GeometryReader([phases, fractions, labelWidths](ui::Size size) {
           const std::vector<double> widths = phaseSegmentWidths(fractions, labelWidths, size.width);
           ui::Views segments;
           for (std::size_t i = 0; i < phases.size(); ++i)
             segments.push_back(phaseSegment(phases[i]).frame(widths[i], 22).clipShape(ui::RoundedRectangle(2)));
           return ui::HStack(ui::VAlign::center, 1, std::move(segments)).frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 22, .maxHeight = 22})
      .clipped()
      .accessibilityHidden();
}

QPainterPath wavePath(const std::vector<std::int64_t>& counts, std::int64_t peak, bool strokeOnly, ui::Rect r) {
  QPainterPath path;
  const std::size_t n = counts.size();
  if (n == 0 || peak < 1) {
    path.moveTo(r.minX(), r.maxY());
    path.lineTo(r.maxX(), r.maxY());
    return path;
  }
  auto P = [&](std::size_t i) {
    return QPointF(r.minX() + (double(i) + 0.5) / double(n) * r.width,
                   r.maxY() - r.height * std::max(double(counts[i]) / double(peak), 0.04));
  };
  if (strokeOnly) path.moveTo(P(0));
  else {
    path.moveTo(r.minX(), r.maxY());
    path.lineTo(P(0));
  }
  for (std::size_t i = 1; i < n; ++i) {
    const QPointF a = P(i - 1), b = P(i);
    path.quadTo(a, (a + b) / 2);
  }
  path.lineTo(P(n - 1));
  if (!strokeOnly) {
    path.lineTo(r.maxX(), r.maxY());
    path.closeSubpath();
  }
  return path;
}

ui::View milestoneMarker(const Milestone& m, ui::Size size) {
  const double W = size.width, H = size.height, x = m.fraction * W;
  const ui::Color tint = tok::tint(m.tint);
  ui::View chip = ui::HStack(ui::VAlign::center, 3,
                             {ui::Text(m.label).font(tok::labelFont()).tracking(1.2).foreground(tint),
                              ui::Text(m.detail).font(tok::microFont()).tracking(0.6).foreground(tok::textMuted)})
                      .padding(ui::EdgeInsets{1, 5, 1, 5})
                      .background(ui::Color::black().opacity(0.7), ui::RoundedRectangle(2))
                      .overlay(ui::RoundedRectangle(2).strokeBorder(tint.opacity(0.35), 1))
                      .fixedSize();
  return ui::ZStack(ui::Alignment::topLeading(),
                    {ui::Rectangle().fill(tint.opacity(0.55)).frame(1, H).offset(x, 0),
                     chip.offset(std::max(0.0, std::min(W - 130, x - 6)), 0),
                     ui::Circle().fill(tint).frame(6, 6).offset(x - 3, H - 6)});
}

// The wave and its error bins depend on the model alone: one cached canvas per model and size.
ui::View activityWave(const Frame& f) {
  auto milestones = f.model.milestones;
  ui::View wave = ui::CachedCanvas(ui::AnyValue(f.modelPtr), [model = f.modelPtr](ui::GraphicsContext& g, ui::Size size) {
    std::vector<std::int64_t> counts, starts;
    counts.reserve(model->activityBins.size());
    starts.reserve(model->activityBins.size());
    for (const auto& b : model->activityBins) {
      counts.push_back(b.count);
      starts.push_back(b.errorStartCount);
    }
    std::int64_t peak = counts.empty() ? 1 : *std::max_element(counts.begin(), counts.end());
    if (peak < 2) peak = 1;
    const double W = size.width, H = size.height;
    for (int i = 0; i < 5; ++i) g.fill(ui::Rectangle().path(ui::Rect(W * i * 0.25, 0, 1, H)), tok::ruleFaint.opacity(0.7));
    g.fill(ui::Rectangle().path(ui::Rect(0, H * 0.5, W, 1)), tok::ruleFaint.opacity(0.55));
    const ui::Rect r(0, 0, W, H);
    g.fill(wavePath(counts, peak, false, r),
           ui::LinearGradient{ui::Gradient({{tok::cyan.opacity(0.32), 0}, {tok::cyan.opacity(0.06), 1}}), ui::UnitPoint::top(), ui::UnitPoint::bottom()});
    g.stroke(wavePath(counts, peak, true, r), tok::cyan.opacity(0.85), 1.25);
    const double n = double(starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
      if (starts[k] < 1) continue;
      const double x = double(k) / n * W, w = std::max(W / n, 3.0);
      g.fill(ui::Rectangle().path(ui::Rect(x - 2, 0, w + 4, H)), tok::critical.opacity(0.12));
      g.fill(ui::Rectangle().path(ui::Rect(x, 0, w, H)), tok::critical.opacity(0.85));
    }
  });
  return ui::GeometryReader([wave, milestones](ui::Size size) {
           ui::Views layers{wave};
           for (const auto& m : milestones) layers.push_back(milestoneMarker(m, size));
           return ui::ZStack(ui::Alignment::topLeading(), std::move(layers));
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 76, .maxHeight = 76})
      .accessibilityHidden();
}

ui::View timeAxis(const Frame& f) {
  const double D = f.model.traceDuration;
  // Rounded, not cut: a quarter of 2,400 ms reads 600 ms, never 599 ms.
  auto quarter = [&](int i) {
    const double v = std::round(D * 1000 * i * 0.25);
    auto n = Format::wholeNumber(v);
    return n ? fmt::format("{} ms", *n) : std::string(Format::emDash);
  };
  auto end = Format::wholeNumber(D * 1000);
  auto label = [](std::string t, ui::Color c) { return ui::Text(std::move(t)).font(tok::microFont()).foreground(c); };
  return ui::HStack(ui::VAlign::center,
                    {label("0 ms", tok::textFaint), ui::Spacer(), label(quarter(1), tok::textGhost), ui::Spacer(), label(quarter(2), tok::textGhost),
                     ui::Spacer(), label(quarter(3), tok::textGhost), ui::Spacer(),
                     label(end ? fmt::format("{} ms", *end) : std::string(Format::emDash), tok::textFaint)});
}

ui::View lifelineStat(const std::string& label, const std::string& value, ui::Color tint) {
  return ui::HStack(ui::VAlign::center, 6,
                    {ui::Text(label).font(tok::labelFont()).tracking(1.2).foreground(tok::textMuted),
                     ui::Text(value).font(tok::mono(11, ui::FontWeight::medium)).monospacedDigit().foreground(tint)});
}

ui::View statStrip(const Frame& f) {
  const auto& s = f.view.session;
  ui::Color ttftTint = tok::text;
  if (s.ttft) {
    const double ms = *s.ttft * 1000;
    ttftTint = ms >= 350 ? tok::critical : ms >= 200 ? tok::amber : tok::text;
  }
  auto divider = [] { return ui::Rectangle().fill(tok::ruleFaint).frame(1, 14); };
  return ui::HStack(ui::VAlign::center, 22,
                    {lifelineStat("TTFT", Format::msSuffixed(s.ttft), ttftTint), divider(),
                     lifelineStat("FIRST FAIL", f.model.firstFailureLabel, s.errorCount >= 1 ? tok::critical : tok::textGhost), divider(),
                     lifelineStat("PEAK CONC", fmt::format("{}\u00D7", f.model.peakConcurrency), tok::text), divider(),
                     lifelineStat("DECODE", f.model.decodeRateLabel, tok::textPrimary), divider(),
                     lifelineStat("DURATION", Format::duration(f.model.traceDuration), tok::text), ui::Spacer()});
}

}  // namespace

ui::View spanTimelineBand(const Frame& f) {
  return ui::VStack(ui::HAlign::leading, 0,
                    {lifelineHeader(f).padding(ui::EdgeInsets{14, 22, 6, 22}), phaseRibbon(f).padding(ui::EdgeInsets{8, 22, 6, 22}),
                     activityWave(f).padding(ui::EdgeInsets{0, 22, 0, 22}), timeAxis(f).padding(ui::EdgeInsets{4, 22, 4, 22}),
                     statStrip(f).padding(ui::EdgeInsets{0, 22, 10, 22})})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 200, .maxHeight = 200, .alignment = ui::Alignment::topLeading()});
}

}  // namespace skorvel::sessiondetail
