#include "Skorvel/Playgrounds/SessionDetail/TimelineSessionDetailView.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryThresholdGlow.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignChrome.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;
using Timeline = TimelineSessionDetailView;
using Row = Timeline::TimelineRow;
using Severity = ObservatoryThresholdSeverity;
using Format = SessionDetailFormat;
using zolva::tracekit::TelemetrySpan;

namespace {

// The design chrome's palette and fonts.
namespace tl = designchrome;

constexpr double kRowHeight = 28;
constexpr double kInspectorWidth = 360;

ui::View band() { return ui::Fill(tl::rule).frame(std::nullopt, 1); }

bool failed(const TelemetrySpan& span) { return span.status.isError(); }

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

const zolva::tracekit::TelemetryAttributeValue* stringAttribute(const TelemetrySpan& span, std::string_view key) {
  for (const auto& [k, v] : span.attributes)
    if (k == key) return v.kind() == zolva::tracekit::TelemetryAttributeValue::Kind::string ? &v : nullptr;
  return nullptr;
}

}  // namespace

std::vector<Row> Row::build(const zolva::tracekit::Trace& trace) {
  const auto list = trace.orderedSpans();
  const std::size_t n = list.size();
  constexpr std::size_t none = std::size_t(-1);
  // Span ids as numbers: equal hex forms are equal ids. A repeated id keeps its first span; the
  // later ones are no rows of their own.
  std::unordered_map<std::uint64_t, std::size_t> byID;
  byID.reserve(n * 2);
  std::vector<bool> primary(n, false);
  for (std::size_t i = 0; i < n; ++i) primary[i] = byID.try_emplace(list[i].spanId.id, i).second;
  std::vector<std::size_t> parent(n, none);
  for (std::size_t i = 0; i < n; ++i) {
    if (!primary[i] || !list[i].parentSpanId) continue;
    if (auto found = byID.find(list[i].parentSpanId->id); found != byID.end()) parent[i] = found->second;
  }

  // Children of each span in one array, grouped by parent (counting sort), each group by start.
  auto byStart = [&](std::size_t a, std::size_t b) { return list[a].startTime < list[b].startTime; };
  std::vector<std::size_t> roots, firstChild(n + 1, 0), children;
  for (std::size_t i = 0; i < n; ++i) {
    if (!primary[i]) continue;
    if (parent[i] == none) roots.push_back(i);
    else ++firstChild[parent[i] + 1];
  }
  for (std::size_t i = 0; i < n; ++i) firstChild[i + 1] += firstChild[i];
  children.resize(firstChild[n]);
  {
    std::vector<std::size_t> next(firstChild.begin(), firstChild.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
      if (primary[i] && parent[i] != none) children[next[parent[i]]++] = i;
  }
  std::stable_sort(roots.begin(), roots.end(), byStart);
  for (std::size_t p = 0; p < n; ++p)
    if (firstChild[p + 1] - firstChild[p] > 1)
      std::stable_sort(children.begin() + std::ptrdiff_t(firstChild[p]), children.begin() + std::ptrdiff_t(firstChild[p + 1]), byStart);

  // Depths by walking up each chain once; a chain that loops back on itself is depth 0.
  std::vector<std::int64_t> depth(n, -1);
  std::vector<std::size_t> walkMark(n, none), path;
  for (std::size_t i = 0; i < n; ++i) {
    if (!primary[i] || depth[i] >= 0) continue;
    path.clear();
    std::size_t at = i;
    std::int64_t base = -1;  // the depth of the first ancestor already known; -1 above a root
    bool cycle = false;
    while (at != none) {
      if (depth[at] >= 0) {
        base = depth[at];
        break;
      }
      if (walkMark[at] == i) {
        cycle = true;
        break;
      }
      walkMark[at] = i;
      path.push_back(at);
      at = parent[at];
    }
    if (cycle) {
      for (std::size_t p : path) depth[p] = 0;
      continue;
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) depth[*it] = ++base;
  }

  std::vector<Row> rows;
  rows.reserve(n);
  std::vector<bool> placed(n, false);
  auto place = [&](std::size_t at) {
    placed[at] = true;
    rows.push_back(Row{list[at].spanId.text(), &list[at], std::max<std::int64_t>(depth[at], 0)});
  };
  std::vector<std::size_t> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    const std::size_t at = stack.back();
    stack.pop_back();
    if (placed[at]) continue;
    place(at);
    for (std::size_t c = firstChild[at + 1]; c > firstChild[at]; --c)
      if (!placed[children[c - 1]]) stack.push_back(children[c - 1]);
  }
  for (std::size_t i = 0; i < n; ++i)
    if (primary[i] && !placed[i]) place(i);
  return rows;
}

std::optional<std::string> Timeline::initialSelection(const zolva::tracekit::Trace& trace) {
  const auto list = trace.orderedSpans();
  for (const auto& span : list)
    if (failed(span)) return span.spanId.text();
  if (list.empty()) return std::nullopt;
  return list.front().spanId.text();
}

std::optional<std::string> Timeline::steppedSelection(const std::vector<Row>& rows, const std::optional<std::string>& selected, int delta) {
  if (rows.empty()) return std::nullopt;
  const long long count = static_cast<long long>(rows.size());
  for (long long i = 0; i < count; ++i)
    if (selected && rows[std::size_t(i)].id == *selected) {
      const long long next = ((i + delta) % count + count) % count;
      return rows[std::size_t(next)].id;
    }
  return rows.front().id;
}

void Timeline::hoverRow(State& state, const std::string& rowID, bool inside) {
  if (inside) state.hoveredSpanID = rowID;
  else if (state.hoveredSpanID == rowID) state.hoveredSpanID.reset();
}

double Timeline::zoomedIn(double zoom) { return std::max(minimumZoom, std::min(maximumZoom, zoom + zoomStep)); }
double Timeline::zoomedOut(double zoom) { return std::max(minimumZoom, std::min(maximumZoom, zoom - zoomStep)); }
std::string Timeline::zoomLabel(double zoom) { return std::to_string(static_cast<long long>(std::floor(zoom * 100))) + "%"; }

namespace {

struct Inputs {
  const Timeline& view;
  const Timeline::State& s;
  ui::StateHandle<Timeline::State> handle;
  bool reduceMotion = false;
  Date now = 0;
};

ui::View legendDot(ui::Color color, std::string label) {
  return ui::HStack(VAlign::center, 5, {ui::Circle().fill(color).frame(5, 5),
                                        ui::Text(std::move(label)).font(tl::labelFont()).tracking(1).foreground(tl::textMuted)});
}

// The grid lines and the bar of one row, drawn in one canvas; an error bar glows as the threshold
// glow would (two soft copies under it).
ui::View ganttBar(const TelemetrySpan& span, bool isErr, double traceStart, double traceDuration, double zoom, bool reduceMotion) {
  (void)reduceMotion;  // the glow is still: nothing to animate
  const double D = std::max(traceDuration, 0.0001);
  const double s = std::max((span.startTime - traceStart) / D, 0.0);
  const double e = std::min((span.endTime - traceStart) / D, 1.0);
  const ui::Color color = isErr ? tl::critical : !span.parentSpanId ? tl::cyan.opacity(0.95) : tl::cyan.opacity(0.85);
  return ui::Canvas([s, e, zoom, color, isErr](ui::GraphicsContext& g, ui::Size size) {
    const double W = size.width * zoom;
    for (int i = 0; i <= 4; ++i) {
      const double x = i * W * 0.25;
      if (x > size.width) break;
      g.fill(ui::Rectangle().path(ui::Rect(x, 0, 1, size.height)), tl::ruleFaint);
    }
    const ui::Rect bar(W * s, (size.height - 12) / 2, std::max(W * (e - s), 2.0), 12);
    if (bar.x > size.width) return;
    QPainterPath path = ui::Rectangle().path(bar);
    if (isErr) {
      const auto glow = ObservatoryThresholdGlowModifier::glow(Severity::critical);
      g.blurred(6, [&](ui::GraphicsContext& b) { b.fill(path, glow.color.opacity(glow.outerOpacity)); });
      g.blurred(2.4, [&](ui::GraphicsContext& b) { b.fill(path, glow.color.opacity(glow.innerOpacity)); });
    }
    g.fill(path, color);
  });
}

ui::View ganttRow(const Inputs& in, const Row& row) {
  const TelemetrySpan& span = *row.span;
  const bool isErr = failed(span);
  ui::Views label;
  for (std::int64_t i = 0; i < row.depth; ++i) label.push_back(ui::Fill(tl::ruleFaint).frame(1, 24).padding(ui::Edges::horizontal(), 4));
  label.push_back(ui::Circle().fill(isErr ? tl::critical : tl::cyan).frame(5, 5));
  label.push_back(ui::Text(span.name)
                      .font(tl::mono(11, row.depth == 0 ? ui::FontWeight::semibold : ui::FontWeight::medium))
                      .foreground(isErr ? tl::critical.opacity(0.9) : tl::text)
                      .lineLimit(1)
                      .truncationMode(ui::TruncationMode::middle).cutsOnPurpose());
  label.push_back(ui::Spacer(0));
  const auto& trace = in.view.session.trace;
  const bool selected = in.s.selectedSpanID == row.id, hovered = in.s.hoveredSpanID == row.id;
  const ui::Color background = selected ? tl::cyan.opacity(0.06) : hovered ? ui::Color::white(1, 0.025) : ui::Color::clear();
  ui::View content = ui::HStack(VAlign::center, 0, {
                                    ui::HStack(VAlign::center, 6, std::move(label))
                                        .frame(340, std::nullopt, ui::Alignment::leading())
                                        .clipped()
                                        .padding(ui::Edge::leading, 18),
                                    ganttBar(span, isErr, trace.startTime(), trace.duration(), in.s.zoomFraction, in.reduceMotion)
                                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = kRowHeight, .maxHeight = kRowHeight})
                                        .clipped(),
                                    ui::Text(Format::whole((span.endTime - span.startTime) * 1000))
                                        .font(tl::mono(10, row.depth == 0 ? ui::FontWeight::semibold : ui::FontWeight::regular))
                                        .monospacedDigit()
                                        .foreground(isErr ? tl::critical : tl::textPrimary)
                                        .frame(50, std::nullopt, ui::Alignment::trailing()),
                                    ui::Text("ms")
                                        .font(tl::microFont())
                                        .tracking(0.6)
                                        .foreground(tl::textGhost)
                                        .frame(16, std::nullopt, ui::Alignment::trailing())
                                        .padding(ui::Edge::trailing, 18),
                                })
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = kRowHeight, .maxHeight = kRowHeight})
                         .background(ui::Fill(background))
                         .contentShape(ui::Rectangle());
  auto handle = in.handle;
  const std::string id = row.id;
  return content.onTapGesture([handle, id] { handle.update([id](Timeline::State& v) { v.selectedSpanID = id; }); })
      .onHover([handle, id](bool inside) {
        handle.update([id, inside](Timeline::State& v) { Timeline::hoverRow(v, id, inside); });
      })
      .accessibilityLabel(span.name);
}

ui::View timelineColumn(const Inputs& in) {
  const auto& trace = in.view.session.trace;
  const std::size_t spanCount = trace.orderedSpans().size();
  ui::View header = ui::HStack(VAlign::firstTextBaseline, {
                                   ui::Text("SPAN TREE").font(tl::labelFont()).tracking(1.6).foreground(tl::textMuted),
                                   ui::Spacer(),
                                   ui::HStack(VAlign::center, 16, {
                                                  legendDot(tl::cyan, "OK"),
                                                  legendDot(tl::critical, "ERROR"),
                                                  ui::Text(std::to_string(spanCount) + " spans").font(tl::microFont()).tracking(0.8).foreground(tl::textMuted),
                                                  ui::Text("\u00B7").foreground(tl::textGhost),
                                                  ui::Text("\u2191\u2193 select  \u00B7 +/\u2212 zoom").font(tl::microFont()).tracking(0.6).foreground(tl::textGhost),
                                              }),
                               })
                        .padding(ui::EdgeInsets{12, 18, 10, 18});

  // Rows of one height: only those on show are built.
  auto rows = std::make_shared<const std::vector<Row>>(Row::build(trace));
  auto keep = std::make_shared<const Inputs>(in);
  auto traceKeeper = std::make_shared<const zolva::tracekit::Trace>(trace);
  ui::View list = ui::ScrollView(ui::LazyVStack(HAlign::leading, 0, kRowHeight, rows->size(),
                                                [rows](std::size_t i) { return std::hash<std::string>{}((*rows)[i].id); },
                                                [rows, keep, traceKeeper](std::size_t i) { return ganttRow(*keep, (*rows)[i]); }),
                                 ui::ScrollAxes::vertical, false);

  const std::int64_t T = Format::wholeNumber(std::max(trace.duration(), 0.0001) * 1000).value_or(0);
  auto scaleLabel = [](std::int64_t ms, ui::Color color) {
    return ui::Text(std::to_string(ms) + " ms").font(tl::microFont()).foreground(color);
  };
  ui::View scale = ui::HStack(VAlign::center, 0, {
                                  ui::Color_(ui::Color::clear()).frame(358, 1),
                                  ui::HStack(VAlign::center, {scaleLabel(0, tl::textFaint), ui::Spacer(), scaleLabel(T / 4, tl::textGhost), ui::Spacer(),
                                                              scaleLabel(2 * T / 4, tl::textGhost), ui::Spacer(), scaleLabel(3 * T / 4, tl::textGhost),
                                                              ui::Spacer(), scaleLabel(T, tl::textFaint)}),
                                  ui::Color_(ui::Color::clear()).frame(84, 1),
                              })
                       .padding(ui::Edges::vertical(), 8);
  return ui::VStack(HAlign::leading, 0, {header, ui::Fill(tl::ruleFaint).frame(std::nullopt, 1), list,
                                         ui::Fill(tl::ruleFaint).frame(std::nullopt, 1), scale});
}


// The title strip is the designs' shared chrome, named "Timeline", with the zoom controls in its
// slot before the close button.
ui::View titleStrip(const Inputs& in) {
  auto handle = in.handle;
  auto zoomBtn = [](std::string label, std::function<void()> action, std::string name) {
    return ui::Button(ui::Text(std::move(label)).font(tl::mono(12, ui::FontWeight::semibold)).foreground(tl::textPrimary).frame(18, 18),
                      std::move(action))
        .buttonStyle(ui::PlainButtonStyle{})
        .accessibilityLabel(std::move(name));
  };
  auto box = ui::RoundedRectangle(4);
  ui::View zoomControls =
      ui::HStack(VAlign::center, 4, {
                     zoomBtn("\u2212", [handle] { handle.update([](Timeline::State& v) { v.zoomFraction = Timeline::zoomedOut(v.zoomFraction); }); },
                             "Zoom out"),
                     ui::Text(Timeline::zoomLabel(in.s.zoomFraction)).font(tl::microFont()).tracking(0.8).foreground(tl::textPrimary).frame(36, std::nullopt),
                     zoomBtn("+", [handle] { handle.update([](Timeline::State& v) { v.zoomFraction = Timeline::zoomedIn(v.zoomFraction); }); },
                             "Zoom in"),
                 })
          .padding(6, 3)
          .background(box.fill(tl::surface))
          .overlay(box.strokeBorder(tl::ruleStrong, 1));
  return designchrome::SessionDetailDesignChrome{.session = in.view.session,
                                                 .designWord = "Timeline",
                                                 .peerCount = std::nullopt,
                                                 .onClose = in.view.onClose,
                                                 .beforeDivider = zoomControls}
      .titleStrip();
}

ui::View kpi(std::string label, std::string value, std::optional<std::string> unit, Severity severity, bool reduceMotion) {
  ui::Views figure{observatoryThresholdGlow(ui::Text(std::move(value)).font(tl::mono(16, ui::FontWeight::semibold)).foreground(tl::severityColor(severity)),
                                            severity, 8, reduceMotion)};
  if (unit) figure.push_back(ui::Text(*unit).font(tl::mono(10, ui::FontWeight::medium)).foreground(tl::textMuted));
  return ui::HStack(VAlign::center, 6, {ui::Text(std::move(label)).font(tl::labelFont()).tracking(1.5).foreground(tl::textMuted),
                                        ui::HStack(VAlign::firstTextBaseline, 3, std::move(figure))});
}

ui::View kpiMarquee(const Inputs& in) {
  const SessionSummary& session = in.view.session;
  auto grade = [](std::optional<double> seconds, double warning, double critical) {
    return seconds ? FleetScreenFigures::grade(*seconds * 1000, warning, critical) : Severity::nominal;
  };
  const Severity errors = session.errorCount >= 3 ? Severity::critical : session.errorCount >= 1 ? Severity::warning : Severity::nominal;
  return ui::HStack(VAlign::center, 22, {
                        kpi("TTFT", Format::ms(session.ttft), std::string("ms"), grade(session.ttft, 200, 350), in.reduceMotion),
                        tl::divider1pt(),
                        kpi("E2E", Format::ms(session.e2e), std::string("ms"), grade(session.e2e, 600, 1200), in.reduceMotion),
                        tl::divider1pt(),
                        kpi("SPANS", std::to_string(session.trace.orderedSpans().size()), std::nullopt, Severity::nominal, in.reduceMotion),
                        tl::divider1pt(),
                        kpi("ERRORS", std::to_string(session.errorCount), std::nullopt, errors, in.reduceMotion),
                        tl::divider1pt(),
                        kpi("DURATION", Format::duration(std::max(session.trace.duration(), 0.0001)), std::nullopt, Severity::nominal, in.reduceMotion),
                        ui::Spacer(),
                        ui::HStack(VAlign::center, 8, {ui::Text(session.deviceName).font(tl::bodyFont()).foreground(tl::text),
                                                       ui::Text("\u00B7").foreground(tl::textGhost),
                                                       ui::Text(sessiondetail::deviceClassLabel(session.deviceClass)).font(tl::bodyFont()).foreground(tl::textPrimary)}),
                    })
      .padding(22, 12)
      .frame(std::nullopt, 54);
}

ui::View statRow(std::string label, std::string value, Severity glow, bool reduceMotion) {
  return ui::HStack(VAlign::firstTextBaseline, {
                        ui::Text(std::move(label)).font(tl::labelFont()).tracking(1.2).foreground(tl::textMuted).frame(80, std::nullopt, ui::Alignment::leading()),
                        observatoryThresholdGlow(ui::Text(std::move(value)).font(tl::mono(11, ui::FontWeight::medium)).foreground(tl::text), glow, 5,
                                                 reduceMotion),
                    });
}

ui::View chainRow(std::string label, std::string value) {
  return ui::HStack(VAlign::firstTextBaseline, {
                        ui::Text(std::move(label)).font(tl::labelFont()).tracking(1.2).foreground(tl::textMuted).frame(80, std::nullopt, ui::Alignment::leading()),
                        ui::Text(std::move(value)).font(tl::mono(11)).foreground(tl::textPrimary).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                    });
}

ui::View inspectorColumn(const Inputs& in, const TelemetrySpan* span) {
  ui::Views header{ui::Text("INSPECTOR").font(tl::labelFont()).tracking(1.6).foreground(tl::textMuted), ui::Spacer()};
  if (span)
    header.push_back(ui::Text(failed(*span) ? "ERROR" : std::string(designchrome::spanKindWord(span->kind)))
                         .font(tl::labelFont())
                         .tracking(1.2)
                         .foreground(failed(*span) ? tl::critical : tl::textMuted));
  ui::Views column{ui::HStack(VAlign::center, std::move(header)).padding(ui::EdgeInsets{12, 18, 10, 18}),
                   ui::Fill(tl::ruleFaint).frame(std::nullopt, 1)};
  if (!span) {
    column.push_back(ui::VStack(HAlign::center, {ui::Spacer(), ui::Text("\u2014 select a span \u2014").font(tl::bodyFont()).foreground(tl::textGhost), ui::Spacer()})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}));
    return ui::VStack(HAlign::leading, 0, std::move(column));
  }
  const auto& trace = in.view.session.trace;
  const bool isErr = failed(*span);
  const std::string ownID = span->spanId.text();
  ui::Views sections;
  sections.push_back(ui::VStack(HAlign::leading, 6, {
                                    ui::Text(span->name)
                                        .font(tl::mono(18, ui::FontWeight::semibold))
                                        .foreground(isErr ? tl::critical : tl::text)
                                        .lineLimit(2)
                                        .truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                                    ui::Text(ownID).font(tl::microFont()).tracking(0.6).foreground(tl::textFaint),
                                }));
  // Whole milliseconds; the duration's glow reads the rounded figure.
  const auto d = Format::wholeNumber((span->endTime - span->startTime) * 1000);
  const Severity durationGlow = !d ? Severity::nominal : *d >= 1200 ? Severity::critical : *d >= 600 ? Severity::warning : Severity::nominal;
  sections.push_back(ui::VStack(HAlign::leading, 6, {
                                    statRow("DURATION", Format::whole((span->endTime - span->startTime) * 1000) + " ms", durationGlow, in.reduceMotion),
                                    statRow("STARTS", "+" + Format::whole((span->startTime - trace.startTime()) * 1000) + " ms", Severity::nominal, in.reduceMotion),
                                    statRow("ENDS", "+" + Format::whole((span->endTime - trace.startTime()) * 1000) + " ms", Severity::nominal, in.reduceMotion),
                                    statRow("KIND", std::string(designchrome::spanKindWord(span->kind)), Severity::nominal, in.reduceMotion),
                                }));
  if (isErr) {
    const auto* kind = stringAttribute(*span, "error.kind");
    const auto* message = stringAttribute(*span, "error.message");
    auto shape = ui::RoundedRectangle(4);
    sections.push_back(ui::VStack(HAlign::leading, 6, {
                                      ui::HStack(VAlign::center, 6, {
                                                     ui::Image("exclamationmark.triangle.fill").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(tl::critical),
                                                     ui::Text("FAILURE").font(tl::labelFont()).tracking(1.5).foreground(tl::critical),
                                                     ui::Spacer(),
                                                     ui::Text(upper(kind ? Format::attributeValue(*kind) : "unknown"))
                                                         .font(tl::labelFont())
                                                         .tracking(1)
                                                         .foreground(tl::critical.opacity(0.8)),
                                                 }),
                                      ui::Text(message ? Format::attributeValue(*message) : "(no message)")
                                          .font(tl::bodyFont())
                                          .foreground(tl::text)
                                          .fixedSize(false, true),
                                  })
                           .padding(10)
                           .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                           .background(shape.fill(tl::critical.opacity(0.07)))
                           .overlay(shape.strokeBorder(tl::critical.opacity(0.22), 1)));
  }
  std::vector<std::pair<std::string, std::string>> attributes;
  for (const auto& [key, value] : span->attributes)
    if (key != "error.kind" && key != "error.message") attributes.emplace_back(std::string(key), Format::attributeValue(value));
  std::sort(attributes.begin(), attributes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (attributes.size() > 20) attributes.erase(attributes.begin() + 20, attributes.end());
  ui::Views attributeRows{ui::Text("ATTRIBUTES \u00B7 " + std::to_string(attributes.size())).font(tl::labelFont()).tracking(1.5).foreground(tl::textMuted)};
  if (attributes.empty()) {
    attributeRows.push_back(ui::Text("\u2014 none \u2014").font(tl::bodyFont()).foreground(tl::textGhost));
  } else {
    ui::Views rows;
    for (std::size_t i = 0; i < attributes.size(); ++i) {
      rows.push_back(ui::HStack(VAlign::firstTextBaseline, 10, {
                                    // A key too long for its column keeps both ends and reads whole on hover.
                                    ui::Text(attributes[i].first)
                                        .font(tl::mono(10, ui::FontWeight::medium))
                                        .foreground(tl::textMuted)
                                        .lineLimit(1)
                                        .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                                        .help(attributes[i].first)
                                        .frame(130, std::nullopt, ui::Alignment::leading()),
                                    ui::Text(attributes[i].second)
                                        .font(tl::mono(10))
                                        .foreground(tl::text)
                                        .lineLimit(1)
                                        .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                                })
                         .padding(ui::Edges::vertical(), 5));
      if (i + 1 < attributes.size()) rows.push_back(ui::Fill(tl::ruleFaint).frame(std::nullopt, 1));
    }
    attributeRows.push_back(ui::VStack(HAlign::leading, 0, std::move(rows)));
  }
  sections.push_back(ui::VStack(HAlign::leading, 6, std::move(attributeRows)));

  // The chain, comparing ids by their hex.
  const auto list = trace.orderedSpans();
  const TelemetrySpan* parent = nullptr;
  if (span->parentSpanId)
    for (const auto& candidate : list)
      if (candidate.spanId == *span->parentSpanId) {
        parent = &candidate;
        break;
      }
  std::int64_t siblings = 0, childCount = 0;
  for (const auto& candidate : list) {
    if (!candidate.parentSpanId) continue;
    if (parent && *candidate.parentSpanId == parent->spanId) ++siblings;
    if (*candidate.parentSpanId == span->spanId) ++childCount;
  }
  const std::int64_t others = parent ? siblings - 1 : 0;
  sections.push_back(ui::VStack(HAlign::leading, 6, {
                                    ui::Text("CHAIN").font(tl::labelFont()).tracking(1.5).foreground(tl::textMuted),
                                    ui::VStack(HAlign::leading, 4, {
                                                   chainRow("PARENT", parent ? parent->name : "\u2014 root \u2014"),
                                                   chainRow("SIBLINGS", std::to_string(others) + " other" + (others == 1 ? "" : "s")),
                                                   chainRow("CHILDREN", std::to_string(childCount)),
                                               }),
                                }));
  column.push_back(ui::ScrollView(ui::VStack(HAlign::leading, 18, std::move(sections))
                                      .padding(18, 14)
                                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                                  ui::ScrollAxes::vertical, false));
  return ui::VStack(HAlign::leading, 0, std::move(column));
}

ui::View footerStrip(const Inputs& in) {
  const SessionSummary& session = in.view.session;
  const auto& trace = session.trace;
  const std::string started = platform::foundation::formatDate(session.timestamp, "MMM d \u00B7 HH:mm:ss", platform::foundation::hostTimeZoneID(), "en_US");
  return ui::HStack(VAlign::center, 14, {
                        ui::Text("trace 0x" + designchrome::shortTraceID(session)).font(tl::microFont()).tracking(0.8).foreground(tl::textGhost),
                        tl::divider1pt(),
                        ui::Text(std::to_string(trace.orderedSpans().size()) + " spans \u00B7 " + Format::duration(std::max(trace.duration(), 0.0001)))
                            .font(tl::microFont())
                            .tracking(0.8)
                            .foreground(tl::textMuted),
                        tl::divider1pt(),
                        ui::Text(sessiondetail::deviceClassLabel(session.deviceClass) + " \u00B7 " + std::string(TraceRuntimeFilters::title(session.runtime)))
                            .font(tl::microFont())
                            .tracking(0.8)
                            .foreground(tl::textMuted),
                        ui::Spacer(),
                        ui::Text(started).font(tl::microFont()).tracking(0.8).foreground(tl::textFaint),
                        ui::Text("\u00B7").foreground(tl::textGhost),
                        ui::Text(Format::relative(session.timestamp, in.now)).font(tl::microFont()).tracking(0.8).foreground(tl::textGhost),
                    })
      .padding(22, 10)
      .frame(std::nullopt, 36);
}

}  // namespace

ui::View Timeline::body(State& s, ui::Context& ctx) const {
  auto handle = ctx.state(s);
  const Inputs in{*this, s, handle, ctx.env().reduceMotion, playgrounds::PlaygroundClock::now()};

  const TelemetrySpan* selected = nullptr;
  const auto list = session.trace.orderedSpans();
  if (s.selectedSpanID)
    for (const auto& span : list)
      if (span.spanId.text() == *s.selectedSpanID) {
        selected = &span;
        break;
      }
  if (!selected) {
    const auto roots = session.trace.rootSpans();
    selected = !roots.empty() ? &roots.front() : !list.empty() ? &list.front() : nullptr;
  }

  ui::View content = ui::HStack(VAlign::top, 0, {
                                    timelineColumn(in).frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                                                             .alignment = ui::Alignment::topLeading()}),
                                    ui::Fill(tl::rule).frame(1, std::nullopt),
                                    inspectorColumn(in, selected)
                                        .frame(ui::FrameBounds{.minWidth = kInspectorWidth, .maxWidth = kInspectorWidth, .maxHeight = ui::infinity,
                                                               .alignment = ui::Alignment::topLeading()})
                                        .background(ui::Fill(tl::surfaceLow)),
                                });
  ui::View glow = ui::Fill(ui::RadialGradient{ui::Gradient::colors({designchrome::sessionAccent(session).opacity(0.05), ui::Color::clear()}),
                                              ui::UnitPoint::topLeading(), 0, 700})
                      .allowsHitTesting(false);
  auto trace = session.trace;
  return ui::VStack(HAlign::leading, 0, {titleStrip(in), band(), kpiMarquee(in), band(), content, band(), footerStrip(in)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .background(glow)
      .focusable()
      .focused(ctx.binding(s, &State::focused))
      .onKeyPress([handle, trace](const ui::KeyPress& press) {
        if (press.phase == ui::KeyPhase::up) return ui::KeyResult::ignored;
        const std::uint32_t code = press.key.code;
        if (code == ui::KeyEquivalent::upArrow || code == ui::KeyEquivalent::downArrow) {
          const int delta = code == ui::KeyEquivalent::upArrow ? -1 : 1;
          const auto rows = Row::build(trace);
          handle.update([&](State& v) {
            if (auto next = steppedSelection(rows, v.selectedSpanID, delta)) v.selectedSpanID = next;
          });
          return ui::KeyResult::handled;
        }
        if (press.characters == "=" || code == '=') {
          handle.update([](State& v) { v.zoomFraction = zoomedIn(v.zoomFraction); });
          return ui::KeyResult::handled;
        }
        if (press.characters == "-" || code == '-') {
          handle.update([](State& v) { v.zoomFraction = zoomedOut(v.zoomFraction); });
          return ui::KeyResult::handled;
        }
        if (press.characters == "0" || code == '0') {
          handle.update([](State& v) { v.zoomFraction = 1.0; });
          return ui::KeyResult::handled;
        }
        return ui::KeyResult::ignored;
      })
      .onAppear([handle, trace] {
        handle.update([&](State& v) {
          if (!v.selectedSpanID) v.selectedSpanID = initialSelection(trace);
          v.focused = true;
        });
      });
}

}  // namespace skorvel
