/*
 * Shows how well a trace's spans link to their parents and which runtime evidence they carry, as
 * summary cards over two tables. The body picks the active trace, derives a key from what a
 * snapshot depends on, and reuses the snapshot held in the state while that key stays the same. A
 * small trace is built inside the body; a large one is built by the task at the end, which posts
 * to a worker and stores the result only if its key is still wanted. The tables and the export
 * button share that one immutable snapshot through a shared_ptr, so they agree with each other.
 */
#include "Skorvel/Pages/TraceWorkspace/TraceDiagnosticsView.h"

#include <algorithm>

#include "Platform/Concurrency/Task.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Host/Alert.h"
#include "Platform/Host/Panels.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextWidth.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Services/TraceExporter.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"
#include "Skorvel/Models/TraceWorkspace/TraceDiagnosticsChoice.h"

namespace skorvel {


namespace ui = platform::ui;
namespace P = LinearPalette;
namespace T = LinearType;
using ui::VAlign;

namespace {

// The host's save panel and alert behind the exporter.
class HostExportPanel final : public TraceExportSavePanel {
 public:
  // The chosen path comes back through `done`, not as a return value, so the exporter goes on from
  // that callback.
  void chooseSaveLocation(const std::string& name, std::function<void(std::optional<std::filesystem::path>)> done) override {
    platform::host::SaveOptions options{"Export Trace Diagnostics", "Export", name, {"json"}, std::nullopt};
    platform::host::panelPresenter().chooseSaveLocation(options, nullptr, std::move(done));
  }
  // The empty callback drops the alert's answer: a warning leaves the exporter nothing to decide.
  void showWarning(const std::string& message, const std::string& informative) override {
    platform::host::presentAlert({message, informative, platform::host::AlertStyle::warning, {}}, nullptr, [](int) {});
  }
};

ui::View divider(ui::Color c) { return ui::View(LinearDivider{ui::Axis::horizontal, c}); }

constexpr double kCardTextMostWidth = 240;

// The minimum width is the wider of value and detail, each measured on one line in the font it is
// drawn in, and cut at kCardTextMostWidth: widths of 90 and 130 give 130, while 90 and 310 give
// 240. A font changed below must be changed in the measurement too. The title is not measured.
ui::View summaryCard(const std::string& title, const std::string& value, const std::string& detail) {
  return ui::VStack(ui::HAlign::leading, 4,
                    {ui::Text(title).textCase(ui::TextCase::uppercase).font(T::monoMicro).foreground(P::textFaint),
                     ui::Text(value).font(T::mono).foreground(P::text).lineLimit(1),
                     ui::Text(detail).font(T::monoSm).foreground(P::textMuted).lineLimit(1)})
      // The strip's room goes first to the cards whose texts need it (a runtime's reason), up to
      // a wide card's; the rest is shared.
      .frame(ui::FrameBounds{.minWidth = std::min(std::max(ui::oneLineTextWidth(value, T::mono), ui::oneLineTextWidth(detail, T::monoSm)),
                                                  kCardTextMostWidth),
                             .maxWidth = ui::infinity,
                             .alignment = ui::Alignment::leading()})
      .padding(12, 8)
      .background(P::canvasLift)
      .clipShape(ui::RoundedRectangle(10))
      .overlay(ui::RoundedRectangle(10).strokeBorder(P::hairlineMd, 1));
}

// A given width fixes the column; without one the column fills what the others leave. cell() makes
// the same choice for the rows, so a title and its cells need the same width and alignment to line
// up.
ui::View columnTitle(const char* title, std::optional<double> width, ui::Alignment a) {
  ui::View v = ui::Text(title).font(T::monoMicro).tracking(0.9).foreground(P::textFaint).lineLimit(1);
  return width ? v.frame(*width, std::nullopt, a) : v.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = a});
}

ui::View cell(ui::View v, std::optional<double> width, ui::Alignment a) {
  return width ? v.frame(*width, std::nullopt, a) : v.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = a});
}

// A cell's text: one line in `T::monoSm`, which its row sets once for all its cells (a table of
// many rows pays for every modifier of every cell as it scrolls).
ui::View mono(const std::string& text, ui::Color color) { return ui::Text(text).foreground(color); }

// A name over an id; a name longer than its column keeps both ends and reads whole on hover.
ui::View twoLines(const std::string& top, ui::Color topColor, const std::string& bottom) {
  return ui::VStack(ui::HAlign::leading, 2,
                    {mono(top, topColor).truncationMode(ui::TruncationMode::middle).cutsOnPurpose().help(top), mono(bottom, P::textGhost).font(T::monoMicro)});
}

// A section: title and summary over a panel of column titles and rows.
ui::View section(const std::string& title, const std::string& summary, ui::View titles, ui::View rows) {
  // The clip cuts the titles and rows to the same rounded shape that the border is then stroked
  // along, so a row's edge does not show outside the corners.
  return ui::VStack(ui::HAlign::leading, 8,
                    {ui::HStack({ui::Text(title).font(T::title).foreground(P::text), ui::Spacer(),
                                 ui::Text(summary).font(T::monoSm).foreground(P::textFaint).lineLimit(1)}),
                     ui::VStack(0, {titles.padding(8, 4), divider(P::hairlineMd), rows})
                         .background(P::canvasLift)
                         .clipShape(ui::RoundedRectangle(10))
                         .overlay(ui::RoundedRectangle(10).strokeBorder(P::hairlineMd, 1))});
}

// Used both as the row height given to the lazy stacks and as the fixed height of dataRow. The two
// must agree, as the stack is told the height and does not learn it from the row.
constexpr double kRowHeight = 36;

// One data row; every row but the last ends in a hairline.
ui::View dataRow(ui::Views cells, bool isLast) {
  ui::View row = ui::HStack(VAlign::center, 8, std::move(cells))
                     .font(T::monoSm)
                     .lineLimit(1)
                     .padding(8, 4)
                     .frame(ui::FrameBounds{.minHeight = kRowHeight, .maxHeight = kRowHeight});
  // The hairline is an overlay and adds no height, so a row with a line and the last row without
  // one are both kRowHeight tall.
  return isLast ? row : row.overlay(divider(P::hairline), ui::Alignment::bottom());
}

ui::View resolutionText(SpanParentResolution r) {
  const std::string name(rawValue(r));
  // There is no default case, so a compiler that warns about unhandled enumerators points here
  // when a resolution is added. The return after the switch covers a value outside the listed
  // ones.
  switch (r) {
    case SpanParentResolution::root: return mono(name, P::textFaint);
    case SpanParentResolution::inTrace: return mono(name, P::success);
    case SpanParentResolution::inOtherTrace: return mono(name, P::warning);
    case SpanParentResolution::missing: return mono(name, P::danger);
  }
  return mono(name, P::textFaint);
}

ui::View confidenceText(TraceRuntimeDetectionConfidence c) {
  const std::string word = diagnostics::confidenceWord(c);
  // Only the colour is chosen here; the word comes from confidenceWord. A value outside the listed
  // ones is drawn as faintly as `none`.
  switch (c) {
    case TraceRuntimeDetectionConfidence::high: return mono(word, P::success);
    case TraceRuntimeDetectionConfidence::medium: return mono(word, P::info);
    case TraceRuntimeDetectionConfidence::low: return mono(word, P::warning);
    case TraceRuntimeDetectionConfidence::none: return mono(word, P::textGhost);
  }
  return mono(word, P::textGhost);
}

ui::View linkageSection(std::shared_ptr<const TraceDiagnosticsSnapshot> snap) {
  // This reference serves the count and the summary, which are read before the function returns.
  // The row builder captures `snap` instead and goes through it again, because rows are made
  // later, as they scroll into view, and need the records kept alive.
  const auto& l = snap->linkDiagnostics;
  ui::View titles = ui::HStack(VAlign::center, {columnTitle("SPAN", std::nullopt, ui::Alignment::leading()),
                                                columnTitle("PARENT", 140, ui::Alignment::leading()),
                                                columnTitle("RESOLUTION", 120, ui::Alignment::leading()),
                                                columnTitle("DEPTH", 60, ui::Alignment::trailing()),
                                                columnTitle("TREE", 60, ui::Alignment::trailing())});
  const std::size_t n = l.records.size();
  // A row's identity is its index and not its span id, so two records with the same id still make
  // two separate rows.
  ui::View rows = ui::LazyVStack(ui::HAlign::leading, 0, kRowHeight, n, [](std::size_t i) { return std::uint64_t(i); },
                                 [snap, n](std::size_t i) -> ui::View {
                                   const SpanLinkRecord& r = snap->linkDiagnostics.records[i];
                                   // The index has to match as well as the id, so an earlier
                                   // record that repeats the last one's id keeps its hairline.
                                   const bool last = r.id == snap->linkDiagnostics.records.back().id && i + 1 == n;
                                   // The fixed columns take 140 + 120 + 60 + 60 = 380 and the four
                                   // gaps of 8 another 32; the span name gets the rest. A missing
                                   // depth is shown as a dash, so it can't be taken for depth 0.
                                   return dataRow({cell(twoLines(r.spanName, P::text, r.id), std::nullopt, ui::Alignment::leading()),
                                                   cell(mono(r.parentSpanID.value_or("root"), P::textFaint), 140, ui::Alignment::leading()),
                                                   cell(resolutionText(r.parentResolution), 120, ui::Alignment::leading()),
                                                   cell(mono(r.depthEstimate ? std::to_string(*r.depthEstimate) : "\u2014", P::textFaint), 60,
                                                        ui::Alignment::trailing()),
                                                   cell(r.isTreeRenderable ? mono("yes", P::success) : mono("no", P::danger), 60,
                                                        ui::Alignment::trailing())},
                                                  last);
                                 });
  return section("Span Linkage", diagnostics::linkageSummary(l), titles, rows);
}

// Room for a tool span's dotted name ("tool.call.retrieve_context"); the value column gives way.
constexpr double kEvidenceSpanWidth = 240;

ui::View runtimeSection(std::shared_ptr<const TraceDiagnosticsSnapshot> snap) {
  const auto& r = snap->runtimeDiagnostics;
  ui::View titles = ui::HStack(VAlign::center, {columnTitle("SPAN", kEvidenceSpanWidth, ui::Alignment::leading()),
                                                columnTitle("KEY", 170, ui::Alignment::leading()),
                                                columnTitle("VALUE", std::nullopt, ui::Alignment::leading()),
                                                columnTitle("MATCH", 90, ui::Alignment::leading()),
                                                columnTitle("CONF", 60, ui::Alignment::trailing())});
  ui::View rows;
  // Without this branch a trace with no evidence would show column titles over an empty panel,
  // with nothing to say that the search came up empty.
  if (r.evidence.empty()) {
    rows = ui::Text("No runtime evidence attributes found on spans.").font(T::monoSm).foreground(P::textFaint).padding(8)
               .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  } else {
    const std::size_t n = r.evidence.size();
    rows = ui::LazyVStack(ui::HAlign::leading, 0, kRowHeight, n, [](std::size_t i) { return std::uint64_t(i); },
                          [snap, n](std::size_t i) -> ui::View {
                            const RuntimeEvidenceRecord& e = snap->runtimeDiagnostics.evidence[i];
                            const bool last = i + 1 == n;
                            // Evidence can be recorded without pointing to a runtime, so the
                            // optional is tested before it is read and a dash stands in for the
                            // name.
                            ui::View match = e.matchedRuntime
                                                 ? mono(std::string(TraceRuntimeFilters::shortName(*e.matchedRuntime)), P::accentHi)
                                                 : mono("\u2014", P::textGhost);
                            // The value column has no width of its own: the others take 240 + 170
                            // + 90 + 60 = 560, plus 32 for the gaps. It shows the raw value over
                            // the normalized one, so a reader can see what the match was made on.
                            return dataRow({cell(twoLines(e.spanName, P::textMuted, e.spanID), kEvidenceSpanWidth, ui::Alignment::leading()),
                                            cell(mono(e.key, P::textFaint), 170, ui::Alignment::leading()),
                                            cell(twoLines(e.rawValue, P::text, e.normalizedValue), std::nullopt, ui::Alignment::leading()),
                                            cell(match, 90, ui::Alignment::leading()),
                                            cell(confidenceText(e.confidence), 60, ui::Alignment::trailing())},
                                           last);
                          });
  }
  return section("Runtime Evidence", diagnostics::runtimeSummary(r), titles, rows);
}

// Needs a non-null snapshot, as it reads through the pointer at once; the body calls it only after
// testing `snap`. Each section gets its own shared_ptr for its row builder to hold.
ui::View diagnosticsContent(std::shared_ptr<const TraceDiagnosticsSnapshot> snap) {
  const auto& l = snap->linkDiagnostics;
  const auto& r = snap->runtimeDiagnostics;
  ui::View strip = ui::HStack(VAlign::center, 8,
                              {summaryCard("Trace", snap->traceName, std::to_string(snap->spanCount) + " spans"),
                               summaryCard("Tree Renderable", std::to_string(l.treeRenderableCount) + " / " + std::to_string(l.totalSpans),
                                           std::to_string(l.orphanedCount) + " orphaned"),
                               summaryCard("Runtime", std::string(TraceRuntimeFilters::title(r.detectedRuntime)),
                                           diagnostics::confidenceWord(r.confidence) + " \u00B7 " + r.reason),
                               summaryCard("MLX Signal", r.hasMLXSignal ? "Present" : "Missing",
                                           r.hasRuntimeSignal ? "runtime keys found" : "no runtime keys")});
  return ui::VStack(ui::HAlign::leading, 12, {strip, linkageSection(snap), runtimeSection(snap)}).padding(20, 16);
}

// What a snapshot reads: the trace shown and the loaded traces its parents are looked up in.
std::string snapshotKey(const zolva::tracekit::Trace& active, const std::vector<zolva::tracekit::Trace>& traces) {
  // Spans are counted over all loaded traces because a parent may sit in another trace: spans
  // arriving there can change the result even when the active trace stays as it was.
  std::size_t spans = 0;
  for (const auto& t : traces) spans += t.spanCount();
  // An active trace "a1" of 12 spans, among 3 loaded traces holding 40 spans together, gives
  // "a1#12#3#40".
  return active.id() + "#" + std::to_string(active.spanCount()) + "#" + std::to_string(traces.size()) + "#" + std::to_string(spans);
}

ui::View computingLinkage() {
  return ui::HStack(VAlign::center, 8,
                    {ui::ProgressView().scaleEffect(0.6).tint(P::accentHi), ui::Text("Computing span linkage\u2026").font(T::monoSm).foreground(P::textFaint)})
      .padding(20, 16)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()});
}

}  // namespace

ui::View TraceDiagnosticsView::body(State& s, ui::Context& ctx) const {
  // The button, appear and task closures keep this address, so the AppState must outlive them.
  AppState* app = &ctx.environment<AppState>();
  auto st = ctx.state(s);
  const auto& traces = app->traces();
  const auto available = diagnostics::availableTraces(traces);
  const auto& selected = app->selectedTrace();
  // A bare pointer, null when there is no trace to show, and meant for this call only. Closures
  // that run later take the trace's id or a copy of the trace instead.
  const zolva::tracekit::Trace* active = diagnostics::activeTrace(available, s.selectedTraceID, selected);
  // Made once per change of what it reads: a large trace's on a worker, a small one's at once.
  const std::string key = active ? snapshotKey(*active, traces) : std::string();
  // Recorded on every pass, whichever way the snapshot is built, so that a worker's result
  // arriving later can be compared with what is shown by then.
  s.wantedKey = key;
  // The comparison is strict: a trace with exactly snapshotOnWorkerSpanCount spans is still built
  // at once.
  const bool onWorker = active && active->spanCount() > snapshotOnWorkerSpanCount;
  if (active && s.madeKey != key && !onWorker) {
    // Cleared before the build, so a build that returns nothing leaves no snapshot instead of the
    // previous trace's.
    s.made.reset();
    if (auto built = TraceDiagnosticsService::buildSnapshot(active, std::span<const zolva::tracekit::Trace>(traces)))
      s.made = std::make_shared<const TraceDiagnosticsSnapshot>(std::move(*built));
    // Set even when the build returned nothing; otherwise every later pass of the body would try
    // the same build again.
    s.madeKey = key;
  }
  // The stored snapshot counts only under the key it was made for, so another trace's results
  // don't appear under the new one while a worker is busy. It can still be null when the keys
  // match, if the build gave nothing.
  std::shared_ptr<const TraceDiagnosticsSnapshot> snap = active && s.madeKey == key ? s.made : nullptr;
  // Turns false once a result has been stored for this key, even an empty one, so the progress row
  // does not stay up after a build that gave nothing.
  const bool computing = onWorker && s.madeKey != key;

  ui::View header = ui::VStack(ui::HAlign::leading, 2,
                               {ui::Text("Trace Integrity").font(T::titleLg).foreground(P::text),
                                ui::Text("Inspect parent linkage, tree renderability, runtime classification, and MLX evidence.")
                                    .font(T::meta)
                                    .foreground(P::textMuted)})
                        .padding(ui::EdgeInsets{16, 20, 12, 20});

  ui::Views items;
  // Each action captures the trace's id by value, not the loop pointer, because it runs when the
  // item is picked, after `available` has gone.
  for (const auto* t : available)
    items.push_back(ui::Button(diagnostics::pickerLabel(*t), [st, id = t->id()] { st.update([&](State& v) { v.selectedTraceID = id; }); }));
  ui::View pickerLabel = ui::HStack(VAlign::center, 4,
                                    {ui::Text("Select Trace").font(T::meta).foreground(P::textFaint),
                                     ui::Text(active ? diagnostics::pickerLabel(*active) : "None").font(T::monoSm).foreground(P::text).lineLimit(1),
                                     ui::Image("chevron.down").font(T::monoMicro).foreground(P::textFaint)})
                             .padding(8, 4)
                             .background(ui::RoundedRectangle(6).fill(P::canvasLift))
                             .overlay(ui::RoundedRectangle(6).strokeBorder(P::hairlineMd, 1));
  ui::View picker = ui::Menu(pickerLabel, std::move(items))
                        .buttonStyle(ui::PlainButtonStyle{})
                        .disabled(available.empty())
                        .frame(360, std::nullopt, ui::Alignment::leading());
  ui::Views controls{picker,
                     ui::Button(ui::Text("Use Navigator Selection").font(T::metaEm).foreground(P::textMuted),
                                [st, app] {
                                  // Read again at the click, so the button follows the navigator's
                                  // selection of that moment and not the one this body saw. With
                                  // nothing selected the choice is cleared.
                                  const auto& sel = app->selectedTrace();
                                  std::optional<std::string> id = sel ? std::optional(sel->id()) : std::nullopt;
                                  st.update([&](State& v) { v.selectedTraceID = id; });
                                })
                         .buttonStyle(ui::PlainButtonStyle{}),
                     ui::Spacer()};
  // Both buttons need a snapshot, so they are missing while one is computed or when the build gave
  // none.
  if (snap) {
    auto& host = ctx.host;
    controls.push_back(ui::Button(ui::HStack(VAlign::center, 5, {ui::Image("doc.on.doc"), ui::Text("Copy Trace ID")}).font(T::metaEm).foreground(P::textMuted),
                                  [&host, id = snap->traceID] { host.setPasteboard(id); })
                           .buttonStyle(ui::PlainButtonStyle{}));
    // The closure shares ownership of the snapshot, so the export writes the results this button
    // was shown with, even if the state has moved on to another.
    controls.push_back(ui::Button(ui::HStack(VAlign::center, 5, {ui::Image("square.and.arrow.up"), ui::Text("Export JSON")}).font(T::metaEm).foreground(P::accentHi),
                                  [snap] { TraceExporter::exportTraceDiagnostics(*snap, std::make_shared<HostExportPanel>()); })
                           .buttonStyle(ui::PlainButtonStyle{}));
  }
  ui::View controlRow = ui::HStack(VAlign::center, 12, std::move(controls)).padding(ui::EdgeInsets{0, 20, 12, 20});

  // The order decides: the empty state when no traces are loaded, then a ready snapshot, then the
  // progress row. The blank view is left for loaded traces with no active one, or for a build that
  // returned nothing.
  ui::View content = traces.empty()
                         ? ui::View(LinearRouteEmptyState{"waveform.path.ecg", "Trace integrity", "No traces loaded",
                                                          "Start the receiver or load traces to inspect span linkage and runtime evidence.",
                                                          std::nullopt, {}})
                         : (snap ? ui::ScrollView(diagnosticsContent(snap)) : computing ? computingLinkage() : ui::EmptyView());
  // Only the id is watched, so a selected trace that gains spans does not count as a new
  // selection; that change reaches the snapshot through the key.
  const std::optional<std::string> selectedID = selected ? std::optional(selected->id()) : std::nullopt;
  return ui::VStack(ui::HAlign::leading, 0, {header, controlRow, divider(P::hairlineMd), content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()})})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .background(P::canvas)
      .onAppear([st, app] {
        st.update([app](State& v) {
          // The earlier choice is passed in along with the current selection, and the available
          // traces are gathered afresh, since the list captured by the body could be out of date
          // by now.
          v.selectedTraceID = diagnostics::choiceOnAppear(v.selectedTraceID, app->selectedTrace(),
                                                          diagnostics::availableTraces(app->traces()));
          v.appeared = true;
        });
      })
      .task(ui::AnyValue(key),
            [st, app, key, computing, trace = active ? std::optional(*active) : std::nullopt,
             worker = snapshotWorker ? snapshotWorker : &platform::concurrency::WorkerPool::belowFrames()]() -> platform::concurrency::Task<void> {
              // Lets through only a large trace whose snapshot is not yet made. A small one was
              // already built in the body, and with no active trace there is nothing to build.
              if (!computing || !trace) co_return;
              using Made = std::shared_ptr<const TraceDiagnosticsSnapshot>;
              // Takes its own copies of the shown trace and the loaded ones, so the worker does
              // not read the AppState from its thread while the app may be changing it.
              auto start = [worker, shown = *trace, all = app->traces()](platform::concurrency::Resolver<Made> resolve) {
                worker->post([shown, all, resolve]() mutable {
                  auto built = TraceDiagnosticsService::buildSnapshot(&shown, std::span<const zolva::tracekit::Trace>(all));
                  // Resolves with an empty pointer when the build gives nothing. The coroutine
                  // waits for this call, so skipping it on that path would leave the wait
                  // unfinished.
                  resolve(built ? std::make_shared<const TraceDiagnosticsSnapshot>(std::move(*built)) : Made());
                });
              };
              Made made = co_await platform::concurrency::awaitCompletion<Made>(std::move(start));
              // The check and both assignments sit in one update. If trace B was chosen while A
              // was being built, wantedKey is B's key and A's result is dropped, leaving `made`
              // and `madeKey` a matching pair, which the body relies on.
              st.update([&](State& v) {
                if (v.wantedKey != key) return;  // made for a trace no longer shown
                v.made = std::move(made);
                v.madeKey = key;
              });
            })
      .onChange<std::optional<std::string>>(selectedID, [st](const std::optional<std::string>&, const std::optional<std::string>& now) {
        // Works from the choice held in the state when the change arrives, together with the new
        // selection's id; the previous id is not used.
        st.update([&](State& v) { v.selectedTraceID = diagnostics::choiceOnSelectionChange(v.selectedTraceID, now); });
      });
}

}  // namespace skorvel
