// The context column: what the span in focus said (prompt, thinking, output, or the tool's name,
// input and output), the session's incidents, runtime peers, related sessions, error pattern,
// model and tokens, and the attributes of the span in focus. Captured texts are plain selectable
// text, never a format.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryThresholdGlow.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel::sessiondetail {

namespace tk = zolva::tracekit;

namespace {

using Format = SessionDetailFormat;

ui::View section(const std::string& label, ui::View content) {
  return ui::VStack(ui::HAlign::leading, 6, {ui::Text(label).font(tok::labelFont()).tracking(1.5).foreground(tok::textMuted), content});
}

ui::View promptIOBlock(const std::optional<std::string>& text, const std::string& empty) {
  if (!text)
    return ui::Text(empty).font(tok::bodyFont()).foreground(tok::textGhost).padding(ui::EdgeInsets{6, 0, 6, 0})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  return ui::Text(*text)
      .font(tok::mono(10))
      .foreground(tok::text)
      .textSelection(true)
      .fixedSize(false, true)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(10)
      .background(tok::surfaceLow.opacity(0.58), ui::RoundedRectangle(4))
      .overlay(ui::RoundedRectangle(4).strokeBorder(tok::ruleFaint, 1));
}

std::string percentText(double rate) {
  const std::string v = Format::fixed(rate * 100, 1);
  return v == Format::emDash ? v : v + "%";
}

ui::View runtimePeers(const Frame& f) {
  const auto& rt = f.model.runtimeStats;
  const auto& s = f.view.session;
  const std::string dash(Format::emDash);
  return ui::VStack(ui::HAlign::center, 6,
                    {peerRow("TTFT P50", rt ? Format::msSuffixed(rt->ttftP50) : dash, Format::msSuffixed(s.ttft)),
                     peerRow("E2E P50", rt ? Format::msSuffixed(rt->e2eP50) : dash, Format::msSuffixed(s.e2e)),
                     peerRow("ERR RATE", rt ? percentText(rt->errorRate) : dash, s.errorCount < 1 ? "0 err" : fmt::format("{} err", s.errorCount)),
                     peerRow("FLEET N", rt ? fmt::format("{}", rt->traceCount) : dash, "this 1")});
}

ui::View relatedRow(const SessionSummary& other, const Frame& f) {
  const auto accent = TraceRuntimeFilters::accentColor(other.runtime);
  ui::Views items{ui::Circle().fill(ui::Color{float(accent.red), float(accent.green), float(accent.blue), 1}).frame(5, 5),
                  ui::Text(other.deviceName)
                      .font(tok::mono(10, ui::FontWeight::medium))
                      .foreground(tok::text)
                      .lineLimit(1)
                      .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})};
  if (other.errorCount >= 1) items.push_back(ui::Text("ERR").font(tok::labelFont()).tracking(0.8).foreground(tok::critical));
  items.push_back(ui::Text(Format::relative(other.timestamp, f.now)).font(tok::mono(9)).foreground(tok::textFaint));
  items.push_back(ui::Image("chevron.right").font(ui::Font::system(8, ui::FontWeight::semibold)).foreground(tok::textGhost));
  auto select = f.view.onSelectSession;
  return ui::Button(ui::HStack(ui::VAlign::center, 8, std::move(items)).padding(ui::EdgeInsets{7, 0, 7, 0}).contentShape(ui::Rectangle()),
                    [select, other] {
                      if (select) select(other);
                    })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel(fmt::format("Related session: {}, {}", other.deviceName, TraceRuntimeFilters::title(other.runtime)));
}

ui::View hairline() { return ui::Rectangle().fill(tok::ruleFaint).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}); }

// --- Error pattern ---------------------------------------------------------------------------------

// Counted once with the render model; the block only reads it.
ui::View errorPatternBlock(const Frame& f) {
  const auto& pattern = f.model.errorPattern;
  const auto& counts = pattern.startCounts;
  const double D = f.model.traceDuration;
  const std::int64_t scale = std::max<std::int64_t>(*std::max_element(counts.begin(), counts.end()), 1);
  ui::Views cells;
  for (std::int64_t c : counts) {
    const double fill = std::max(double(c) / double(scale) * 30, 2.0);
    ui::View bar = ui::ZStack(ui::Alignment::bottom(),
                              {ui::Rectangle().fill(tok::ruleFaint).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 30, .maxHeight = 30}),
                               ui::View(GlowingBar{.height = fill, .lit = c >= 1, .reduceMotion = f.reduceMotion})});
    cells.push_back(ui::VStack(ui::HAlign::center, 4,
                               {bar, ui::Text(fmt::format("{}", c)).font(tok::mono(9, ui::FontWeight::medium)).monospacedDigit()
                                         .foreground(c == 0 ? tok::textGhost : tok::critical)})
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity}));
  }
  int windows = 0;
  for (std::int64_t c : counts) windows += c > 0 ? 1 : 0;
  std::string caption;
  if (windows == 0) caption = pattern.failedSpans == 0 && f.view.session.errorCount > 0 ? "only the root span failed" : "no failures";
  else if (windows == 1) caption = "all failures clustered in one window";
  else if (windows <= 3) caption = fmt::format("failures grouped in {} windows", windows);
  else caption = "failures spread across the run";
  auto end = Format::wholeNumber(D * 1000);
  ui::Views rows{ui::HStack(ui::VAlign::center, 4, std::move(cells)),
                 ui::HStack(ui::VAlign::center, {ui::Text("0 ms").font(tok::microFont()).foreground(tok::textGhost), ui::Spacer(),
                                                 ui::Text("\u2192").font(tok::microFont()).foreground(tok::textGhost), ui::Spacer(),
                                                 ui::Text(end ? fmt::format("{} ms", *end) : std::string(Format::emDash)).font(tok::microFont()).foreground(tok::textGhost)})};
  if (!pattern.kinds.empty()) {
    ui::Views chips;
    for (const auto& [k, n] : pattern.kinds)
      chips.push_back(ui::HStack(ui::VAlign::center, 4,
                                 {ui::Circle().fill(tok::critical).frame(4, 4), ui::Text(k).font(tok::labelFont()).tracking(0.6).foreground(tok::textPrimary),
                                  ui::Text(fmt::format("\u00D7{}", n)).font(tok::labelFont()).tracking(0.4).foreground(tok::critical)})
                          .padding(ui::EdgeInsets{2, 5, 2, 5})
                          .background(tok::surface, ui::RoundedRectangle(3))
                          .overlay(ui::RoundedRectangle(3).strokeBorder(tok::ruleStrong, 1)));
    rows.push_back(ui::HStack(ui::VAlign::center, 6, std::move(chips)));
  }
  rows.push_back(ui::Text(caption).font(tok::microFont()).tracking(0.4).foreground(tok::textMuted).fixedSize(false, true));
  return ui::VStack(ui::HAlign::leading, 8, std::move(rows));
}

// --- Model and tokens ----------------------------------------------------------------------------

ui::View modelSummaryBlock(const Frame& f) {
  static const tk::TelemetryAttributes none;
  const auto& a = f.model.rootSpan ? f.model.rootSpan->attributes : none;
  auto str = [&](const char* key) -> std::optional<std::string> {
    auto it = a.find(key);
    if (it == a.end() || !it->second.asString()) return std::nullopt;
    return *it->second.asString();
  };
  auto dbl = [&](const char* key) -> std::optional<double> {
    auto it = a.find(key);
    if (it == a.end() || !it->second.asDouble()) return std::nullopt;
    return *it->second.asDouble();
  };
  auto integer = [&](const char* key) -> std::optional<std::int64_t> {
    auto it = a.find(key);
    if (it == a.end() || !it->second.asInt()) return std::nullopt;
    return *it->second.asInt();
  };
  const std::string dash(Format::emDash);
  std::string params = dash;
  if (auto p = dbl("ai.model.parameters_b")) {
    const double t = std::trunc(*p);
    if (std::isfinite(t) && std::fabs(t) < 9.2e18) params = fmt::format("{}B", static_cast<std::int64_t>(t));
  }
  const auto prompt = integer("ai.prompt.tokens"), completion = integer("ai.completion.tokens");
  const auto temperature = dbl("ai.sampling.temperature");
  const double p = double(std::max<std::int64_t>(prompt.value_or(0), 0)), c = double(std::max<std::int64_t>(completion.value_or(0), 0));
  const double total = std::max(p + c, 1.0);
  ui::View bar = ui::GeometryReader([p, total](ui::Size size) {
                   return ui::HStack(ui::VAlign::center, 1,
                                     {ui::Rectangle().fill(tok::cyan.opacity(0.45)).frame(std::max(p / total * size.width, 2.0), 8),
                                      ui::Rectangle().fill(tok::cyan).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 8, .maxHeight = 8})});
                 }).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 8, .maxHeight = 8});
  auto legend = [](ui::Color color, const std::string& label, const std::string& value) {
    return ui::HStack(ui::VAlign::center, 4,
                      {ui::Circle().fill(color).frame(5, 5), ui::Text(label).font(tok::microFont()).tracking(0.6).foreground(tok::textMuted),
                       ui::Text(value).font(tok::mono(10, ui::FontWeight::medium)).monospacedDigit().foreground(tok::text)});
  };
  ui::Views legendRow{legend(tok::cyan.opacity(0.7), "prompt", prompt ? fmt::format("{}", *prompt) : dash),
                      legend(tok::cyan, "out", completion ? fmt::format("{}", *completion) : dash)};
  if (temperature) {
    const std::string t = Format::fixed(*temperature, 2);
    legendRow.push_back(ui::Text(t == dash ? dash : "T " + t).font(tok::microFont()).tracking(0.6).foreground(tok::textGhost));
  }
  return ui::VStack(ui::HAlign::center, 6,
                    {ui::HStack(ui::VAlign::firstTextBaseline,
                                {ui::Text(str("ai.model.name").value_or(dash)).font(tok::mono(12, ui::FontWeight::semibold)).foreground(tok::text).lineLimit(1)
                                     .truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                                 ui::Spacer(4),
                                 ui::Text(params + " \u00B7 " + str("ai.model.quantization").value_or(dash)).font(tok::microFont()).tracking(0.6).foreground(tok::textGhost)}),
                     bar, ui::HStack(ui::VAlign::center, 14, std::move(legendRow))});
}

// --- Attributes ----------------------------------------------------------------------------------

std::string attributesSubtitle(const Frame& f) {
  const std::size_t n = f.attributesSpan ? f.attributesSpan->attributes.size() : 0;
  const std::size_t r = f.attributesList.size();
  if (n == 0) return "none";
  if (r < n) return fmt::format("{} of {}", r, n);
  if (n == 1) return "1 key";
  return fmt::format("{} keys", n);
}

ui::View attributesScopeInline(const Frame& f) {
  const bool selected = f.s.selectedSpanID.has_value();
  const auto* span = f.attributesSpan;
  ui::Views items{ui::Circle().fill(span && span->status.isError() ? tok::critical : tok::cyan).frame(5, 5),
                  ui::Text(selected ? "SELECTED" : "ROOT").font(tok::labelFont()).tracking(1.2).foreground(selected ? tok::cyan : tok::textFaint),
                  ui::Text(span ? span->name : std::string(Format::emDash))
                      .font(tok::mono(10, ui::FontWeight::medium))
                      .foreground(tok::text)
                      .lineLimit(1)
                      .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})};
  if (selected) {
    auto st = f.st;
    items.push_back(ui::Button(closeIcon(16, 9, 3), [st] { st.update([](State& s) { s.selectedSpanID.reset(); }); })
                        .buttonStyle(ui::PlainButtonStyle{})
                        .help("Clear selection (back to root attributes)")
                        .accessibilityLabel("Clear selection"));
  }
  return ui::HStack(ui::VAlign::center, 6, std::move(items));
}

ui::View attributeRow(const SessionAttributeRow& row) {
  return ui::HStack(ui::VAlign::firstTextBaseline, 10,
                    {ui::Text(row.key).font(tok::mono(10, ui::FontWeight::medium)).foreground(tok::textMuted).lineLimit(1).frame(110, std::nullopt, ui::Alignment::leading()),
                     ui::Text(row.value)
                         .font(tok::mono(10))
                         .foreground(tok::text)
                         .lineLimit(1)
                         .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                         .textSelection(true)
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})});
}

std::optional<ui::View> showAllToggle(const Frame& f) {
  const std::size_t n = f.attributesSpan ? f.attributesSpan->attributes.size() : 0;
  if (n <= VitalsSessionDetailView::collapsedAttributeRows) return std::nullopt;
  const bool all = f.s.showAllAttributes;
  auto st = f.st;
  const bool reduceMotion = f.reduceMotion;
  ui::View label = ui::HStack(ui::VAlign::center, 6,
                              {ui::Image(all ? "chevron.up" : "chevron.down").font(ui::Font::system(8, ui::FontWeight::semibold)).foreground(tok::cyan),
                               ui::Text(all ? "Show top 14" : fmt::format("Show all {}", n)).font(tok::microFont()).tracking(0.8).foreground(tok::cyan),
                               ui::Spacer()})
                       .padding(ui::EdgeInsets{8, 0, 8, 0})
                       .contentShape(ui::Rectangle());
  return ui::Button(label, [st, reduceMotion] {
           ui::withAnimation(reduceMotion ? std::nullopt : std::optional(ui::Animation::easeInOut(0.18)),
                             [&] { st.update([](State& s) { s.showAllAttributes = !s.showAllAttributes; }); });
         })
      .buttonStyle(ui::PlainButtonStyle{})
      .help(all ? "Collapse" : "Expand all attributes");
}

ui::View contextAttributesBlock(const Frame& f) {
  const bool open = f.s.showContextAttributes;
  auto st = f.st;
  const bool reduceMotion = f.reduceMotion;
  ui::View header = ui::Button(ui::HStack(ui::VAlign::firstTextBaseline, 8,
                                          {ui::Image(open ? "chevron.down" : "chevron.right").font(ui::Font::system(9, ui::FontWeight::semibold))
                                               .foreground(tok::cyan).frame(10, std::nullopt),
                                           ui::Text("ATTRIBUTES").font(tok::labelFont()).tracking(1.5).foreground(tok::textMuted), ui::Spacer(),
                                           ui::Text(attributesSubtitle(f)).font(tok::microFont()).tracking(0.8).foreground(tok::textGhost)})
                                   .contentShape(ui::Rectangle()),
                               [st, reduceMotion] {
                                 ui::withAnimation(reduceMotion ? std::nullopt : std::optional(ui::Animation::easeInOut(0.18)),
                                                   [&] { st.update([](State& s) { s.showContextAttributes = !s.showContextAttributes; }); });
                               })
                        .buttonStyle(ui::PlainButtonStyle{})
                        .help(open ? "Collapse attributes" : "Expand attributes");
  ui::Views items{header};
  if (open) {
    ui::Views panel{attributesScopeInline(f).padding(ui::EdgeInsets{0, 0, 8, 0})};
    for (std::size_t i = 0; i < f.attributesList.size(); ++i) {
      if (i) panel.push_back(hairline());
      panel.push_back(attributeRow(f.attributesList[i]).padding(ui::EdgeInsets{6, 0, 6, 0}));
    }
    if (f.attributesList.empty())
      panel.push_back(ui::Text("\u2014 no attributes \u2014").font(tok::bodyFont()).foreground(tok::textGhost)
                          .frame(ui::FrameBounds{.maxWidth = ui::infinity}).padding(ui::EdgeInsets{18, 0, 18, 0}));
    if (auto toggle = showAllToggle(f)) panel.push_back(*toggle);
    items.push_back(ui::VStack(ui::HAlign::leading, 0, std::move(panel))
                        .padding(10)
                        .background(tok::surfaceLow.opacity(0.42), ui::RoundedRectangle(4))
                        .overlay(ui::RoundedRectangle(4).strokeBorder(tok::ruleFaint, 1))
                        .transition(reduceMotion ? ui::Transition::opacity()
                                                 : ui::Transition::move(ui::Edge::top).combined(ui::Transition::opacity())));
  }
  return ui::VStack(ui::HAlign::leading, 8, std::move(items));
}

std::string contextSubtitle(const Frame& f) {
  std::vector<std::string> parts;
  if (!f.model.matchedIncidents.empty()) parts.push_back(fmt::format("{} inc", f.model.matchedIncidents.size()));
  if (!f.model.relatedSessions.empty()) parts.push_back(fmt::format("{} rel", f.model.relatedSessions.size()));
  if (parts.empty()) return "session";
  return fmt::format("{}", fmt::join(parts, " \u00B7 "));
}

}  // namespace

ui::View contextColumn(const Frame& f) {
  ui::Views sections;
  const auto& t = f.texts;
  if (f.attributesSpan && TraceTelemetryAttributes::isToolSpan(*f.attributesSpan)) {
    sections.push_back(section("TOOL", promptIOBlock(t.toolName, "\u2014 tool name not captured \u2014")));
    sections.push_back(section("INPUT", promptIOBlock(t.toolInput, "\u2014 input not captured \u2014")));
    sections.push_back(section("OUTPUT", promptIOBlock(t.toolOutput, "\u2014 output not captured \u2014")));
  } else {
    sections.push_back(section("PROMPT", promptIOBlock(t.prompt, "\u2014 prompt not captured \u2014")));
    if (t.thinking) sections.push_back(section("THINKING", promptIOBlock(t.thinking, "\u2014 thinking not captured \u2014")));
    sections.push_back(section("OUTPUT", promptIOBlock(t.output, "\u2014 output not captured \u2014")));
  }
  if (!f.model.matchedIncidents.empty()) {
    ui::Views pills;
    for (const auto& i : f.model.matchedIncidents) pills.push_back(incidentPill(i));
    sections.push_back(section(fmt::format("INCIDENTS \u00B7 {}", f.model.matchedIncidents.size()), ui::VStack(ui::HAlign::leading, 6, std::move(pills))));
  }
  sections.push_back(section("RUNTIME PEERS", runtimePeers(f)));
  if (!f.model.relatedSessions.empty()) {
    ui::Views rows;
    for (std::size_t i = 0; i < f.model.relatedSessions.size(); ++i) {
      if (i) rows.push_back(hairline());
      rows.push_back(relatedRow(f.model.relatedSessions[i], f));
    }
    sections.push_back(section(fmt::format("RELATED \u00B7 {}", f.model.relatedSessions.size()), ui::VStack(ui::HAlign::leading, 0, std::move(rows))));
  }
  if (f.view.session.errorCount >= 1) sections.push_back(section("ERROR PATTERN", errorPatternBlock(f)));
  sections.push_back(section("MODEL & TOKENS", modelSummaryBlock(f)));
  sections.push_back(contextAttributesBlock(f));
  sections.push_back(ui::Spacer(0));
  ui::View content = ui::VStack(ui::HAlign::leading, 14, std::move(sections)).padding(ui::EdgeInsets{0, 18, 18, 18});
  return ui::VStack(ui::HAlign::leading, 0, {columnHeader("CONTEXT", contextSubtitle(f)), ui::ScrollView(content, ui::ScrollAxes::vertical, false)});
}

}  // namespace skorvel::sessiondetail
