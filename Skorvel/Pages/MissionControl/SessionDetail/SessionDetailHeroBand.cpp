// The hero band: TTFT and E2E against their thresholds and the runtime's median, the errors hero
// with its span strip, and the context rail with the device and the session's fleet signal.
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "Platform/UI/CachedCanvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryThresholdGlow.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"

namespace skorvel::sessiondetail {

namespace {

using Severity = ObservatoryThresholdSeverity;
using Format = SessionDetailFormat;

Severity gradeMs(std::optional<double> ms, double warn, double crit) {
  if (!ms) return Severity::nominal;
  if (*ms >= crit) return Severity::critical;
  if (*ms >= warn) return Severity::warning;
  return Severity::nominal;
}

ui::Color tintOf(Severity s) {
  switch (s) {
    case Severity::critical: return tok::critical;
    case Severity::warning: return tok::amber;
    case Severity::nominal: break;
  }
  return tok::text;
}

ui::View divider168() { return ui::Rectangle().fill(tok::rule).frame(1, 168).padding(ui::EdgeInsets{16, 0, 16, 0}); }

// The small drawings below depend on their arguments alone: each is drawn once per value and size.
struct ScaleKey {
  std::optional<double> valueMs;
  double warnMs, critMs;
  ui::Color tint;
  bool operator==(const ScaleKey&) const = default;
};

struct SparklineKey {
  std::vector<double> samples;
  std::optional<double> currentMs;
  ui::Color tint;
  bool operator==(const SparklineKey&) const = default;
};

ui::View thresholdScale(std::optional<double> valueMs, double warnMs, double critMs, ui::Color tint) {
  return ui::CachedCanvas(ui::AnyValue(ScaleKey{valueMs, warnMs, critMs, tint}), [=](ui::GraphicsContext& g, ui::Size size) {
    const double W = size.width, mid = size.height / 2;
    const double M = std::max(valueMs ? std::max(critMs * 1.4, *valueMs) : critMs * 1.4, 1e-9);
    const double warnX = warnMs / M * W, critX = critMs / M * W;
    auto bar = [&](double x, double w, double h, ui::Color c, double radius) {
      if (w <= 0) return;
      g.fill(ui::RoundedRectangle(radius).path(ui::Rect(x, mid - h / 2, w, h)), c);
    };
    bar(0, W, 3, tok::ruleFaint, 1.5);
    bar(warnX, std::max(critX - warnX, 0.0), 3, tok::amber.opacity(0.18), 1.5);
    bar(critX, std::max(W - critX, 0.0), 3, tok::critical.opacity(0.22), 1.5);
    bar(warnX, 1, 7, tok::amber.opacity(0.55), 0);
    bar(critX, 1, 7, tok::critical.opacity(0.7), 0);
    if (valueMs && std::isfinite(*valueMs)) {
      const double x = std::max(*valueMs / M * W - 4, 0.0);
      const ui::Rect dot(x, mid - 4, 8, 8);
      const Severity s = gradeMs(valueMs, warnMs, critMs);
      if (s != Severity::nominal) {
        const auto glow = ObservatoryThresholdGlowModifier::glow(s);
        g.fill(ui::Circle().path(ui::Rect(x - 3, mid - 7, 14, 14)), glow.color.opacity(glow.innerOpacity * 2));
      }
      g.fill(ui::Circle().path(dot), tint);
      g.stroke(ui::Circle().path(ui::Rect(x + 0.5, mid - 3.5, 7, 7)), tok::canvas, 1);
    }
  }).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 8, .maxHeight = 8});
}

std::string signedWhole(const char* format, double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return std::string(Format::emDash);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

ui::View baselineDelta(std::optional<double> valueMs, std::optional<double> baselineMs) {
  if (!valueMs || !baselineMs || !(*baselineMs > 0))
    return ui::Text("no baseline").font(tok::microFont()).tracking(0.8).foreground(tok::textGhost);
  const double delta = *valueMs - *baselineMs, percent = delta / *baselineMs * 100;
  const ui::Color c = delta > *baselineMs * 0.05 ? tok::critical : delta < *baselineMs * -0.05 ? tok::good : tok::textFaint;
  // Each part on one line; a narrow tile leaves out "vs p50", then the percentage, rather than
  // breaking them over two lines.
  auto line = [&](int parts) {
    ui::Views row{ui::Image(delta >= 0 ? "arrow.up.right" : "arrow.down.right").font(ui::Font::system(8, ui::FontWeight::bold)).foreground(c),
                  ui::Text(signedWhole("%+.0f ms", delta)).font(tok::microFont()).foreground(c).fixedSize()};
    if (parts > 1) row.push_back(ui::Text(signedWhole("(%+.0f%%)", percent)).font(tok::microFont()).foreground(tok::textFaint).fixedSize());
    if (parts > 2) row.push_back(ui::Text("vs p50").font(tok::microFont()).tracking(0.8).foreground(tok::textGhost).fixedSize());
    return ui::HStack(ui::VAlign::center, 4, std::move(row));
  };
  return ui::ViewThatFits({line(3), line(2), line(1)}, ui::ScrollAxes::horizontal);
}

ui::View fleetSparkline(std::vector<double> samples, std::optional<double> currentMs, ui::Color tint) {
  ui::AnyValue key(SparklineKey{samples, currentMs, tint});
  return ui::CachedCanvas(std::move(key), [samples = std::move(samples), currentMs, tint](ui::GraphicsContext& g, ui::Size size) {
    const double w = size.width, h = size.height;
    if (samples.size() <= 1) {
      QPainterPath line;
      line.moveTo(0, h / 2);
      line.lineTo(w, h / 2);
      g.stroke(line, tok::textGhost, 1);
      return;
    }
    const double lo = *std::min_element(samples.begin(), samples.end());
    const double hi = std::max(*std::max_element(samples.begin(), samples.end()), lo + 1), range = hi - lo;
    const std::size_t n = samples.size();
    auto y = [&](double v) { return h - (v - lo) / range * h; };
    QPainterPath area, line;
    area.moveTo(0, h);
    for (std::size_t i = 0; i < n; ++i) {
      const double x = double(i) * w / double(n - 1);
      area.lineTo(x, y(samples[i]));
      if (i == 0) line.moveTo(x, y(samples[i]));
      else line.lineTo(x, y(samples[i]));
    }
    area.lineTo(w, h);
    area.closeSubpath();
    g.fill(area, tint.opacity(0.1));
    g.stroke(line, tint.opacity(0.55), 1);
    if (currentMs && std::isfinite(*currentMs)) {
      const double yc = y(std::clamp(*currentMs, lo, hi));
      g.fill(ui::Circle().path(ui::Rect(w - 4, yc - 2, 4, 4)), tint);
    }
  });
}

struct TileInput {
  std::string label, subtitle;
  std::optional<double> valueMs;
  double warnMs, critMs;
  std::optional<double> baselineMs;
  std::vector<double> samples;
};

ui::View heroKPI(const TileInput& t, bool reduceMotion) {
  const Severity severity = gradeMs(t.valueMs, t.warnMs, t.critMs);
  const ui::Color tint = tintOf(severity);
  ui::View value(GlowingFigure{.value = t.valueMs, .tint = tint, .severity = severity, .scalesDown = true, .reduceMotion = reduceMotion});
  ui::View spark = fleetSparkline(t.samples, t.valueMs, tint).frame(88, 22).accessibilityHidden();
  if (!t.samples.empty()) spark = spark.help("Illustrative spread around the runtime p50");
  return ui::VStack(ui::HAlign::leading, 12,
                    {ui::HStack(ui::VAlign::center, 8,
                                {ui::Text(t.label).font(tok::labelFont()).tracking(1.6).foreground(tok::textMuted),
                                 ui::Text(t.subtitle).font(tok::microFont()).tracking(0.8).foreground(tok::textFaint)}),
                     ui::HStack(ui::VAlign::firstTextBaseline, 6,
                                {value, ui::Text("ms").font(tok::mono(18, ui::FontWeight::medium)).foreground(tok::textMuted).padding(ui::EdgeInsets{0, 0, 6, 0})}),
                     thresholdScale(t.valueMs, t.warnMs, t.critMs, tint),
                     ui::HStack(ui::VAlign::center, 14, {baselineDelta(t.valueMs, t.baselineMs), ui::Spacer(), spark})})
      .padding(ui::EdgeInsets{18, 22, 18, 22})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

// One canvas for every span: a cell per span, red for errors, drawn once per model and size.
ui::View errorSpansBar(const Frame& f) {
  return ui::CachedCanvas(ui::AnyValue(f.modelPtr), [model = f.modelPtr](ui::GraphicsContext& g, ui::Size size) {
           const auto& spans = model->spans;
           const double W = size.width, h = size.height;
           if (spans.empty()) {
             g.fill(ui::Rectangle().path(ui::Rect(0, 0, W, h)), tok::textGhost);
             return;
           }
           const double c = double(spans.size());
           const double cell = std::max((W - (c - 1)) / c, 1.0);
           const ui::Rect visible = g.visibleRect();
           QPainterPath ok, bad;
           for (std::size_t i = 0; i < spans.size(); ++i) {
             const double x = double(i) * (cell + 1);
             if (x >= std::min(W, visible.maxX())) break;
             if (x + cell < visible.minX()) continue;
             (spans[i]->status.isError() ? bad : ok).addRect(x, 0, cell, h);
           }
           g.fill(ok, tok::cyan.opacity(0.5));
           g.fill(bad, tok::critical);
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 8, .maxHeight = 8});
}

ui::View heroErrors(const Frame& f) {
  const std::int64_t n = f.view.session.errorCount;
  const ui::Color tint = n > 0 ? tok::critical : tok::good;
  const Severity severity = n >= 3 ? Severity::critical : n >= 1 ? Severity::warning : Severity::nominal;
  ui::View count(GlowingFigure{.value = double(n), .tint = tint, .severity = severity, .reduceMotion = f.reduceMotion});
  ui::View line;
  if (n > 0 && f.model.firstFailureSpan) {
    auto open = f.view.onOpenSpanInTraces;
    const auto* span = f.model.firstFailureSpan;
    auto model = f.modelPtr;  // owns the trace, so the span stays alive for the click
    line = ui::Button(ui::HStack(ui::VAlign::center, 6,
                                 {ui::Image("exclamationmark.triangle.fill").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(tok::critical),
                                  ui::Text("first failure").font(tok::microFont()).tracking(0.8).foreground(tok::textGhost),
                                  ui::Text(span->name).font(tok::microFont()).foreground(tok::text).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                                  ui::Image("arrow.down.right").font(ui::Font::system(8, ui::FontWeight::semibold)).foreground(tok::cyan)})
                          .contentShape(ui::Rectangle()),
                      [open, span, model] {
                        if (open) open(*span);
                      })
               .buttonStyle(ui::PlainButtonStyle{})
               .help("Open first failure in Traces");
  } else if (n > 0) {
    // Failures are counted but no failing span is at hand (the model is still being prepared).
    line = ui::HStack(ui::VAlign::center, 6,
                      {ui::Text("first failure").font(tok::microFont()).tracking(0.8).foreground(tok::textGhost),
                       ui::Text(std::string(Format::emDash)).font(tok::microFont()).foreground(tok::textGhost)});
  } else {
    line = ui::HStack(ui::VAlign::center, 6, {ui::Text("all spans returned ok").font(tok::microFont()).foreground(tok::good.opacity(0.85))});
  }
  return ui::VStack(ui::HAlign::leading, 12,
                    {ui::HStack(ui::VAlign::center, 8,
                                {ui::Text("ERRORS").font(tok::labelFont()).tracking(1.6).foreground(tok::textMuted),
                                 ui::Text("span failures").font(tok::microFont()).tracking(0.8).foreground(tok::textFaint)}),
                     ui::HStack(ui::VAlign::firstTextBaseline, 6,
                                {count, ui::Text(n == 1 ? "fail" : "fails").font(tok::mono(18, ui::FontWeight::medium)).foreground(tok::textMuted).padding(ui::EdgeInsets{0, 0, 6, 0})}),
                     errorSpansBar(f), line})
      .padding(ui::EdgeInsets{18, 22, 18, 22})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

ui::View railRow(const std::string& label, const std::string& value, ui::Color accent) {
  return ui::HStack(ui::VAlign::firstTextBaseline, 8,
                    {ui::Text(label).font(tok::labelFont()).tracking(1.4).foreground(tok::textMuted).frame(64, std::nullopt, ui::Alignment::leading()),
                     ui::Text(value).font(tok::bodyFont()).foreground(accent).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose()});
}

ui::Color reasonTint(NotableReason::Kind kind) {
  switch (kind) {
    case NotableReason::Kind::error: return tok::critical;
    case NotableReason::Kind::highLatency:
    case NotableReason::Kind::thermal: return tok::amber;
    case NotableReason::Kind::anomaly: break;
  }
  return tok::cyan;
}

ui::View pillFrame(ui::View content, ui::Color tint) {
  return content.padding(8)
      .background(tint.opacity(0.07), ui::RoundedRectangle(4))
      .overlay(ui::RoundedRectangle(4).strokeBorder(tint.opacity(0.22), 1));
}

ui::View notablePill(const NotableSession& n) {
  const ui::Color tint = reasonTint(n.reason.kind);
  std::string label = n.contextStat.label;
  for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return pillFrame(ui::VStack(ui::HAlign::leading, 6,
                              {ui::HStack(ui::VAlign::center, 6,
                                          {ui::Circle().fill(tint).frame(6, 6), ui::Text("NOTABLE").font(tok::labelFont()).tracking(1.5).foreground(tint),
                                           ui::Text(label).font(tok::labelFont()).tracking(1).foreground(tok::textMuted), ui::Spacer(),
                                           ui::Text(n.contextStat.value).font(tok::mono(10, ui::FontWeight::semibold)).foreground(n.contextStat.isAlert ? tint : tok::text)}),
                               ui::Text(n.reason.description).font(tok::bodyFont()).foreground(tok::text).fixedSize(false, true)}),
                   tint);
}

ui::View contextRail(const Frame& f) {
  const auto& s = f.view.session;
  ui::View signal;
  if (f.model.matchedNotable) signal = notablePill(*f.model.matchedNotable);
  else if (!f.model.matchedIncidents.empty()) signal = incidentPill(f.model.matchedIncidents.front());
  else signal = ui::Text("no notable signals").font(tok::microFont()).tracking(0.8).foreground(tok::textGhost);
  // Tighter than 10/16 so four rows and a two-line pill fit the 172-point card with this font.
  ui::View content = ui::VStack(ui::HAlign::leading, 7,
                                {railRow("DEVICE", s.deviceName, tok::text), railRow("CLASS", deviceClassLabel(s.deviceClass), tok::textPrimary),
                                 railRow("STARTED", startedAbsolute(s.timestamp), tok::textPrimary),
                                 railRow("DURATION", Format::duration(f.model.traceDuration), tok::text), ui::Spacer(), signal})
                         .padding(ui::EdgeInsets{12, 18, 12, 18})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
  return ui::View(LinearInspectorCard{0, content})
      .padding(ui::EdgeInsets{14, 0, 14, 18})
      .frame(252, std::nullopt, ui::Alignment::leading());
}

}  // namespace

ui::View incidentPill(const Incident& incident) {
  const ui::Color tint = incident.severity == Incident::IncidentSeverity::critical ? tok::critical : tok::amber;
  return pillFrame(ui::HStack(ui::VAlign::firstTextBaseline, 8,
                              {ui::Circle().fill(tint).frame(6, 6), ui::Text("INCIDENT").font(tok::labelFont()).tracking(1.5).foreground(tint),
                               ui::Text(incident.description).font(tok::bodyFont()).foreground(tok::text).lineLimit(2)}),
                   tint);
}

ui::View heroBand(const Frame& f) {
  const auto& s = f.view.session;
  const auto& rt = f.model.runtimeStats;
  auto ms = [](std::optional<double> seconds) { return seconds ? std::optional(*seconds * 1000) : std::nullopt; };
  const TileInput ttft{"TTFT", "time to first token", ms(s.ttft), 200, 350, rt ? ms(rt->ttftP50) : std::nullopt, f.model.fleetTTFTSamples};
  const TileInput e2e{"E2E", "end to end", ms(s.e2e), 600, 1200, rt ? ms(rt->e2eP50) : std::nullopt, f.model.fleetE2ESamples};
  // Below the width at which each tile still reads, the band keeps that width and scrolls sideways.
  constexpr double tileMinimumWidth = 190, railWidth = 252;
  const double minimumWidth = 3 * tileMinimumWidth + 3 + railWidth;
  auto tile = [&](ui::View v) { return v.frame(ui::FrameBounds{.minWidth = tileMinimumWidth, .maxWidth = ui::infinity}); };
  ui::View row = ui::HStack(ui::VAlign::center, 0,
                            {tile(heroKPI(ttft, f.reduceMotion)), divider168(), tile(heroKPI(e2e, f.reduceMotion)), divider168(), tile(heroErrors(f)),
                             divider168(), contextRail(f)});
  return ui::GeometryReader([row, minimumWidth](ui::Size size) {
    if (size.width >= minimumWidth) return row;
    return ui::ScrollView(row.frame(minimumWidth, size.height), ui::ScrollAxes::horizontal, true);
  });
}

}  // namespace skorvel::sessiondetail
