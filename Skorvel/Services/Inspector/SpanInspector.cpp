#include "Skorvel/Services/Inspector/SpanInspector.h"

#include <algorithm>
#include <unordered_map>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Services/Inspector/TraceUI.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

namespace {

namespace ui = platform::ui;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;

std::string statusWord(const zolva::tracekit::TelemetryStatus& status) {
  return platform::foundation::uppercased(status.caseName());
}

ui::View surface(ui::View content) {
  return content.background(TraceUI::surfaceBackgroundColor)
      .clipShape(ui::RoundedRectangle(TraceUI::surfaceCornerRadius))
      .overlay(ui::RoundedRectangle(TraceUI::surfaceCornerRadius)
                   .strokeBorder(TraceUI::surfaceBorderColor, TraceUI::surfaceBorderWidth));
}

ui::View header(std::string_view title) {
  return ui::Text(std::string(title)).font(TraceUI::sectionHeaderFont()).foreground(TraceUI::sectionHeaderColor);
}

}  // namespace

// --- Span list ------------------------------------------------------------------------------------

void SpanListViewController::setRows(const Trace& trace) {
  rows.clear();
  std::unordered_map<std::uint64_t, std::vector<const TelemetrySpan*>> children;
  std::unordered_map<std::uint64_t, bool> present;
  for (const TelemetrySpan& span : trace.orderedSpans()) present[span.spanId.id] = true;
  std::vector<const TelemetrySpan*> tops;
  for (const TelemetrySpan& span : trace.orderedSpans()) {
    if (span.parentSpanId && present.contains(span.parentSpanId->id) && span.parentSpanId->id != span.spanId.id) {
      children[span.parentSpanId->id].push_back(&span);
    } else {
      tops.push_back(&span);
    }
  }
  // Iterative walk; each span is placed once, so parent loops cannot repeat rows.
  std::unordered_map<std::uint64_t, bool> placed;
  auto walk = [&](const TelemetrySpan* top) {
    std::vector<std::pair<const TelemetrySpan*, std::int64_t>> stack{{top, 0}};
    while (!stack.empty()) {
      auto [span, depth] = stack.back();
      stack.pop_back();
      if (placed[span->spanId.id]) continue;
      placed[span->spanId.id] = true;
      rows.push_back({*span, depth});
      const auto it = children.find(span->spanId.id);
      if (it == children.end()) continue;
      for (auto child = it->second.rbegin(); child != it->second.rend(); ++child) stack.emplace_back(*child, depth + 1);
    }
  };
  for (const TelemetrySpan* top : tops) walk(top);
  // Spans caught in a parent loop have no top; list them flat so none is lost.
  for (const TelemetrySpan& span : trace.orderedSpans()) {
    if (!placed[span.spanId.id]) walk(&span);
  }
  selectedRow.reset();
}

void SpanListViewController::selectRowProgrammatically(std::optional<std::size_t> row) {
  isProgrammaticSelection = true;
  tableViewSelectionDidChange(row);
  selectedRow = row;
  isProgrammaticSelection = false;
}

std::vector<ui::TextRun> SpanListViewController::rowText(std::size_t row) const {
  if (row >= rows.size()) return {};
  const SpanRow& r = rows[row];
  std::string title(static_cast<std::size_t>(std::max<std::int64_t>(r.depth, 0)) * 2, ' ');
  title += r.span.name;
  const ui::Color titleColor = r.span.status.isError() ? TraceUI::systemRedColor : TraceUI::labelColor;
  return {ui::TextRun{title, titleColor, std::nullopt, TraceUI::rowTitleFont()},
          ui::TextRun{"  " + TraceFormatter::duration(r.span.endTime - r.span.startTime), TraceUI::secondaryLabelColor,
                      std::nullopt, TraceUI::rowMetaFont()}};
}

void SpanListViewController::tableViewSelectionDidChange(std::optional<std::size_t> row) {
  if (!isProgrammaticSelection) selectedRow = row;
  if (!row || *row >= rows.size() || isProgrammaticSelection || !onSelectSpan) return;
  onSelectSpan(rows[*row].span);
}

ui::View SpanListViewController::view() {
  ui::Views cells;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    cells.push_back(ui::Text(rowText(i))
                        .lineLimit(1)
                        .truncationMode(ui::TruncationMode::tail).cutsOnPurpose()
                        .padding(ui::EdgeInsets{0, 8, 0, 8})
                        .frame(std::nullopt, rowHeight, ui::Alignment::leading())
                        .onTapGesture([this, i] { tableViewSelectionDidChange(i); })
                        .accessibilityLabel(rows[i].span.name));
  }
  return ui::VStack(ui::HAlign::leading, 10,
                    {header(headerTitle), surface(ui::ScrollView(ui::VStack(ui::HAlign::leading, 0, std::move(cells))))})
      .padding(14);
}

// --- Span detail ----------------------------------------------------------------------------------

SpanDetailViewController::SpanDetailViewController(SpanEventsRowLimitSetting rowLimitSetting)
    : rowLimitSetting_(std::move(rowLimitSetting)) {}

const std::vector<SpanDetailViewController::TabItem>& SpanDetailViewController::tabItems() {
  static const std::vector<TabItem> items{{"attributes", "Attributes", Table::attributes},
                                          {"events", "Events", Table::events},
                                          {"lifecycle", "Lifecycle", Table::lifecycle},
                                          {"policy", "Policy", Table::policy},
                                          {"recommendations", "Recommendations", Table::recommendations},
                                          {"anomalies", "Anomalies", Table::anomalies},
                                          {"hardware", "Hardware", Table::hardware},
                                          {"links", "Links", Table::links}};
  return items;
}

const std::vector<SpanDetailViewController::Column>& SpanDetailViewController::columns(Table table) {
  static const std::vector<Column> attributes{{"Key", 160}, {"Value", 240}};
  static const std::vector<Column> events{{"Event", 140}, {"Timestamp", 125}, {"Attributes", 220}};
  static const std::vector<Column> links{{"Trace ID", 220}, {"Span ID", 180}};
  switch (table) {
    case Table::attributes: return attributes;
    case Table::links: return links;
    default: return events;
  }
}

const std::vector<TraceEventItem>* SpanDetailViewController::eventList(Table table) const {
  switch (table) {
    case Table::events: return &viewModel_.eventItems();
    case Table::lifecycle: return &viewModel_.lifecycleEventItems();
    case Table::policy: return &viewModel_.policyEventItems();
    case Table::recommendations: return &viewModel_.recommendationEventItems();
    case Table::anomalies: return &viewModel_.anomalyEventItems();
    case Table::hardware: return &viewModel_.hardwareEventItems();
    default: return nullptr;
  }
}

std::int64_t SpanDetailViewController::eventsRowLimit() const {
  const std::int64_t stored = rowLimitSetting_ ? rowLimitSetting_() : 1000;
  if (stored < 1) return 1000;
  return std::clamp<std::int64_t>(stored, 25, 10000);
}

std::vector<TraceEventItem> SpanDetailViewController::limitedEventItems(const std::vector<TraceEventItem>& items) const {
  const auto limit = static_cast<std::size_t>(eventsRowLimit());
  if (items.size() <= limit) return items;
  return std::vector<TraceEventItem>(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(limit));
}

std::size_t SpanDetailViewController::numberOfRows(Table table) const {
  if (table == Table::attributes) return viewModel_.attributeItems().size();
  if (table == Table::links) return viewModel_.linkItems().size();
  if (const auto* list = eventList(table)) {
    return std::min(list->size(), static_cast<std::size_t>(eventsRowLimit()));
  }
  return 0;
}

std::string SpanDetailViewController::cellValue(Table table, std::size_t row,
                                                std::optional<std::string_view> column) const {
  if (row >= numberOfRows(table)) return {};
  if (table == Table::attributes) {
    const TraceAttributeItem& item = viewModel_.attributeItems()[row];
    return column && *column == "Key" ? item.key : item.value;
  }
  if (table == Table::links) {
    const TraceLinkItem& item = viewModel_.linkItems()[row];
    return column && *column == "Trace ID" ? item.traceID.text() : item.spanID.text();
  }
  const auto* list = eventList(table);
  if (!list || !column) return {};
  const TraceEventItem& item = (*list)[row];  // within the limit, so the limited list's item
  if (*column == "Event") return item.name;
  if (*column == "Timestamp") return TraceFormatter::timestamp(item.timestamp, timeZone);
  if (*column == "Attributes") return item.attributesText;
  return {};
}

platform::concurrency::Task<void> SpanDetailViewController::updateSpan(TelemetrySpan span) {
  std::string subtitle = span.name + "  \u2022  " + TraceFormatter::duration(span.endTime - span.startTime) +
                         "  \u2022  " + statusWord(span.status);
  co_await viewModel_.select(std::move(span));
  subtitle_ = std::move(subtitle);
}

ui::View SpanDetailViewController::view() {
  ui::Views tabs;
  for (const TabItem& item : tabItems()) {
    const Table table = item.table;
    tabs.push_back(ui::Button(item.label, [this, table] { selectedTab = table; })
                       .foreground(table == selectedTab ? TraceUI::labelColor : TraceUI::secondaryLabelColor));
  }
  const auto& cols = columns(selectedTab);
  ui::Views tableRows;
  const std::size_t count = numberOfRows(selectedTab);
  for (std::size_t row = 0; row < count; ++row) {
    ui::Views cells;
    for (const Column& column : cols) {
      cells.push_back(ui::Text(cellValue(selectedTab, row, column.title))
                          .font(TraceUI::detailFont())
                          .foreground(TraceUI::labelColor)
                          .lineLimit(1)
                          .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                          .frame(column.width, rowHeight, ui::Alignment::leading()));
    }
    tableRows.push_back(ui::HStack(ui::VAlign::center, 0, std::move(cells)));
  }
  return ui::VStack(ui::HAlign::leading, 10,
                    {ui::VStack(ui::HAlign::leading, 3,
                                {header(headerTitle), ui::Text(subtitle_).font(TraceUI::subtitleFont()).foreground(TraceUI::subtitleColor)}),
                     ui::HStack(ui::VAlign::center, 8, std::move(tabs)),
                     surface(ui::ScrollView(ui::VStack(ui::HAlign::leading, TraceUI::tableRowSpacing, std::move(tableRows))))})
      .padding(14);
}

// --- Split ----------------------------------------------------------------------------------------

SpanInspectorSplitViewController::SpanInspectorSplitViewController(SpanEventsRowLimitSetting rowLimitSetting)
    : spanDetailViewController(std::move(rowLimitSetting)) {}

std::shared_ptr<SpanInspectorSplitViewController> SpanInspectorSplitViewController::make(
    SpanEventsRowLimitSetting rowLimitSetting) {
  auto controller = std::shared_ptr<SpanInspectorSplitViewController>(
      new SpanInspectorSplitViewController(std::move(rowLimitSetting)));
  controller->viewDidLoad();
  return controller;
}

namespace {

// Keeps the controller alive while its detail updates.
platform::concurrency::Task<void> updateDetail(std::shared_ptr<SpanInspectorSplitViewController> controller,
                                               TelemetrySpan span) {
  co_await controller->spanDetailViewController.updateSpan(std::move(span));
}

}  // namespace

void SpanInspectorSplitViewController::viewDidLoad() {
  std::weak_ptr<SpanInspectorSplitViewController> weak = weak_from_this();
  spanListViewController.onSelectSpan = [weak](const TelemetrySpan& span) {
    if (auto self = weak.lock()) platform::concurrency::spawnOnMain(updateDetail(self, span));
    if (auto self = weak.lock(); self && self->onSelectSpan) self->onSelectSpan(span);
  };
}

ui::View SpanInspectorSplitViewController::view(double height) {
  const double listHeight = std::max(listMinimumThickness, height * listPreferredThicknessFraction);
  return ui::VStack(ui::HAlign::leading, 1,
                    {spanListViewController.view().frame(std::nullopt, listHeight), ui::Divider(),
                     spanDetailViewController.view().frame(ui::FrameBounds{.minHeight = detailMinimumThickness})});
}

}  // namespace skorvel
