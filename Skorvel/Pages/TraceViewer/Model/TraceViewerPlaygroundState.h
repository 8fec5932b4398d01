#pragma once
// The one observable state behind the trace viewer's panels: selection, status chip, span search
// and detail tab, and the trace rows, span rows with their guides and the selected span's detail,
// each cached under a signature of exactly its inputs. With the live backing it works over the
// application state and mirrors every selection into it; with the sample backing it shows the
// built-in sample and touches nothing else.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Observable.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPayload.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSample.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanDetail.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

class AppState;

// What the detail panel draws of a detail, worked out once per detail.
struct TraceViewerDetailPresentation {
  traceviewer::PayloadPresentation primary;  // json syntax
  traceviewer::PayloadPresentation output;   // plain for a failed span
  std::optional<std::string> promptFailure, responseFailure;
  std::string promptFallback, responseFallback;
  // Highlighted runs per line of the raw JSON, the primary and the output code.
  std::vector<std::vector<traceviewer::JsonRun>> rawJSONRuns, primaryRuns, outputRuns;
};

class TraceViewerPlaygroundState final : public platform::ui::Observable {
 public:
  struct Backing {
    AppState* app = nullptr;  // live when set; the application state outlives every window
    static Backing live(AppState& app) { return {&app}; }
    static Backing sample() { return {}; }
    bool isLive() const { return app != nullptr; }
  };
  enum class Filter { all, ok, warn, error };
  enum class DetailTab { input, output, metadata, events, rawJSON };
  // Whether the span detail shows: `automatic` until the user opens a span or closes the panel
  // (beside the tree it shows, over the tree it waits for a click); `closed` after its close
  // button, until a span is opened again; `open` after a span was opened.
  enum class DetailVisibility { automatic, open, closed };
  // Whether the trace list shows whole or as its rail: as the width allows (`automatic`) until the
  // user collapses it or shows it again; then the user's choice, remembered across launches.
  enum class TraceListChoice { automatic, collapsed, shown };
  struct StatusCounts {
    std::int64_t total = 0, ok = 0, warn = 0, error = 0;
    friend bool operator==(const StatusCounts&, const StatusCounts&) = default;
  };
  struct AgentSubtitle {
    std::string duration, tokens, spans;
    friend bool operator==(const AgentSubtitle&, const AgentSubtitle&) = default;
  };
  // A row of a list to bring into view, asked for once per request.
  struct RowReveal {
    std::uint64_t request = 0;
    std::size_t row = 0;
    friend bool operator==(const RowReveal&, const RowReveal&) = default;
  };
  struct LiveCacheBuildCounts {
    std::int64_t traceList = 0, spanTree = 0, detail = 0;
    friend bool operator==(const LiveCacheBuildCounts&, const LiveCacheBuildCounts&) = default;
  };
  // Clock (seconds since 2001) and time zone; the system's when unset (tests pin both).
  struct Environment {
    std::function<double()> now;
    std::string timeZone;
  };

  explicit TraceViewerPlaygroundState(Backing backing, Environment environment = {});
  ~TraceViewerPlaygroundState() override;
  TraceViewerPlaygroundState(const TraceViewerPlaygroundState&) = delete;
  TraceViewerPlaygroundState& operator=(const TraceViewerPlaygroundState&) = delete;

  const Backing& backing() const { return backing_; }

  platform::ui::Tracked<std::string> selectedSpanId;
  platform::ui::Tracked<std::string> selectedTraceId;
  platform::ui::Tracked<std::string> selectedTraceTitle;
  platform::ui::Tracked<Filter> selectedFilter{Filter::all};
  platform::ui::Tracked<DetailTab> selectedTab{DetailTab::input};
  platform::ui::Tracked<std::string> sampleTraceSearchText;
  platform::ui::Tracked<std::string> spanSearchText;
  // "Reveal values" of the detail header; back to masked whenever another span is selected.
  platform::ui::Tracked<bool> revealsCredentialValues{false};
  platform::ui::Tracked<DetailVisibility> detailVisibility{DetailVisibility::automatic};
  platform::ui::Tracked<TraceListChoice> traceListChoice{TraceListChoice::automatic};
  // Keyboard focus of the two search fields (Ctrl+F), and whether the span tree holds focus.
  platform::ui::Tracked<bool> traceSearchFocused{false};
  platform::ui::Tracked<bool> spanSearchFocused{false};
  platform::ui::Tracked<bool> spanTreeFocused{false};
  // The scroll of the span list and of the trace list, and the row the keys moved each one's
  // selection to.
  platform::ui::ScrollProxy spanListScroll, traceListScroll;
  platform::ui::Tracked<RowReveal> spanRowReveal, traceRowReveal;

  // Selection: by Trace.id or 32-digit trace id; by 16-digit span id; the status chip (the error
  // chip is the application's error-only filter).
  void selectTrace(std::string_view id);
  void selectSpan(std::string_view id);
  // Selects the span and shows its detail (a click, Return or a double click); empty: the
  // selected span.
  void openSpan(std::string_view id);
  // The position of the selected span among the visible rows, if it is one of them.
  std::optional<std::size_t> selectedSpanRow();
  // The keys' selection: the visible row at `row` (nothing past the last), selected and brought
  // into view; the detail shows unless the user closed it.
  void selectSpanRow(std::size_t row);
  // The same for the rows of the trace list.
  std::optional<std::size_t> selectedTraceRow();
  void selectTraceRow(std::size_t row);
  void closeDetail();
  // Whether the detail shows, beside the tree or over it.
  bool showsDetail(bool overTree) const;
  void setTraceListChoice(TraceListChoice choice);
  // Ctrl+F: the span search while the tree has focus, else the trace search.
  void focusSearch();
  void selectFilter(Filter filter);
  void setRevealsCredentialValues(bool reveal);

  const std::vector<TraceViewerSample::TraceItem>& traceItems();
  StatusCounts traceStatusCounts();
  bool isTraceSelected(const TraceViewerSample::TraceItem& item) const;
  std::string connectionStatusText() const;
  // The footer dot: sample data, a live receiver or a watched folder.
  bool isConnectionActive() const;
  // When the receiver's "live" text turns into "listening": the last arrival plus the window.
  std::optional<double> liveTextExpiry() const;

  const SpanDetail& selectedDetail();
  const TraceViewerDetailPresentation& selectedDetailPresentation();
  std::optional<zolva::tracekit::Trace> activeLiveTrace();
  const std::vector<TraceViewerSample::Span>& visibleSpans();
  const TraceViewerGuideTable& spanGuides();
  // The same rows and guides, kept alive for lazy lists that outlive a rebuild.
  std::shared_ptr<const std::vector<TraceViewerSample::Span>> sharedVisibleSpans();
  std::shared_ptr<const TraceViewerGuideTable> sharedSpanGuides();
  const std::string& agentTitle();
  const AgentSubtitle& agentSubtitle();
  // The active trace's status; absent while no trace is active.
  std::optional<TraceViewerSample::SpanStatus> agentStatus();
  // While the active trace's root runs: since when (its subtitle's duration is then empty).
  const std::optional<SpanRun>& agentRun();
  // The live trace's waterfall axis, made with its rows; absent without one (the sample's rows
  // keep their own fractions).
  const std::optional<TraceAxis>& waterfallAxis();

  const LiveCacheBuildCounts& liveCacheBuildCounts() const { return buildCounts_; }
  // Seconds since 2001 by the state's clock.
  double now() const;

  static constexpr double liveStalenessInterval = 5;

  // The cached snapshots; defined where the state is built.
  struct Caches;
  struct SpanTreeSnapshot;
  struct DetailSnapshot;

 private:
  const SpanTreeSnapshot& spanTree();
  const DetailSnapshot& detailSnapshot();

  Backing backing_;
  Environment environment_;
  LiveCacheBuildCounts buildCounts_;
  std::unique_ptr<Caches> caches_;
};

}  // namespace skorvel
