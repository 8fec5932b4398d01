#pragma once

// A stand-alone span inspector: the spans of a trace indented by depth above the selected span's
// detail (attributes, events by category and links in eight tabbed tables). The controllers keep
// all logic (rows, selection, subtitles, row limits, cell texts) in plain members and build their
// views on the UI toolkit from it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/View.h"
#include "Skorvel/Services/TraceSpanDetailViewModel.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

/// Reads the integer setting "skorvel.spanEventsRowLimit": the stored number, the registered 1000
/// when never set, 0 for a stored value that is not a number.
using SpanEventsRowLimitSetting = std::function<std::int64_t()>;

class SpanListViewController {
public:
  struct SpanRow {
    zolva::tracekit::TelemetrySpan span;
    std::int64_t depth = 0;
  };

  std::function<void(const zolva::tracekit::TelemetrySpan&)> onSelectSpan;
  std::vector<SpanRow> rows;
  bool isProgrammaticSelection = false;
  std::optional<std::size_t> selectedRow;

  static constexpr std::string_view headerTitle = "Spans";
  static constexpr std::string_view columnIdentifier = "SpanColumn";
  static constexpr std::string_view cellIdentifier = "SpanCell";
  static constexpr double rowHeight = 34;

  /// Fills `rows` from a trace: depth-first from each root in start order, children in start
  /// order; spans whose parent is not in the trace start a tree of their own.
  void setRows(const zolva::tracekit::Trace& trace);
  /// Selects a row without reporting it.
  void selectRowProgrammatically(std::optional<std::size_t> row);

  std::size_t numberOfRows() const { return rows.size(); }
  /// The row's text: the indented span name (red when failed), then two blanks and the duration.
  std::vector<platform::ui::TextRun> rowText(std::size_t row) const;
  /// The table's selection moved to `row` (none: nothing selected).
  void tableViewSelectionDidChange(std::optional<std::size_t> row);

  platform::ui::View view();
};

class SpanDetailViewController {
public:
  enum class Table { attributes, events, lifecycle, policy, recommendations, anomalies, hardware, links };
  struct Column {
    std::string title;
    double width;
  };
  struct TabItem {
    std::string identifier;
    std::string label;
    Table table;
  };

  explicit SpanDetailViewController(SpanEventsRowLimitSetting rowLimitSetting = {});

  static constexpr std::string_view headerTitle = "Details";
  static constexpr double rowHeight = 26;
  static const std::vector<TabItem>& tabItems();
  static const std::vector<Column>& columns(Table table);

  /// Awaits the model's selection, then sets the subtitle; the tables read the new lists after.
  platform::concurrency::Task<void> updateSpan(zolva::tracekit::TelemetrySpan span);

  const std::string& subtitle() const { return subtitle_; }
  std::size_t numberOfRows(Table table) const;
  /// The text of one cell; an unknown column gives an empty text ("Key"/"Trace ID" pick the first
  /// field of attributes and links, any other column the second).
  std::string cellValue(Table table, std::size_t row, std::optional<std::string_view> column) const;
  /// The event list cut to the row limit (below 1: 1000; else clamped to 25...10,000).
  std::vector<TraceEventItem> limitedEventItems(const std::vector<TraceEventItem>& items) const;
  std::int64_t eventsRowLimit() const;

  const TraceSpanDetailViewModel& viewModel() const { return viewModel_; }
  Table selectedTab = Table::attributes;
  /// The IANA zone event times are shown in.
  std::string timeZone = "UTC";

  platform::ui::View view();

private:
  const std::vector<TraceEventItem>* eventList(Table table) const;

  SpanEventsRowLimitSetting rowLimitSetting_;
  TraceSpanDetailViewModel viewModel_;
  std::string subtitle_;
};

class SpanInspectorSplitViewController : public std::enable_shared_from_this<SpanInspectorSplitViewController> {
public:
  static std::shared_ptr<SpanInspectorSplitViewController> make(SpanEventsRowLimitSetting rowLimitSetting = {});

  std::function<void(const zolva::tracekit::TelemetrySpan&)> onSelectSpan;
  SpanListViewController spanListViewController;
  SpanDetailViewController spanDetailViewController;

  // Panes one above the other; the list on top.
  static constexpr bool isVertical = false;
  static constexpr double listMinimumThickness = 180;
  static constexpr double listPreferredThicknessFraction = 0.42;
  static constexpr double detailMinimumThickness = 180;

  /// Connects the list to the detail and the host: the host hears of a selection first, the
  /// detail update runs as a task on the main executor right after.
  void viewDidLoad();

  platform::ui::View view(double height);

private:
  explicit SpanInspectorSplitViewController(SpanEventsRowLimitSetting rowLimitSetting);
};

}  // namespace skorvel
