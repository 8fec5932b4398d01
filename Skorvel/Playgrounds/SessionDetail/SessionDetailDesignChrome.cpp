#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignChrome.h"

#include <cmath>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryThresholdGlow.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailControls.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/VitalsSessionDetailView.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::designchrome {

namespace {

using Severity = ObservatoryThresholdSeverity;

Severity grade(std::optional<double> seconds, double warningMs, double criticalMs) {
  if (!seconds || !std::isfinite(*seconds)) return Severity::nominal;
  const double ms = *seconds * 1000;
  if (ms >= criticalMs) return Severity::critical;
  if (ms >= warningMs) return Severity::warning;
  return Severity::nominal;
}

bool degraded(const SessionSummary& s) {
  return grade(s.ttft, 200, 350) != Severity::nominal || grade(s.e2e, 600, 1200) != Severity::nominal;
}

ui::View scopeMark(ui::Color accent) {
  return ui::ZStack({ui::Circle().strokeBorder(text, 1.2), ui::Circle().fill(accent).frame(4, 4)}).frame(14, 14);
}

}  // namespace

ui::View divider1pt() { return ui::Fill(rule).frame(1, 16); }

ui::View band() { return ui::Fill(rule).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}); }

Severity ttftSeverity(std::optional<double> seconds) { return grade(seconds, 200, 350); }
Severity e2eSeverity(std::optional<double> seconds) { return grade(seconds, 600, 1200); }
Severity errorSeverity(std::int64_t errors) {
  if (errors >= 3) return Severity::critical;
  if (errors >= 1) return Severity::warning;
  return Severity::nominal;
}

ui::Color severityColor(Severity severity) {
  switch (severity) {
    case Severity::critical: return critical;
    case Severity::warning: return amber;
    case Severity::nominal: return text;
  }
  return text;
}

ui::Color sessionAccent(const SessionSummary& session) {
  if (session.errorCount >= 1) return critical;
  if (degraded(session)) return amber;
  return cyan;
}

std::string shortTraceID(const std::string& id) { return VitalsSessionDetailView::shortTraceID(id); }

std::string shortTraceID(const SessionSummary& session) {
  return VitalsSessionDetailView::shortTraceID(VitalsSessionDetailView::traceIDText(session));
}

ui::Color runtimeAccent(TraceRuntimeFilter runtime) {
  const auto c = TraceRuntimeFilters::accentColor(runtime);
  return ui::Color::rgb(c.red, c.green, c.blue);
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

const char* spanKindWord(zolva::tracekit::TelemetrySpanKind kind) {
  using K = zolva::tracekit::TelemetrySpanKind;
  switch (kind) {
    case K::internal: return "INTERNAL";
    case K::server: return "SERVER";
    case K::client: return "CLIENT";
    case K::producer: return "PRODUCER";
    case K::consumer: return "CONSUMER";
  }
  return "INTERNAL";
}

StatusLook statusLook(const SessionSummary& session) {
  if (session.errorCount >= 1)
    return {session.errorCount == 1 ? "1 ERROR" : std::to_string(session.errorCount) + " ERRORS", critical};
  if (degraded(session)) return {"DEGRADED", amber};
  return {"HEALTHY", good};
}

ui::View countingText(std::optional<double> value, std::function<std::string(double)> format, const std::string& fallback) {
  if (value && SessionDetailFormat::wholeNumber(*value)) return ui::NumericText(*value, std::move(format));
  return ui::Text(fallback);
}

ui::View SessionDetailDesignChrome::titleStrip() const {
  const auto status = statusLook(session);
  auto chipShape = ui::RoundedRectangle(4);
  ui::Views runtime{
      ui::Circle().fill(runtimeAccent(session.runtime)).frame(5, 5),
      ui::Text(upper(TraceRuntimeFilters::title(session.runtime))).font(labelFont()).tracking(1.4).foreground(textPrimary),
  };
  if (peerCount)
    runtime.push_back(ui::Text("\u00B7 n=" + std::to_string(*peerCount)).font(microFont()).tracking(0.8).foreground(textGhost));
  ui::Views row{
      scopeMark(sessionAccent(session)),
      ui::HStack(ui::VAlign::center, 8, {
          ui::Text(designWord).font(ui::Font::system(13, ui::FontWeight::semibold)).foreground(text),
          ui::Text("/").font(ui::Font::system(13)).foreground(textGhost),
          ui::Text(session.trace.displayName())
              .font(ui::Font::system(13))
              .foreground(textPrimary)
              .lineLimit(1)
              .truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
      }),
      ui::Spacer(),
      ui::HStack(ui::VAlign::center, 6, {
          ui::Text("TRACE").font(labelFont()).tracking(1.4).foreground(textMuted),
          ui::Text(shortTraceID(session)).font(mono(11, ui::FontWeight::medium)).foreground(text),
      }),
      ui::HStack(ui::VAlign::center, 6, std::move(runtime)),
      ui::HStack(ui::VAlign::center, 6, {
          ui::Circle().fill(status.color).frame(6, 6),
          ui::Text(status.word).font(labelFont()).tracking(1.5).foreground(status.color),
      })
          .padding(8, 4)
          .background(status.color.opacity(0.08), chipShape)
          .overlay(chipShape.strokeBorder(status.color.opacity(0.22), 1)),
  };
  if (beforeDivider) row.push_back(*beforeDivider);
  row.push_back(divider1pt());
  row.push_back(ui::View(SessionDetailCloseButton{onClose}));
  return ui::HStack(ui::VAlign::center, 14, std::move(row))
      .padding(22, 18)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 72, .maxHeight = 72});
}

ui::View SessionDetailDesignChrome::kpi(const std::string& label, const std::string& value, std::optional<double> numeric,
                                        const std::optional<std::string>& unit, Severity severity, bool reduceMotion) {
  ui::View shown = countingText(numeric, [](double v) { return SessionDetailFormat::whole(v); }, value)
                       .font(mono(16, ui::FontWeight::semibold))
                       .foreground(severityColor(severity));
  ui::Views valueRow{observatoryThresholdGlow(shown, severity, 8, reduceMotion)};
  if (unit) valueRow.push_back(ui::Text(*unit).font(mono(10, ui::FontWeight::medium)).foreground(textMuted));
  return ui::HStack(ui::VAlign::center, 6, {
      ui::Text(label).font(labelFont()).tracking(1.5).foreground(textMuted),
      ui::HStack(ui::VAlign::firstTextBaseline, 3, std::move(valueRow)),
  });
}

ui::View SessionDetailDesignChrome::kpiMarquee(bool reduceMotion) const {
  using F = SessionDetailFormat;
  const auto ms = [](std::optional<double> s) -> std::optional<double> {
    if (!s) return std::nullopt;
    return *s * 1000;
  };
  const auto spans = static_cast<double>(session.trace.orderedSpans().size());
  const double duration = std::max(session.trace.duration(), 0.0001);
  // The duration is a text of its own form, so it does not count.
  return ui::HStack(ui::VAlign::center, 22, {
             kpi("TTFT", F::ms(session.ttft), ms(session.ttft), "ms", ttftSeverity(session.ttft), reduceMotion),
             divider1pt(),
             kpi("E2E", F::ms(session.e2e), ms(session.e2e), "ms", e2eSeverity(session.e2e), reduceMotion),
             divider1pt(),
             kpi("SPANS", F::whole(spans), spans, std::nullopt, Severity::nominal, reduceMotion),
             divider1pt(),
             kpi("ERRORS", std::to_string(session.errorCount), double(session.errorCount), std::nullopt,
                 errorSeverity(session.errorCount), reduceMotion),
             divider1pt(),
             kpi("DURATION", F::duration(duration), std::nullopt, std::nullopt, Severity::nominal, reduceMotion),
             ui::Spacer(),
             ui::Text(session.deviceName).font(bodyFont()).foreground(text),
         })
      .padding(22, 12)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 54, .maxHeight = 54});
}

}  // namespace skorvel::designchrome
