#include "Skorvel/Pages/TraceViewer/TraceViewerTreePanel.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/ListKeys.h"
#include "Platform/UI/KeptPlacement.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/ScrollReveal.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerSpanRow.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerRunning.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
using ui::FontWeight;
using ui::VAlign;
using TraceViewerSample::SpanStatus;

namespace {

ui::View tile(ui::View content) {
  return content.background(ui::RoundedRectangle(7).fill(C::surfaceRaised)).overlay(ui::RoundedRectangle(7).strokeBorder(C::border, 0.5));
}

ui::View spanSearch(TraceViewerPlaygroundState* state, double width) {
  ui::Binding<std::string> text{[state] { return state->spanSearchText.get(); },
                                [state](std::string v) { state->spanSearchText = std::move(v); }};
  ui::Binding<bool> focused{[state] { return state->spanSearchFocused.peek(); }, [state](bool v) { state->spanSearchFocused = v; }};
  return tile(ui::HStack(VAlign::center, 7,
                         {ui::Image("magnifyingglass").font(ui::Font::system(11.5, FontWeight::medium)).foreground(C::textSecondary),
                          ui::TextField("Search spans\u2026", text, {.bordered = false})
                              .font(ui::Font::system(12))
                              .foreground(C::textPrimary)
                              .focused(focused)
                              .accessibilityLabel("Search spans")})
                  .padding(ui::EdgeInsets{6, 10, 6, 10})
                  .frame(width, std::nullopt, ui::Alignment::leading()));
}

ui::View header(TraceViewerPlaygroundState* state) {
  ui::View runtime = tile(ui::HStack(VAlign::center, 8,
                                     {ui::Text("Runtime").font(ui::Font::system(12)).foreground(C::textTertiary),
                                      ui::Text("All").font(ui::Font::system(12, FontWeight::medium)).foreground(C::textPrimary),
                                      ui::Image("chevron.down").font(ui::Font::system(9, FontWeight::semibold)).foreground(C::textSecondary)})
                              .fixedSize()
                              .padding(ui::EdgeInsets{6, 12, 6, 12}));
  ui::View waterfall = tile(ui::HStack(VAlign::center, 6,
                                       {ui::Image("chart.bar.fill").font(ui::Font::system(11, FontWeight::medium)).foreground(C::textSecondary),
                                        ui::Text("Waterfall").font(ui::Font::system(12, FontWeight::medium)).foreground(C::textPrimary)})
                                .fixedSize()
                                .padding(ui::EdgeInsets{6, 12, 6, 12}));
  ui::View expand = tile(ui::Image("arrow.down.right.and.arrow.up.left")
                             .font(ui::Font::system(11.5, FontWeight::medium))
                             .foreground(C::textSecondary)
                             .rotationEffect(90)
                             .frame(30, 28));
  // A narrow panel narrows the search field (230 down to 140) before it drops the other controls,
  // and at the narrowest the search goes under the title.
  auto title = [] { return ui::Text("Trace Tree").font(ui::Font::system(17, FontWeight::semibold)).foreground(C::textPrimary).lineLimit(1).fixedSize(); };
  auto row = [&title](ui::View controls) { return ui::HStack(VAlign::center, {title(), ui::Spacer(), std::move(controls)}); };
  ui::Views choices;
  for (double width : {230.0, 190.0, 140.0}) choices.push_back(row(ui::HStack(VAlign::center, 8, {spanSearch(state, width), runtime, waterfall, expand})));
  choices.push_back(row(ui::HStack(VAlign::center, 8, {spanSearch(state, 140), expand})));
  choices.push_back(row(spanSearch(state, 140)));
  choices.push_back(ui::VStack(ui::HAlign::leading, 10, {title(), ui::HStack(VAlign::center, 8, {spanSearch(state, 140), expand})}));
  return ui::ViewThatFits(std::move(choices), ui::ScrollAxes::horizontal)
      .padding(ui::EdgeInsets{14, 24, 14, 24});
}

ui::View metaChunk(const std::string& value) {
  return ui::Text(value).font(ui::Font::system(12.5)).foreground(C::textSecondary).lineLimit(1).fixedSize();
}

ui::View agentBlock(const std::string& title, const TraceViewerPlaygroundState::AgentSubtitle& sub,
                    std::optional<SpanStatus> status, const std::optional<SpanRun>& run) {
  // No trace, no status: the title says nothing is selected and stands alone.
  ui::View pill = status ? statusPill(*status, run) : ui::EmptyView();
  auto duration = [&sub, &run] { return run ? runningDuration(*run, ui::Font::system(12.5), C::textSecondary).fixedSize() : metaChunk(sub.duration); };
  auto bullet = [] { return ui::Text("\u2022").font(ui::Font::system(12.5)).foreground(C::textMuted); };
  return ui::HStack(
      VAlign::center, 16,
      {ui::Image("bird.fill")
           .font(ui::Font::system(22))
           .foreground(C::textPrimary)
           .frame(48, 48)
           .background(ui::RoundedRectangle(10).fill(C::surfaceSelected))
           .overlay(ui::RoundedRectangle(10).strokeBorder(C::border, 0.5)),
       ui::VStack(ui::HAlign::leading, 6,
                  {ui::HStack(VAlign::center, 10,
                              {ui::Text(title)
                                   .font(ui::Font::system(22, FontWeight::semibold))
                                   .foreground(C::textPrimary)
                                   .lineLimit(1)
                                   .truncationMode(ui::TruncationMode::tail).cutsOnPurpose()
                                   .layoutPriority(1),
                               // The title gives way: the status keeps its width.
                               pill.fixedSize()}),
                   // A narrow panel puts the figures on lines of their own rather than cutting them.
                   ui::ViewThatFits({ui::HStack(VAlign::center, 10, {duration(), bullet(), metaChunk(sub.tokens), bullet(), metaChunk(sub.spans)}),
                                     ui::VStack(ui::HAlign::leading, 4,
                                                {ui::HStack(VAlign::center, 10, {duration(), bullet(), metaChunk(sub.tokens)}), metaChunk(sub.spans)}),
                                     ui::VStack(ui::HAlign::leading, 4, {duration(), metaChunk(sub.tokens), metaChunk(sub.spans)})},
                                    ui::ScrollAxes::horizontal)
                       .font(ui::Font::system(12.5))
                       .foreground(C::textSecondary)}),
       ui::Spacer()})
      .padding(ui::EdgeInsets{22, 24, 18, 24});
}

ui::View columnHeader(const char* text, double width, ui::Alignment a = ui::Alignment::leading()) {
  return ui::Text(text).frame(width, std::nullopt, a);
}

// The waterfall scale names the length of the trace's axis: its half and its whole.
std::pair<std::string, std::string> waterfallScale(double length) {
  return {TraceFormatter::duration(length / 2), TraceFormatter::duration(length)};
}

std::pair<std::string, std::string> waterfallScale(TraceViewerPlaygroundState* state) {
  if (const auto& axis = state->waterfallAxis()) return waterfallScale(axis->lengthAt(SpanRunClock::now()));
  if (!state->backing().isLive()) return {"8s", "16s"};
  return {"\u2014", "\u2014"};
}

// A narrow waterfall keeps the scale's ends.
ui::View waterfallScaleTexts(const std::string& half, const std::string& whole) {
  return ui::ViewThatFits({ui::HStack(VAlign::center, 0, {ui::Text("0s"), ui::Spacer(4), ui::Text(half), ui::Spacer(4), ui::Text(whole)}),
                           ui::HStack(VAlign::center, 0, {ui::Text("0s"), ui::Spacer(4), ui::Text(whole)}), ui::Text(whole)},
                          ui::ScrollAxes::horizontal);
}

// While a span of the trace runs, the scale reaches as far as it does, read against the clock.
ui::View waterfallScaleView(const std::optional<TraceAxis>& axis, const std::string& half, const std::string& whole) {
  if (!axis || !axis->run) return waterfallScaleTexts(half, whole);
  return readingRunEvery(*axis->run, axis->readingInterval(SpanRunClock::now()), [live = *axis](platform::foundation::Date now) {
    auto [h, w] = waterfallScale(live.lengthAt(now));
    return waterfallScaleTexts(h, w);
  });
}

ui::View spanTableHeader(const SpanColumns& columns, const std::string& half, const std::string& whole,
                         const std::optional<TraceAxis>& axis) {
  return ui::HStack(VAlign::center, 0,
                    {columns.compact ? ui::EmptyView() : columnHeader("", SpanColumns::index, ui::Alignment::center()), columnHeader("SPAN", columns.nameWidth),
                     columns.showsType ? columnHeader("TYPE", SpanColumns::type) : ui::EmptyView(),
                     columnHeader("DURATION", columns.durationWidth),
                     columns.showsTokens ? columnHeader("TOKENS", SpanColumns::tokens) : ui::EmptyView(),
                     columnHeader("STATUS", columns.statusWidth),
                     !columns.showsWaterfall() ? ui::EmptyView() : waterfallScaleView(axis, half, whole)
                         .padding(ui::EdgeInsets{0, 4, 0, 4})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})})
      .font(ui::Font::system(10.5, FontWeight::semibold))
      .tracking(0.6)
      .foreground(C::textTertiary)
      .lineLimit(1)
      .padding(ui::EdgeInsets{10, columns.sidePadding(), 10, columns.sidePadding()})
      .overlay(TraceViewerHDivider(), ui::Alignment::bottom());
}

ui::View emptySpanState() {
  return ui::VStack(ui::HAlign::leading, 6,
                    {ui::Text("No spans").font(ui::Font::system(13, FontWeight::semibold)).foreground(C::textSecondary),
                     ui::Text("Select a trace or clear the span search.").font(ui::Font::system(12)).foreground(C::textTertiary)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(ui::EdgeInsets{20, 24, 20, 24});
}

// The parts of the panel above the rows change with the trace or the span search, never with
// the selected span: they build their bodies only when what they show changes, and keep their
// placement and pixels while rows are selected or scrolled below them.
ui::View kept(ui::View part) { return ui::keptPicture(ui::keptPlacement(std::move(part)), 0, C::panelBackground); }

struct TreeTop {
  TraceViewerPlaygroundState* state = nullptr;
  std::string search;  // the field's text, so the field shows a change made elsewhere
  std::string title;
  TraceViewerPlaygroundState::AgentSubtitle subtitle;
  std::optional<SpanStatus> status;
  std::optional<SpanRun> run;
  ui::View body(ui::Context&) const {
    // Read here, so that Ctrl+F setting it renders the header again and the field takes focus.
    (void)state->spanSearchFocused.get();
    return kept(ui::VStack(0, {header(state), TraceViewerHDivider(), agentBlock(title, subtitle, status, run)}));
  }
  bool operator==(const TreeTop&) const = default;
};

struct SpanTableHeader {
  SpanColumns columns;
  std::string half, whole;
  std::optional<TraceAxis> axis;
  ui::View body(ui::Context&) const { return kept(spanTableHeader(columns, half, whole, axis)); }
  bool operator==(const SpanTableHeader&) const = default;
};

// A row of the list: a selection change builds, lays out and paints only the rows it changes;
// the others keep their elements, placement and pixels.
struct ListedSpanRow {
  SpanRow row;
  ui::View body(ui::Context&) const { return kept(ui::View(row)); }
  bool operator==(const ListedSpanRow&) const = default;
};

// The span list: rows are built only while they show, from the snapshot's shared rows.
struct SpanRows {
  static constexpr double spacing = 4, padding = 4;
  TraceViewerPlaygroundState* state = nullptr;
  SpanColumns columns;
  ui::View body(ui::Context&) const {
    TraceViewerPlaygroundState* st = state;
    auto rows = st->sharedVisibleSpans();
    auto table = st->sharedSpanGuides();
    const std::string selected = st->selectedSpanId.get();
    // Only a live run's bars are read against the clock; an ended trace's stand as made.
    std::optional<TraceAxis> axis = st->waterfallAxis();
    if (axis && !axis->run) axis.reset();
    return ui::LazyVStack(ui::HAlign::center, spacing, SpanRow::height, rows->size(),
                          [rows](size_t i) -> uint64_t { return std::hash<std::string_view>()((*rows)[i].id.view()); },
                          [st, rows, table, selected, columns = columns, axis](size_t i) {
                            const auto& span = (*rows)[i];
                            auto g = table->guides(i);
                            const std::string id = span.id.str();
                            return ui::View(ListedSpanRow{SpanRow{span, {g.begin(), g.end()}, selected == span.id,
                                                                  [st, id] { st->openSpan(id); }, columns,
                                                                  [st, id] { st->openSpan(id); }, axis}});
                          })
        .accessibilityIdentifier("spanTreeRows")
        .padding(ui::EdgeInsets{padding, 0, padding, 0});
  }
  bool operator==(const SpanRows&) const = default;
};

}  // namespace

ui::View TraceViewerTreePanel::body(ui::Context&) const {
  TraceViewerPlaygroundState* st = state;
  const bool empty = st->visibleSpans().empty();
  ui::View top(TreeTop{st, st->spanSearchText.get(), st->agentTitle(), st->agentSubtitle(), st->agentStatus(), st->agentRun()});
  auto [half, whole] = waterfallScale(st);
  const std::optional<TraceAxis> axis = st->waterfallAxis();
  const double wanted = wantedSpanNameWidth(st->sharedVisibleSpans());
  ui::Binding<bool> focused{[st] { return st->spanTreeFocused.get(); }, [st](bool v) { st->spanTreeFocused = v; }};
  const auto reveal = st->spanRowReveal.get();
  // The row with the list's padding around it, so Home shows the top of the list.
  const ui::Rect revealed(0, double(reveal.row) * (SpanRow::height + SpanRows::spacing), 1, SpanRow::height + 2 * SpanRows::padding);
  // The panel takes exactly the width it is offered, and its table shows the columns that fit
  // there, instead of pushing the neighbouring panels aside.
  return ui::GeometryReader([st, empty, top, half, whole, axis, wanted, revealed, request = reveal.request](ui::Size size) {
           const SpanColumns columns = SpanColumns::fitting(size.width, wanted);
           ui::View table = ui::VStack(0, {ui::View(SpanTableHeader{columns, half, whole, axis}),
                                           empty ? ui::VStack(0, {emptySpanState(), ui::Spacer()})
                                                 : ui::ScrollView(ui::scrollRevealing(ui::View(SpanRows{st, columns}), st->spanListScroll, revealed, request),
                                                                  ui::ScrollAxes::vertical, true, st->spanListScroll)
                                                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})})
                                .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()});
           // One panel background behind header and table: the table lies on the same opaque
           // colour, and a second full fill of it would only cost paint time.
           return ui::VStack(0, {top, table})
               .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
               .background(C::panelBackground)
               .frame(size.width, size.height, ui::Alignment::topLeading());
         })
      .clipped()
      .focusable()
      .focused(focused)
      // Return opens the selected span's detail, also after its close button; the arrows, Home and
      // End move the selection through the rows.
      .onKeyPress([st](const ui::KeyPress& k) {
        if (k.phase == ui::KeyPhase::up || k.modifiers != ui::EventModifiers::none) return ui::KeyResult::ignored;
        if (k.key.code == ui::KeyEquivalent::returnKey) {
          st->openSpan({});
          return ui::KeyResult::handled;
        }
        const auto row = ui::listRowForKey(k, st->selectedSpanRow(), st->visibleSpans().size());
        if (!row) return ui::KeyResult::ignored;
        st->selectSpanRow(*row);
        return ui::KeyResult::handled;
      });
}

}  // namespace skorvel
