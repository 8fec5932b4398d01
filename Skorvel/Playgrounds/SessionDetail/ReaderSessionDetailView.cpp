#include "Skorvel/Playgrounds/SessionDetail/ReaderSessionDetailView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextLayout.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryThresholdGlow.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailControls.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignChrome.h"

namespace skorvel {

namespace ui = platform::ui;
namespace tok = sessiondetail::tok;
using ui::HAlign;
using ui::VAlign;
using Reader = ReaderSessionDetailView;
using Severity = Reader::Severity;
using Segment = Reader::NarrativeSegment;
using Format = SessionDetailFormat;
using zolva::tracekit::TelemetrySpan;

namespace {

constexpr double kMeasure = 580;
constexpr std::size_t kListedSpans = 20;

bool latencyOutOfBand(const SessionSummary& s) {
  return FleetScreenFigures::ttftGrade(s.ttft) != Severity::nominal || FleetScreenFigures::e2eGrade(s.e2e) != Severity::nominal;
}

ui::Color severityTint(Severity severity) {
  return severity == Severity::critical ? tok::critical : severity == Severity::warning ? tok::amber : tok::text;
}

std::string timeOfDay(Date date) {
  return platform::foundation::formatDate(date, "HH:mm:ss", platform::foundation::hostTimeZoneID(), "en_US");
}

bool failed(const TelemetrySpan& span) { return span.status.isError(); }

Segment prose(std::string text) { return {std::move(text), false, tok::textPrimary}; }
Segment value(std::string text, ui::Color color = tok::textPrimary) { return {std::move(text), true, color}; }

ui::View paragraph(const Reader::Paragraph& segments) {
  std::vector<ui::TextRun> runs;
  for (const auto& segment : segments)
    runs.push_back(ui::TextRun{.text = segment.text,
                               .color = segment.color,
                               .weight = std::nullopt,
                               .font = segment.monospaced ? tok::mono(13.5) : ui::Font::system(14)});
  return ui::Text(std::move(runs))
      .lineSpacing(5)
      .fixedSize(false, true)
      .frame(ui::FrameBounds{.maxWidth = kMeasure, .alignment = ui::Alignment::leading()});
}

// An amber ring that keeps growing out of the status dot while it fades.
struct BreathRing {
  struct State {
    bool pulse = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto handle = ctx.state(s);
    return ui::Circle()
        .strokeBorder(tok::amber.opacity(0.22), 1)
        .frame(26, 26)
        .scaleEffect(s.pulse ? 1.6 : 0.9)
        .opacity(s.pulse ? 0 : 0.7)
        .allowsHitTesting(false)
        .accessibilityHidden()
        .onAppear([handle] {
          ui::withAnimation(ui::Animation::easeOut(2.4).repeatForever(false),
                            [handle] { handle.update([](State& v) { v.pulse = true; }); });
        });
  }
};

ui::View hairline() { return ui::Fill(tok::ruleFaint).frame(std::nullopt, 1); }

ui::View section(std::string title, ui::View content) {
  return ui::VStack(HAlign::leading, 16, {
                        ui::VStack(HAlign::leading, 12, {
                                       ui::Fill(tok::rule).frame(std::nullopt, 1),
                                       ui::Text(std::move(title)).font(tok::labelFont()).tracking(1.5).foreground(tok::textMuted),
                                   }),
                        content,
                    });
}

ui::View kpiDivider() { return ui::Fill(tok::rule).frame(1, 26); }

ui::View kpiCell(std::string label, std::optional<double> number, std::string text, std::optional<std::string> unit, ui::Color tint,
                 Severity glow, bool reduceMotion) {
  ui::View figure = number ? ui::NumericText(*number, [](double v) { return Format::whole(v); }) : ui::Text(std::move(text));
  figure = observatoryThresholdGlow(figure.font(ui::Font::system(20, ui::FontWeight::semibold, ui::FontDesign::monospaced)).foreground(tint),
                                    glow, 14, reduceMotion);
  ui::Views valueRow{figure};
  if (unit) valueRow.push_back(ui::Text(*unit).font(tok::microFont()).foreground(tok::textFaint));
  return ui::VStack(HAlign::leading, 6, {
                        ui::Text(std::move(label)).font(tok::labelFont()).tracking(1.4).foreground(tok::textMuted),
                        ui::HStack(VAlign::firstTextBaseline, 4, std::move(valueRow)),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

ui::View spanRow(const TelemetrySpan& span) {
  return ui::HStack(VAlign::center, 14, {
                        ui::Circle().fill(failed(span) ? tok::critical : tok::good).frame(5, 5),
                        ui::Text(span.name)
                            .font(tok::bodyFont())
                            .foreground(tok::text)
                            .lineLimit(1)
                            .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                            .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                        ui::Text(std::string(designchrome::spanKindWord(span.kind)))
                            .font(tok::microFont())
                            .tracking(1.2)
                            .foreground(tok::textFaint)
                            .frame(78, std::nullopt, ui::Alignment::trailing()),
                        ui::Text(Format::whole((span.endTime - span.startTime) * 1000))
                            .font(ui::Font::system(11, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                            .monospacedDigit()
                            .foreground(tok::textPrimary)
                            .frame(56, std::nullopt, ui::Alignment::trailing()),
                        ui::Text("ms").font(tok::microFont()).foreground(tok::textFaint),
                    })
      .padding(ui::Edges::vertical(), 9);
}

ui::Color relatedDot(const SessionSummary& s) {
  const double e2e = s.e2e ? *s.e2e * 1000 : 0, ttft = s.ttft ? *s.ttft * 1000 : 0;
  if (s.errorCount > 0 || e2e >= 1200 || ttft >= 350) return tok::critical;
  if (e2e >= 600 || ttft >= 200) return tok::amber;
  return tok::good;
}

}  // namespace

const TelemetrySpan* Reader::rootSpan() const {
  const auto roots = session.trace.rootSpans();
  if (!roots.empty()) return &roots.front();
  const auto ordered = session.trace.orderedSpans();
  return ordered.empty() ? nullptr : &ordered.front();
}

Reader::DegradedKpi Reader::degraded() const {
  const std::pair<DegradedKpi, Severity> pairs[] = {{DegradedKpi::errors, designchrome::errorSeverity(session.errorCount)},
                                                    {DegradedKpi::e2e, FleetScreenFigures::e2eGrade(session.e2e)},
                                                    {DegradedKpi::ttft, FleetScreenFigures::ttftGrade(session.ttft)}};
  for (Severity wanted : {Severity::critical, Severity::warning})
    for (const auto& [kpi, severity] : pairs)
      if (severity == wanted) return kpi;
  return DegradedKpi::none;
}

std::vector<SessionSummary> Reader::related() const {
  std::vector<SessionSummary> out;
  if (!allSessions) return out;
  for (const auto& other : *allSessions)
    if (other.id() != session.id() && (other.runtime == session.runtime || other.deviceName == session.deviceName)) out.push_back(other);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.timestamp > b.timestamp; });
  if (out.size() > 4) out.erase(out.begin() + 4, out.end());
  return out;
}

std::vector<std::pair<std::string, std::string>> Reader::topAttributes() const {
  std::vector<std::pair<std::string, std::string>> out;
  const TelemetrySpan* root = rootSpan();
  if (!root) return out;
  std::vector<std::string> keys;
  for (const auto& [key, value] : root->attributes) keys.emplace_back(key);
  std::sort(keys.begin(), keys.end());
  if (keys.size() > 12) keys.resize(12);
  for (const auto& key : keys)
    for (const auto& [k, v] : root->attributes)
      if (k == key) {
        out.emplace_back(key, Format::attributeValue(v));
        break;
      }
  return out;
}

Reader::Paragraph Reader::buildContextParagraph() const {
  return {prose("This session ran on "),
          value(session.deviceName),
          prose(" against the "),
          value(std::string(TraceRuntimeFilters::title(session.runtime)), designchrome::runtimeAccent(session.runtime)),
          prose(" runtime. It opened at "),
          value(timeOfDay(session.timestamp)),
          prose(" and completed in "),
          value(Format::duration(session.trace.duration())),
          prose(". The trace produced "),
          value(std::to_string(session.spanCount)),
          prose(session.spanCount == 1 ? " span." : " spans.")};
}

Reader::Paragraph Reader::buildLatencyParagraph() const {
  if (!session.ttft) return {prose("No first-token timing was captured for this session.")};
  Paragraph runs;
  // The wording follows the unrounded time; the number is its rounding ("—" when not finite).
  const double t = *session.ttft * 1000;
  runs.push_back(prose("Time to first token landed at "));
  runs.push_back(value(Format::whole(t), t >= 350 ? tok::critical : t >= 200 ? tok::amber : tok::textPrimary));
  runs.push_back(prose("ms"));
  if (t >= 350) {
    runs.push_back(prose(", well past the "));
    runs.push_back(value("350", tok::critical));
    runs.push_back(prose("ms critical threshold \u2014 the user felt this delay."));
  } else if (t >= 200) {
    runs.push_back(prose(", above the "));
    runs.push_back(value("200", tok::amber));
    runs.push_back(prose("ms warn line but inside the critical band."));
  } else {
    runs.push_back(prose(", comfortably inside the nominal band."));
  }
  if (session.e2e) {
    const double e = *session.e2e * 1000;
    runs.push_back(prose(" End-to-end latency was "));
    runs.push_back(value(Format::whole(e), e >= 1200 ? tok::critical : e >= 600 ? tok::amber : tok::textPrimary));
    runs.push_back(prose("ms"));
    runs.push_back(prose(e >= 1200 ? " \u2014 degraded." : e >= 600 ? " \u2014 borderline." : " \u2014 within target."));
  }
  return runs;
}

Reader::Paragraph Reader::buildHealthParagraph() const {
  if (session.errorCount < 1 && latencyOutOfBand(session))
    return {prose("No span errors were recorded, but the latency profile sat outside the nominal band \u2014 this trace is filed under "),
            value("DEGRADED", tok::amber), prose(" rather than failing.")};
  if (session.errorCount < 1)
    return {prose("All telemetry within thresholds. No span errors. Nothing in this session triggered a downstream incident match.")};
  Paragraph runs{prose("The trace recorded "), value(std::to_string(session.errorCount), tok::critical),
                 prose(session.errorCount == 1 ? " span error" : " span errors")};
  for (const auto& span : session.trace.orderedSpans())
    if (failed(span)) {
      runs.push_back(prose(", first surfacing in "));
      runs.push_back(value(span.name));
      break;
    }
  runs.push_back(prose(". This session warrants follow-up."));
  return runs;
}

std::optional<Reader::Paragraph> Reader::buildNotableParagraph() const {
  if (!notable) return std::nullopt;
  for (const auto& entry : *notable) {
    if (entry.id() != session.id()) continue;
    return Paragraph{prose("Fleet flagged this session as "), value(entry.reason.description, tok::amber), prose(" with "),
                     value(entry.contextStat.label + " " + entry.contextStat.value),
                     prose(" \u2014 context worth carrying into the next review.")};
  }
  return std::nullopt;
}

ui::View Reader::body(ui::Context& ctx) const {
  const bool reduceMotion = ctx.env().reduceMotion;
  const Date now = playgrounds::PlaygroundClock::now();
  const std::string id = designchrome::shortTraceID(session);
  const DegradedKpi degradedKpi = degraded();
  const auto bullet = [] { return ui::Text("\u00B7").font(tok::bodyFont()).foreground(tok::textFaint); };

  ui::View topBar = ui::HStack(VAlign::center, 12, {
                                   ui::Text("READER").font(tok::labelFont()).tracking(2).foreground(tok::textMuted),
                                   ui::Fill(tok::rule).frame(1, 12),
                                   ui::Text(id).font(tok::bodyFont()).foreground(tok::textPrimary),
                                   ui::Spacer(),
                                   ui::View(SessionDetailStatusPill{session}),
                                   ui::View(SessionDetailCloseButton{onClose}),
                               })
                        .padding(28, 18);

  // The status dot: red with errors, amber out of band (both ringing), else a still green.
  const bool hasErrors = session.errorCount > 0;
  const bool active = hasErrors || latencyOutOfBand(session);
  ui::View dot = ui::Circle().fill(hasErrors ? tok::critical : active ? tok::amber : tok::good).frame(6, 6);
  if (active && !reduceMotion) dot = ui::ZStack({ui::View(BreathRing{}), dot}).frame(6, 6);
  ui::View heading = ui::VStack(HAlign::leading, 14, {
                                    ui::Text(session.trace.displayName())
                                        .font(ui::Font::system(44, ui::FontWeight::semibold))
                                        .foreground(tok::text)
                                        .lineLimit(2)
                                        .truncationMode(ui::TruncationMode::tail).cutsOnPurpose()
                                        .fixedSize(false, true)
                                        .frame(ui::FrameBounds{.maxWidth = 720, .alignment = ui::Alignment::leading()}),
                                    ui::HStack(VAlign::center, 10, {
                                                   dot,
                                                   ui::Text(session.deviceName).font(tok::bodyFont()).foreground(tok::textPrimary),
                                                   bullet(),
                                                   ui::Text(std::string(TraceRuntimeFilters::title(session.runtime)))
                                                       .font(tok::bodyFont())
                                                       .foreground(designchrome::runtimeAccent(session.runtime)),
                                                   bullet(),
                                                   ui::Text(timeOfDay(session.timestamp)).font(tok::bodyFont()).foreground(tok::textMuted),
                                                   bullet(),
                                                   ui::Text(Format::relative(session.timestamp, now)).font(tok::microFont()).foreground(tok::textFaint),
                                               }),
                                });

  auto msNumber = [](std::optional<double> seconds) -> std::optional<double> {
    if (!seconds) return std::nullopt;
    const auto whole = Format::wholeNumber(*seconds * 1000);
    return whole ? std::optional(double(*whole)) : std::nullopt;
  };
  const Severity ttft = FleetScreenFigures::ttftGrade(session.ttft), e2e = FleetScreenFigures::e2eGrade(session.e2e);
  const Severity errors = designchrome::errorSeverity(session.errorCount);
  auto strip = ui::RoundedRectangle(4);
  ui::View kpis = ui::HStack(VAlign::center, 0, {
                                 kpiCell("TTFT", msNumber(session.ttft), Format::ms(session.ttft),
                                         session.ttft ? std::optional<std::string>("ms") : std::nullopt, severityTint(ttft),
                                         session.ttft && degradedKpi == DegradedKpi::ttft ? ttft : Severity::nominal, reduceMotion),
                                 kpiDivider(),
                                 kpiCell("E2E", msNumber(session.e2e), Format::ms(session.e2e),
                                         session.e2e ? std::optional<std::string>("ms") : std::nullopt, severityTint(e2e),
                                         session.e2e && degradedKpi == DegradedKpi::e2e ? e2e : Severity::nominal, reduceMotion),
                                 kpiDivider(),
                                 kpiCell("SPANS", double(session.spanCount), std::to_string(session.spanCount), std::nullopt, tok::text,
                                         Severity::nominal, reduceMotion),
                                 kpiDivider(),
                                 kpiCell("ERRORS", double(session.errorCount), std::to_string(session.errorCount), std::nullopt,
                                         severityTint(errors), degradedKpi == DegradedKpi::errors ? errors : Severity::nominal, reduceMotion),
                             })
                      .padding(16, 14)
                      .background(strip.fill(tok::surface))
                      .overlay(strip.strokeBorder(tok::rule, 1));

  ui::Views paragraphs{paragraph(buildContextParagraph()), paragraph(buildLatencyParagraph()), paragraph(buildHealthParagraph())};
  if (auto notableRuns = buildNotableParagraph()) paragraphs.push_back(paragraph(*notableRuns));
  ui::View narrative = ui::VStack(HAlign::leading, 14, std::move(paragraphs))
                           .frame(ui::FrameBounds{.maxWidth = kMeasure, .alignment = ui::Alignment::leading()});

  const auto spans = session.trace.orderedSpans();
  const std::size_t listed = std::min(spans.size(), kListedSpans);
  ui::Views spanRows;
  for (std::size_t i = 0; i < listed; ++i) {
    spanRows.push_back(spanRow(spans[i]));
    if (i + 1 < listed) spanRows.push_back(hairline());
  }
  if (spans.size() > listed) {
    spanRows.push_back(hairline());
    spanRows.push_back(ui::Text("+" + std::to_string(spans.size() - listed) + " more")
                           .font(tok::microFont())
                           .tracking(1)
                           .foreground(tok::textFaint)
                           .padding(ui::Edges::vertical(), 10));
  }

  const auto attributes = topAttributes();
  ui::View attributeList = ui::Text("No attributes captured on the root span.")
                               .font(tok::bodyFont())
                               .foreground(tok::textMuted)
                               .frame(ui::FrameBounds{.maxWidth = kMeasure, .alignment = ui::Alignment::leading()});
  if (!attributes.empty()) {
    ui::Views rows;
    for (std::size_t i = 0; i < attributes.size(); ++i) {
      rows.push_back(ui::HStack(VAlign::firstTextBaseline, 18, {
                                    ui::Text(attributes[i].first)
                                        .font(ui::Font::system(11, ui::FontWeight::medium, ui::FontDesign::monospaced))
                                        .foreground(tok::textMuted)
                                        .lineLimit(1)
                                        .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                                        .frame(200, std::nullopt, ui::Alignment::leading()),
                                    ui::Text(attributes[i].second)
                                        .font(tok::bodyFont())
                                        .foreground(tok::text)
                                        .lineLimit(2)
                                        .truncationMode(ui::TruncationMode::tail).cutsOnPurpose()
                                        .fixedSize(false, true)
                                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                                })
                         .padding(ui::Edges::vertical(), 8));
      if (i + 1 < attributes.size()) rows.push_back(hairline());
    }
    attributeList = ui::VStack(HAlign::leading, 0, std::move(rows));
  }

  ui::Views blocks{heading, kpis, section("WHAT HAPPENED", narrative),
                   section("SPANS \u00B7 " + std::to_string(spans.size()), ui::VStack(HAlign::leading, 0, std::move(spanRows))),
                   section("ATTRIBUTES", attributeList)};
  const auto relatedSessions = related();
  if (!relatedSessions.empty()) {
    ui::Views rows;
    for (std::size_t i = 0; i < relatedSessions.size(); ++i) {
      const SessionSummary& other = relatedSessions[i];
      ui::View label = ui::HStack(VAlign::center, 14, {
                                      ui::Circle().fill(relatedDot(other)).frame(5, 5),
                                      ui::Text(other.trace.displayName())
                                          .font(tok::bodyFont())
                                          .foreground(tok::text)
                                          .lineLimit(1)
                                          .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                                          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                                      ui::Text(std::string(TraceRuntimeFilters::title(other.runtime)))
                                          .font(tok::microFont())
                                          .tracking(1.2)
                                          .foreground(designchrome::runtimeAccent(other.runtime))
                                          .frame(92, std::nullopt, ui::Alignment::trailing()),
                                      ui::Text(Format::msSuffixed(other.e2e))
                                          .font(ui::Font::system(11, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                                          .monospacedDigit()
                                          .foreground(tok::textPrimary)
                                          .frame(70, std::nullopt, ui::Alignment::trailing()),
                                      ui::Text(Format::relative(other.timestamp, now))
                                          .font(tok::microFont())
                                          .foreground(tok::textFaint)
                                          .frame(64, std::nullopt, ui::Alignment::trailing()),
                                      ui::Image("chevron.right").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(tok::textFaint),
                                  })
                           .padding(ui::Edges::vertical(), 10)
                           .contentShape(ui::Rectangle());
      auto select = onSelectSession;
      rows.push_back(ui::Button(label, [select, other] {
                       if (select) select(other);
                     })
                         .buttonStyle(ui::PlainButtonStyle{})
                         .accessibilityLabel("Open related session " + other.trace.displayName())
                         .id(other.id()));
      if (i + 1 < relatedSessions.size()) rows.push_back(hairline());
    }
    blocks.push_back(section("RELATED", ui::VStack(HAlign::leading, 0, std::move(rows))));
  }

  auto closeShape = ui::RoundedRectangle(4);
  ui::View closeButton = ui::Button(ui::Text("CLOSE")
                                        .font(tok::labelFont())
                                        .tracking(1.6)
                                        .foreground(tok::textPrimary)
                                        .padding(14, 8)
                                        .background(closeShape.fill(tok::surface))
                                        .overlay(closeShape.strokeBorder(tok::ruleStrong, 1)),
                                    onClose ? onClose : std::function<void()>([] {}))
                             .buttonStyle(ui::PlainButtonStyle{})
                             .accessibilityLabel("Close session detail");
  blocks.push_back(ui::HStack(VAlign::center, 14, {
                                  ui::Text("TRACE").font(tok::labelFont()).tracking(1.4).foreground(tok::textFaint),
                                  ui::Text(id).font(tok::bodyFont()).foreground(tok::textMuted),
                                  ui::Spacer(),
                                  closeButton,
                              })
                       .padding(ui::Edge::top, 18)
                       .overlay(ui::Fill(tok::ruleFaint).frame(std::nullopt, 1), ui::Alignment::top())
                       .padding(ui::Edge::top, 12));

  ui::View document = ui::VStack(HAlign::leading, 36, std::move(blocks))
                          .padding(48, 28)
                          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  return ui::VStack(HAlign::leading, 0, {topBar, ui::Fill(tok::rule).frame(std::nullopt, 1), ui::ScrollView(document)})
      .foreground(tok::text)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
}

}  // namespace skorvel
