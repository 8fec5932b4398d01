#include "Skorvel/Playgrounds/SessionDetail/ReelSessionDetailView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/UI/AccessibilityText.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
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
using Reel = ReelSessionDetailView;
using Severity = Reel::Severity;
using Format = SessionDetailFormat;
using zolva::tracekit::TelemetrySpan;

namespace {

ui::Font mono(double size, ui::FontWeight weight = ui::FontWeight::regular) { return tok::mono(size, weight); }
ui::Font heroFont() { return mono(64, ui::FontWeight::semibold); }

bool failed(const TelemetrySpan& span) { return span.status.isError(); }

ui::View cardLabel(std::string text) { return ui::Text(std::move(text)).font(mono(11, ui::FontWeight::semibold)).tracking(2.4).foreground(tok::cyan); }

ui::View emptyCardLine(std::string text) {
  return ui::Text(std::move(text))
      .font(mono(13))
      .foreground(tok::textFaint)
      .multilineTextAlignment(ui::TextAlignment::center)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

ui::View card(std::string label, double spacing, ui::Views items) {
  ui::Views all{cardLabel(std::move(label))};
  for (auto& item : items) all.push_back(std::move(item));
  all.push_back(ui::Spacer(0));
  return ui::VStack(HAlign::leading, spacing, std::move(all))
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
}

ui::View countText(double value, ui::Font font, ui::Color color) {
  return ui::NumericText(value, [](double v) { return Format::whole(v); }).font(font).foreground(color);
}

// The current dot's ring swells to one and a half times its size while it fades, again and again.
struct ReelBreathRing {
  struct State {
    bool pulse = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    const bool reduceMotion = ctx.env().reduceMotion;
    auto handle = ctx.state(s);
    // Keyed to the pulse, so the swell starts whatever transaction renders the change (the card
    // stage renders in the same frame as the ring appears).
    const std::optional<ui::Animation> swell =
        reduceMotion ? std::nullopt : std::optional(ui::Animation::easeOut(1.6).repeatForever(false));
    return ui::Circle()
        .strokeBorder(tok::cyan.opacity(0.55), 1)
        .frame(14, 14)
        .scaleEffect(s.pulse ? 1.5 : 1.0)
        .opacity(s.pulse ? 0 : 0.7)
        .animation(swell, ui::AnyValue(s.pulse))
        .accessibilityHidden()
        .onAppear([handle, reduceMotion] {
          if (!reduceMotion) handle.update([](State& v) { v.pulse = true; });
        });
  }
};

ui::View paginationDot(bool isCurrent) {
  ui::Views layers;
  if (isCurrent) layers.push_back(ui::View(ReelBreathRing{}));
  layers.push_back(ui::Circle().fill(isCurrent ? tok::cyan : tok::ruleStrong).frame(6, 6));
  return ui::ZStack(std::move(layers)).frame(16, 16);
}

// One bar per span, standing on the bottom edge; only the bars inside the width are drawn.
ui::View spanBarChart(std::shared_ptr<const std::vector<std::pair<double, bool>>> bars, double maxDuration) {
  return ui::Canvas([bars, maxDuration](ui::GraphicsContext& g, ui::Size size) {
    const double n = double(std::max<std::size_t>(bars->size(), 1));
    const double w = std::max((size.width - (n - 1) * 4) / n, 2.0);
    const auto shape = ui::RoundedRectangle(2);
    double x = 0;
    for (const auto& [duration, isError] : *bars) {
      if (x > size.width) break;  // the surplus runs past the edge, where the stage clips
      const double h = std::max(duration / maxDuration, 0.02) * size.height;
      g.fill(shape, ui::Rect(x, size.height - h, w, h), isError ? tok::critical : tok::cyan.opacity(0.78));
      x += w + 4;
    }
  });
}

ui::View legendItem(std::string label, std::string value) {
  return ui::VStack(HAlign::leading, 6, {
                        ui::Text(std::move(label)).font(tok::labelFont()).tracking(1.2).foreground(tok::textMuted),
                        ui::Text(std::move(value)).font(mono(15, ui::FontWeight::semibold)).foreground(tok::text),
                    });
}

ui::View contextRow(std::string label, std::string value) {
  return ui::HStack(VAlign::firstTextBaseline, 24, {
                        ui::Text(std::move(label))
                            .font(tok::labelFont())
                            .tracking(1.4)
                            .foreground(tok::textMuted)
                            .frame(200, std::nullopt, ui::Alignment::leading()),
                        ui::Text(std::move(value))
                            .font(mono(16, ui::FontWeight::semibold))
                            .foreground(tok::text)
                            .lineLimit(1)
                            .truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                        ui::Spacer(0),
                    });
}

}  // namespace

int Reel::stepped(int index, int delta) {
  int next = (index + delta) % cardCount;
  if (next < 0) next += cardCount;
  return next;
}

std::string Reel::deviceLabel(const SessionSummary& s) {
  return s.deviceName.empty() ? sessiondetail::deviceClassLabel(s.deviceClass) : s.deviceName;
}

std::optional<RuntimeStats> Reel::runtimeBaseline() const {
  if (!metrics) return std::nullopt;
  for (const auto& stats : metrics->runtimeBreakdown)
    if (stats.runtime == session.runtime) return stats;
  return std::nullopt;
}

std::optional<Reel::BaselineDelta> Reel::baselineDelta(std::optional<double> seconds, std::optional<double> baseline) const {
  if (!seconds || !baseline || !(*baseline > 0)) return std::nullopt;
  const double delta = (*seconds - *baseline) * 1000;
  BaselineDelta out;
  out.arrow = delta >= 0 ? "\u25B2" : "\u25BC";
  out.tone = std::abs(delta) < 1 ? BaselineDelta::Tone::level : delta >= 0 ? BaselineDelta::Tone::slower : BaselineDelta::Tone::faster;
  out.text = Format::whole(std::abs(delta)) + " ms vs " + std::string(TraceRuntimeFilters::shortName(session.runtime)) + " p50";
  return out;
}

std::vector<std::pair<std::string, std::string>> Reel::topAttributes(std::size_t limit) const {
  std::vector<std::pair<std::string, std::string>> out;
  const auto roots = session.trace.rootSpans();
  const auto ordered = session.trace.orderedSpans();
  const TelemetrySpan* span = !roots.empty() ? &roots.front() : !ordered.empty() ? &ordered.front() : nullptr;
  if (!span) return out;
  for (const auto& [key, value] : span->attributes) out.emplace_back(std::string(key), Format::attributeValue(value));
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (out.size() > limit) out.erase(out.begin() + std::ptrdiff_t(limit), out.end());
  return out;
}

std::vector<SessionSummary> Reel::relatedSessions() const {
  std::vector<SessionSummary> out;
  if (!allSessions) return out;
  for (const auto& other : *allSessions)
    if (other.trace.id() != session.trace.id() && (other.runtime == session.runtime || other.deviceName == session.deviceName))
      out.push_back(other);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.timestamp > b.timestamp; });
  if (out.size() > 4) out.erase(out.begin() + 4, out.end());
  return out;
}

ui::View Reel::body(State& s, ui::Context& ctx) const {
  const bool reduceMotion = ctx.env().reduceMotion;
  const Date now = playgrounds::PlaygroundClock::now();
  auto handle = ctx.state(s);
  const auto ordered = session.trace.orderedSpans();
  const auto roots = session.trace.rootSpans();

  const std::string traceHex = designchrome::shortTraceID(session);
  ui::View topBar = ui::HStack(VAlign::center, 14, {
                                   ui::Text("REEL").font(tok::labelFont()).tracking(1.5).foreground(tok::cyan),
                                   ui::Text("\u00B7").foreground(tok::textFaint),
                                   ui::Text(traceHex).font(mono(12, ui::FontWeight::medium)).foreground(tok::text),
                                   ui::Text("\u00B7").foreground(tok::textFaint),
                                   ui::Text(deviceLabel(session)).font(tok::bodyFont()).foreground(tok::textMuted).lineLimit(1),
                                   ui::Spacer(),
                                   ui::NumericText(double(s.index + 1),
                                                   [](double v) { return "CARD " + Format::whole(v) + " OF " + std::to_string(cardCount); })
                                       .font(tok::microFont())
                                       .tracking(1.5)
                                       .foreground(tok::textFaint),
                                   ui::View(SessionDetailStatusPill{session}),
                                   ui::View(SessionDetailCloseButton{onClose}),
                               })
                        .padding(24, 18);

  auto latencyBlock = [&](std::string label, std::optional<double> seconds, Severity severity, std::optional<double> baseline) {
    ui::View value = seconds && Format::wholeNumber(*seconds * 1000)
                         ? ui::NumericText(double(*Format::wholeNumber(*seconds * 1000)), [](double v) { return Format::whole(v); })
                         : ui::Text(Format::ms(seconds));
    value = observatoryThresholdGlow(value.font(heroFont()).foreground(tok::text), severity, 16, reduceMotion);
    ui::View line = ui::Text("\u2014 no runtime baseline \u2014").font(mono(11)).foreground(tok::textFaint);
    if (auto delta = baselineDelta(seconds, baseline)) {
      const ui::Color color = delta->tone == BaselineDelta::Tone::level    ? tok::textFaint
                              : delta->tone == BaselineDelta::Tone::slower ? tok::amber
                                                                           : tok::good;
      line = ui::HStack(VAlign::center, 6, {ui::Text(delta->arrow).font(mono(10, ui::FontWeight::bold)).foreground(color),
                                            ui::Text(delta->text).font(mono(11, ui::FontWeight::medium)).foreground(color)});
    }
    return ui::VStack(HAlign::leading, 14, {
                          ui::Text(std::move(label)).font(tok::labelFont()).tracking(1.6).foreground(tok::textMuted),
                          ui::HStack(VAlign::firstTextBaseline, 8, {value, ui::Text("ms").font(mono(20, ui::FontWeight::medium)).foreground(tok::textMuted)}),
                          line,
                      });
  };

  ui::View current;
  switch (s.index) {
    case 0: {
      const auto baseline = runtimeBaseline();
      current = card("LATENCY", 36, {ui::HStack(VAlign::top, 80, {
                                         latencyBlock("TTFT", session.ttft, FleetScreenFigures::ttftGrade(session.ttft),
                                                      baseline ? baseline->ttftP50 : std::nullopt),
                                         latencyBlock("E2E", session.e2e, FleetScreenFigures::e2eGrade(session.e2e),
                                                      baseline ? baseline->e2eP50 : std::nullopt),
                                     })});
      break;
    }
    case 1: {
      auto bars = std::make_shared<std::vector<std::pair<double, bool>>>();
      double total = 0, longest = 0;
      for (const auto& span : ordered) {
        const double d = span.endTime - span.startTime;
        bars->emplace_back(d, failed(span));
        total += d;
        longest = std::max(longest, d);
      }
      const double maxDuration = std::max(longest, 0.001);
      ui::Views items{ui::HStack(VAlign::firstTextBaseline, 12, {countText(double(ordered.size()), heroFont(), tok::text),
                                                                  ui::Text("recorded").font(mono(18)).foreground(tok::textMuted)})};
      if (ordered.empty()) {
        items.push_back(emptyCardLine("\u2014 no spans \u2014"));
      } else {
        items.push_back(spanBarChart(bars, maxDuration).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 220, .maxHeight = 220}));
        items.push_back(ui::HStack(VAlign::center, 32, {legendItem("TOTAL", Format::whole(total * 1000) + " ms"),
                                                        legendItem("LONGEST", Format::whole(longest * 1000) + " ms"),
                                                        legendItem("ROOTS", std::to_string(roots.size()))}));
      }
      current = card("SPANS", 32, std::move(items));
      break;
    }
    case 2: {
      std::vector<const TelemetrySpan*> errors;
      for (const auto& span : ordered)
        if (failed(span)) errors.push_back(&span);
      if (errors.empty()) {
        current = card("ERRORS", 28, {ui::VStack(HAlign::center, 24, {
                                                     ui::Spacer(),
                                                     ui::Circle().fill(tok::cyan).frame(18, 18).shadow(tok::cyan.opacity(0.55), 22),
                                                     ui::Text("ALL SPANS HEALTHY").font(mono(15, ui::FontWeight::semibold)).tracking(2).foreground(tok::cyan),
                                                     ui::Spacer(),
                                                 })
                                          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})});
        break;
      }
      const Severity severity = errors.size() >= 3 ? Severity::critical : Severity::warning;
      ui::Views rows;
      for (std::size_t i = 0; i < errors.size(); ++i) {
        const TelemetrySpan& span = *errors[i];
        rows.push_back(ui::HStack(VAlign::firstTextBaseline, 16, {
                                      ui::Circle().fill(tok::critical).frame(7, 7),
                                      ui::Text(span.name).font(mono(15, ui::FontWeight::medium)).foreground(tok::text).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                                      ui::Spacer(12),
                                      ui::Text(Format::whole((span.endTime - span.startTime) * 1000) + " ms")
                                          .font(mono(14, ui::FontWeight::semibold))
                                          .foreground(tok::critical),
                                  })
                           .padding(16, 12)
                           .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                           .background(ui::Fill(i % 2 == 0 ? ui::Color::clear() : tok::surface))
                           .id(span.spanId.text()));
      }
      auto shape = ui::RoundedRectangle(4);
      current = card("ERRORS", 28, {
                                       ui::HStack(VAlign::firstTextBaseline, 12, {
                                                      observatoryThresholdGlow(countText(double(errors.size()), heroFont(), tok::critical), severity, 16, reduceMotion),
                                                      ui::Text(errors.size() == 1 ? "failure" : "failures").font(mono(18)).foreground(tok::textMuted),
                                                  }),
                                       ui::VStack(HAlign::leading, 0, std::move(rows))
                                           .background(ui::Fill(tok::surfaceLow))
                                           .clipShape(shape)
                                           .overlay(shape.strokeBorder(tok::critical.opacity(0.35), 1)),
                                   });
      break;
    }
    case 3: {
      const auto pairs = topAttributes(8);
      if (pairs.empty()) {
        current = card("ATTRIBUTES", 28, {emptyCardLine("\u2014 no attributes \u2014")});
        break;
      }
      ui::Views rows;
      for (const auto& [key, value] : pairs)
        rows.push_back(ui::HStack(VAlign::firstTextBaseline, 24, {
                                      ui::Text(key)
                                          .font(mono(14, ui::FontWeight::medium))
                                          .foreground(tok::textMuted)
                                          .lineLimit(1)
                                          .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                                          .frame(280, std::nullopt, ui::Alignment::leading()),
                                      ui::Text(value)
                                          .font(mono(14, ui::FontWeight::semibold))
                                          .foreground(tok::text)
                                          .lineLimit(1)
                                          .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                                          .textSelection(true),
                                      ui::Spacer(0),
                                  }));
      current = card("ATTRIBUTES", 28, {ui::VStack(HAlign::leading, 18, std::move(rows))
                                            .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})});
      break;
    }
    case 4: {
      const std::string clock = platform::foundation::formatDate(session.timestamp, "HH:mm:ss", platform::foundation::hostTimeZoneID(), "en_US");
      current = card("CONTEXT", 32, {ui::VStack(HAlign::leading, 22, {
                                         contextRow("DEVICE", session.deviceName.empty() ? std::string(Format::emDash) : session.deviceName),
                                         contextRow("DEVICE CLASS", sessiondetail::deviceClassLabel(session.deviceClass)),
                                         contextRow("RUNTIME", std::string(TraceRuntimeFilters::shortName(session.runtime))),
                                         contextRow("TIMESTAMP", clock + " \u00B7 " + Format::relative(session.timestamp, now)),
                                         contextRow("TRACE DURATION", Format::duration(session.trace.duration())),
                                         contextRow("TOTAL SPANS", std::to_string(ordered.size())),
                                         contextRow("ROOT SPANS", std::to_string(roots.size())),
                                     })});
      break;
    }
    default: {
      const auto related = relatedSessions();
      if (related.empty()) {
        current = card("RELATED", 28, {emptyCardLine("\u2014 no related sessions \u2014")});
        break;
      }
      ui::Views rows;
      for (const SessionSummary& other : related) {
        auto shape = ui::RoundedRectangle(6);
        const std::string origin = std::string(TraceRuntimeFilters::shortName(other.runtime)) + " \u00B7 " + Format::relative(other.timestamp, now);
        const std::string timings = Format::ms(other.ttft) + " / " + Format::ms(other.e2e) + " ms";
        ui::View label = ui::HStack(VAlign::center, 20, {
                                        ui::Circle().fill(other.errorCount < 1 ? tok::cyan : tok::critical).frame(8, 8),
                                        ui::VStack(HAlign::leading, 6, {
                                                       ui::Text(deviceLabel(other)).font(mono(15, ui::FontWeight::semibold)).foreground(tok::text).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                                                       ui::Text(origin)
                                                           .font(mono(11))
                                                           .foreground(tok::textMuted),
                                                   }),
                                        ui::Spacer(12),
                                        ui::VStack(HAlign::trailing, 6, {
                                                       ui::Text(timings).font(mono(13, ui::FontWeight::semibold)).foreground(tok::text),
                                                       ui::Text("TTFT / E2E").font(tok::microFont()).tracking(1.2).foreground(tok::textFaint),
                                                   }),
                                        ui::Image("chevron.right").font(ui::Font::system(11, ui::FontWeight::semibold)).foreground(tok::textFaint),
                                    })
                             .padding(20, 18)
                             .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                             .background(shape.fill(tok::surface))
                             .overlay(shape.strokeBorder(tok::ruleStrong, 1))
                             .contentShape(shape);
        auto select = onSelectSession;
        rows.push_back(ui::Button(label, [select, other] {
                         if (select) select(other);
                       })
                           .buttonStyle(ui::PlainButtonStyle{})
                           .accessibilityLabel("Open related session " + deviceLabel(other))
                           .accessibilityValue(origin + std::string(ui::kAccessibilityPartSeparator) + timings +
                                               std::string(ui::kAccessibilityPartSeparator) + "TTFT / E2E")
                           .id(other.id()));
      }
      current = card("RELATED", 28, {ui::VStack(HAlign::center, 12, std::move(rows))});
      break;
    }
  }

  // A stepped card slides in from the trailing edge and out towards the leading edge, whichever
  // way the step went; with reduced motion it only fades, at once.
  const ui::Transition transition =
      reduceMotion ? ui::Transition::opacity()
                   : ui::Transition::asymmetric(ui::Transition::move(ui::Edge::trailing).combined(ui::Transition::opacity()),
                                                ui::Transition::move(ui::Edge::leading).combined(ui::Transition::opacity()));
  ui::View stage = ui::ZStack({current.padding(60).transition(transition).id(std::uint64_t(s.index))})
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                       .clipped()
                       .animation(reduceMotion ? std::nullopt : std::optional(ui::Animation::easeInOut(0.32)), ui::AnyValue(s.index));

  ui::Views dots;
  for (int i = 0; i < cardCount; ++i) dots.push_back(paginationDot(i == s.index));
  ui::View footer = ui::VStack(HAlign::center, 10, {
                                   ui::HStack(VAlign::center, 10, std::move(dots)),
                                   ui::Text("\u2190 \u2192").font(tok::microFont()).tracking(2).foreground(tok::textFaint),
                               })
                        .padding(ui::Edges::vertical(), 22)
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity});

  return ui::VStack(HAlign::center, 0, {topBar, ui::Fill(tok::rule).frame(std::nullopt, 1), stage, ui::Fill(tok::rule).frame(std::nullopt, 1), footer})
      .foreground(tok::text)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .focusable()
      .focused(ctx.binding(s, &State::focused))
      .onKeyPress([handle](const ui::KeyPress& press) {
        if (press.phase == ui::KeyPhase::up) return ui::KeyResult::ignored;
        const std::uint32_t code = press.key.code;
        if (code != ui::KeyEquivalent::leftArrow && code != ui::KeyEquivalent::rightArrow) return ui::KeyResult::ignored;
        const int delta = code == ui::KeyEquivalent::leftArrow ? -1 : 1;
        handle.update([delta](State& v) { v.index = stepped(v.index, delta); });
        return ui::KeyResult::handled;
      })
      .onAppear([handle] { handle.update([](State& v) { v.focused = true; }); });
}

}  // namespace skorvel
