#include "Skorvel/Playgrounds/SessionDetail/LedgerSessionDetailView.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailRenderModel.h"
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
using Ledger = LedgerSessionDetailView;
using Row = Ledger::LedgerRow;
using Kind = Ledger::RowKind;
using Severity = Ledger::Severity;
using Format = SessionDetailFormat;

namespace {

constexpr double kKindWidth = 88, kKeyWidth = 220, kSeverityWidth = 36;
constexpr double kRowHeight = 28;  // 7 points above and below one line of 11-point text

int weight(Severity severity) {
  switch (severity) {
    case Severity::nominal: return 0;
    case Severity::warning: return 1;
    case Severity::critical: return 2;
  }
  return 0;
}

std::string_view severityName(Severity severity) {
  switch (severity) {
    case Severity::warning: return "warning";
    case Severity::critical: return "critical";
    case Severity::nominal: return "nominal";
  }
  return "nominal";
}

std::string_view notableKey(NotableReason::Kind kind) {
  switch (kind) {
    case NotableReason::Kind::error: return "ERROR";
    case NotableReason::Kind::highLatency: return "HIGH_LATENCY";
    case NotableReason::Kind::thermal: return "THERMAL";
    case NotableReason::Kind::anomaly: return "ANOMALY";
  }
  return "ERROR";
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

ui::Color kindColor(Kind kind) {
  switch (kind) {
    case Kind::kpi: return tok::cyan;
    case Kind::span: return tok::text;
    case Kind::attr: return tok::textMuted;
    case Kind::notable: return tok::amber;
    case Kind::incident: return tok::critical;
    case Kind::related: return tok::textPrimary;
  }
  return tok::text;
}

// A ring that grows from 6 to 14 points while it fades, again and again, around a critical dot.
struct BreathRing {
  ui::Color color;
  struct State {
    bool pulse = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    const bool reduceMotion = ctx.env().reduceMotion;
    auto handle = ctx.state(s);
    const double size = s.pulse ? 14 : 6;
    return ui::Circle()
        .stroke(color, 1)
        .frame(size, size)
        .opacity(s.pulse ? 0 : 0.55)
        .accessibilityHidden()
        .onAppear([handle, reduceMotion] {
          if (reduceMotion) return;
          ui::withAnimation(ui::Animation::easeOut(1.6).repeatForever(false),
                            [handle] { handle.update([](State& v) { v.pulse = true; }); });
        });
  }
};

ui::View severityCell(const Row& row, bool isWorst, bool reduceMotion) {
  const ui::Color dot = row.severity == Severity::critical  ? tok::critical
                        : row.severity == Severity::warning ? tok::amber
                                                            : tok::textFaint;
  ui::Views layers;
  if (isWorst && row.severity == Severity::critical && !reduceMotion) layers.push_back(ui::View(BreathRing{tok::critical}));
  layers.push_back(ui::Circle().fill(dot).frame(5, 5));
  return ui::ZStack(std::move(layers)).frame(14, 14);
}

ui::View rowView(const Row& row, std::size_t index, bool isWorst, bool reduceMotion) {
  ui::View value = ui::Text(row.value)
                       .font(tok::mono(11))
                       .foreground(tok::text)
                       .lineLimit(1)
                       .truncationMode(ui::TruncationMode::tail).cutsOnPurpose();
  value = observatoryThresholdGlow(value, isWorst ? row.severity : Severity::nominal, 10, reduceMotion);
  ui::View cells = ui::HStack(VAlign::center, 0, {
                                  ui::Text(std::string(Ledger::rawValue(row.kind)))
                                      .font(tok::labelFont())
                                      .tracking(1)
                                      .foreground(kindColor(row.kind))
                                      .frame(kKindWidth, std::nullopt, ui::Alignment::leading()),
                                  ui::Text(row.key)
                                      .font(tok::mono(11, ui::FontWeight::medium))
                                      .foreground(tok::textPrimary)
                                      .lineLimit(1)
                                      .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                                      .frame(kKeyWidth, std::nullopt, ui::Alignment::leading()),
                                  value.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                                  severityCell(row, isWorst, reduceMotion).frame(kSeverityWidth, std::nullopt, ui::Alignment::trailing()),
                              })
                       .padding(18, 7)
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = kRowHeight, .maxHeight = kRowHeight})
                       .background(ui::Fill(index % 2 == 1 ? tok::surfaceLow : ui::Color::clear()))
                       .contentShape(ui::Rectangle());
  const std::string label = std::string(Ledger::rawValue(row.kind)) + " " + row.key + " " + row.value + ", severity " +
                            std::string(severityName(row.severity));
  ui::View element = row.tapAction
                         ? ui::Button(cells, row.tapAction).buttonStyle(ui::PlainButtonStyle{}).accessibilityAddTraits("button")
                         : cells;
  return element.accessibilityCombine().accessibilityLabel(label);
}

ui::View headerCell(std::string title, Ledger::SortColumn column, std::optional<double> width, bool trailing,
                    const Ledger::State& s, std::function<void()> click) {
  const bool active = s.sortColumn == column;
  const std::string glyph = !active ? "chevron.up.chevron.down" : s.sortAscending ? "chevron.up" : "chevron.down";
  ui::Views items;
  if (trailing) items.push_back(ui::Spacer(0));
  items.push_back(ui::Text(title).font(tok::labelFont()).tracking(1.2).foreground(active ? tok::text : tok::textMuted).lineLimit(1).fixedSize());
  items.push_back(ui::Image(glyph).font(ui::Font::system(7, ui::FontWeight::semibold)).foreground(active ? tok::text : tok::textFaint));
  if (!trailing) items.push_back(ui::Spacer(0));
  const ui::Alignment alignment = trailing ? ui::Alignment::trailing() : ui::Alignment::leading();
  ui::View label = ui::HStack(VAlign::center, 4, std::move(items));
  label = width ? label.frame(*width, std::nullopt, alignment)
                : label.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = alignment});
  return ui::Button(label.contentShape(ui::Rectangle()), std::move(click))
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel("Sort by " + platform::foundation::lowercased(title))
      .accessibilityValue(title);  // the column's title as it shows
}

}  // namespace

std::string_view Ledger::rawValue(RowKind kind) {
  switch (kind) {
    case RowKind::kpi: return "KPI";
    case RowKind::span: return "SPAN";
    case RowKind::attr: return "ATTR";
    case RowKind::notable: return "NOTABLE";
    case RowKind::incident: return "INCIDENT";
    case RowKind::related: return "RELATED";
  }
  return "KPI";
}

std::vector<Row> Ledger::allRows(Date now) const {
  std::vector<Row> rows;
  std::int64_t order = 0;
  auto add = [&](Kind kind, std::string key, std::string value, Severity severity, std::function<void()> tap = {}) {
    ++order;
    std::string id = std::string(rawValue(kind)) + "-" + std::to_string(order) + "-" + key;
    rows.push_back(Row{std::move(id), order, kind, std::move(key), std::move(value), severity, std::move(tap)});
  };

  add(Kind::kpi, "TTFT", Format::msSuffixed(session.ttft), FleetScreenFigures::ttftGrade(session.ttft));
  add(Kind::kpi, "E2E", Format::msSuffixed(session.e2e), FleetScreenFigures::e2eGrade(session.e2e));
  add(Kind::kpi, "SPAN_COUNT", std::to_string(session.spanCount), Severity::nominal);
  add(Kind::kpi, "ERROR_COUNT", std::to_string(session.errorCount), designchrome::errorSeverity(session.errorCount));

  const auto spans = session.trace.orderedSpans();
  for (const auto& span : spans) {
    const std::string value = Format::whole((span.endTime - span.startTime) * 1000) + " ms \u00B7 " + std::string(designchrome::spanKindWord(span.kind));
    const bool failed = span.status.isError();
    add(Kind::span, span.name, value, failed ? Severity::critical : Severity::nominal);
  }

  const auto roots = session.trace.rootSpans();
  const zolva::tracekit::TelemetrySpan* root = !roots.empty() ? &roots.front() : !spans.empty() ? &spans.front() : nullptr;
  if (root) {
    std::vector<std::pair<std::string, std::string>> attributes;
    for (const auto& [key, value] : root->attributes) attributes.emplace_back(std::string(key), Format::attributeValue(value));
    std::stable_sort(attributes.begin(), attributes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, value] : attributes) add(Kind::attr, std::move(key), std::move(value), Severity::nominal);
  }

  if (notable)
    for (const auto& entry : *notable) {
      if (entry.trace.id() != session.trace.id()) continue;
      const bool isError = entry.reason.kind == NotableReason::Kind::error;
      add(Kind::notable, std::string(notableKey(entry.reason.kind)), entry.reason.description,
          isError ? Severity::critical : Severity::warning);
    }

  // The production rule: the incidents this session's own trace gives rise to.
  if (metrics)
    for (const auto& incident : SessionDetailRenderModel::incidentsOf(session, metrics->activeIncidents)) {
      const bool critical = incident.severity == Incident::IncidentSeverity::critical;
      add(Kind::incident, critical ? "CRITICAL" : "WARNING", incident.description, critical ? Severity::critical : Severity::warning);
    }

  if (allSessions) {
    std::vector<const SessionSummary*> related;
    for (const auto& other : *allSessions)
      if (other.trace.id() != session.trace.id() && (other.runtime == session.runtime || other.deviceName == session.deviceName))
        related.push_back(&other);
    std::stable_sort(related.begin(), related.end(), [](const auto* a, const auto* b) { return a->timestamp > b->timestamp; });
    if (related.size() > 4) related.resize(4);
    for (const SessionSummary* other : related) {
      auto select = onSelectSession;
      SessionSummary chosen = *other;
      add(Kind::related, other->deviceName,
          std::string(TraceRuntimeFilters::title(other->runtime)) + " \u00B7 " + Format::relative(other->timestamp, now), Severity::nominal,
          [select, chosen] {
            if (select) select(chosen);
          });
    }
  }
  return rows;
}

std::vector<Row> Ledger::sortedRows(std::vector<Row> rows, SortColumn column, bool ascending) {
  // Each row's sort key made once (texts lower-cased once per row), sorted beside its position.
  struct Key {
    std::string text;
    int weight = 0;
    std::int64_t order = 0;
    std::size_t index = 0;
  };
  std::vector<Key> keys(rows.size());
  const bool byText = column == SortColumn::key || column == SortColumn::value;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    keys[i].index = i;
    keys[i].order = rows[i].order;
    if (byText) keys[i].text = platform::foundation::lowercased(column == SortColumn::key ? rows[i].key : rows[i].value);
    else keys[i].weight = column == SortColumn::kind ? int(rows[i].kind) : weight(rows[i].severity);
  }
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    const int c = byText ? a.text.compare(b.text) : a.weight - b.weight;
    if (c != 0) return ascending ? c < 0 : c > 0;
    return a.order < b.order;  // equal values keep build order in both directions
  });
  std::vector<Row> out;
  out.reserve(rows.size());
  for (const Key& key : keys) out.push_back(std::move(rows[key.index]));
  return out;
}

std::optional<std::string> Ledger::worstRowID(const std::vector<Row>& rows) {
  for (Severity wanted : {Severity::critical, Severity::warning})
    for (const auto& row : rows)
      if (row.severity == wanted) return row.id;
  return std::nullopt;
}

void Ledger::clickHeader(State& state, SortColumn column) {
  if (state.sortColumn == column) {
    state.sortAscending = !state.sortAscending;
    return;
  }
  state.sortColumn = column;
  state.sortAscending = column != SortColumn::severity;
}

ui::View Ledger::body(State& s, ui::Context& ctx) const {
  const bool reduceMotion = ctx.env().reduceMotion;
  auto handle = ctx.state(s);
  const std::vector<Row> rows = allRows(playgrounds::PlaygroundClock::now());
  const std::optional<std::string> worst = worstRowID(rows);
  const std::size_t rowCount = rows.size();
  auto shown = std::make_shared<const std::vector<Row>>(sortedRows(rows, s.sortColumn, s.sortAscending));

  const std::string shortID = designchrome::shortTraceID(session);
  std::string runtimeTitle = upper(TraceRuntimeFilters::title(session.runtime));
  ui::View header = ui::HStack(VAlign::center, 14, {
                                   ui::HStack(VAlign::center, 8, {
                                                  ui::Text("LEDGER").font(tok::labelFont()).tracking(1.4).foreground(tok::textMuted),
                                                  ui::Text("\u00B7").font(tok::labelFont()).foreground(tok::textFaint),
                                                  ui::Text(shortID).font(tok::mono(11, ui::FontWeight::semibold)).foreground(tok::text),
                                              }),
                                   ui::Fill(tok::ruleFaint).frame(1, 14),
                                   ui::HStack(VAlign::center, 6, {
                                                  ui::Text(session.deviceName).font(tok::mono(11, ui::FontWeight::medium)).foreground(tok::textPrimary).lineLimit(1),
                                                  ui::Text("\u00B7").foreground(tok::textFaint),
                                                  ui::Text(runtimeTitle).font(tok::labelFont()).tracking(1).foreground(designchrome::runtimeAccent(session.runtime)),
                                              }),
                                   ui::Spacer(12),
                                   ui::View(SessionDetailStatusPill{session}),
                                   ui::HStack(VAlign::center, 4, {
                                                  ui::NumericText(double(rowCount), [](double v) { return Format::whole(v); })
                                                      .font(tok::mono(11, ui::FontWeight::semibold))
                                                      .foreground(tok::text)
                                                      .animation(reduceMotion ? std::nullopt : std::optional(ui::Animation::easeOut(0.25)),
                                                                 ui::AnyValue(rowCount)),
                                                  ui::Text("ROWS").font(tok::labelFont()).tracking(1.2).foreground(tok::textFaint),
                                              }),
                                   ui::View(SessionDetailCloseButton{onClose}),
                               })
                        .padding(18, 14)
                        .background(ui::Fill(tok::canvas))
                        .overlay(ui::Fill(tok::rule).frame(std::nullopt, 1), ui::Alignment::bottom());

  auto click = [handle](SortColumn column) {
    return [handle, column] { handle.update([column](State& v) { clickHeader(v, column); }); };
  };
  ui::View columns = ui::HStack(VAlign::center, 0, {
                                    headerCell("KIND", SortColumn::kind, kKindWidth, false, s, click(SortColumn::kind)),
                                    headerCell("KEY", SortColumn::key, kKeyWidth, false, s, click(SortColumn::key)),
                                    headerCell("VALUE", SortColumn::value, std::nullopt, false, s, click(SortColumn::value)),
                                    headerCell("SEV", SortColumn::severity, kSeverityWidth, true, s, click(SortColumn::severity)),
                                })
                         .padding(18, 8)
                         .background(ui::Fill(tok::canvas));

  // Rows of one height, so only the rows on show are built.
  ui::View list = ui::ScrollView(
      ui::LazyVStack(HAlign::leading, 0, kRowHeight + 1, shown->size(),
                     [shown](std::size_t i) { return std::hash<std::string>{}((*shown)[i].id); },
                     [shown, worst, reduceMotion](std::size_t i) {
                       const Row& row = (*shown)[i];
                       return ui::VStack(HAlign::leading, 0,
                                         {rowView(row, i, worst == row.id, reduceMotion), ui::Fill(tok::ruleFaint).frame(std::nullopt, 1)});
                     }),
      ui::ScrollAxes::vertical, false);

  return ui::VStack(HAlign::leading, 0, {header, columns, ui::Fill(tok::rule).frame(std::nullopt, 1), list})
      .foreground(tok::text)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()});
}

}  // namespace skorvel
