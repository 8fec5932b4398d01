// The inspector's outline and chronology panes and its footer strip.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/SessionDetail/InspectorParts.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignChrome.h"

namespace skorvel::inspector {

namespace C = designchrome;
using View_ = InspectorSessionDetailView;
using State = InspectorSessionDetailView::State;

void selectSpan(ui::StateHandle<State> st, const std::string& id) {
  st.update([&](State& v) {
    v.selectedSpanID = id;
    v.focused = true;
  });
}

ui::View paneHeader(const std::string& title, const std::string& trailing) {
  return ui::HStack(ui::VAlign::firstTextBaseline, {
                        ui::Text(title).font(C::labelFont()).tracking(1.6).foreground(C::textMuted),
                        ui::Spacer(),
                        ui::Text(trailing).font(C::microFont()).tracking(0.8).foreground(C::textGhost),
                    })
      .padding(ui::EdgeInsets{12, 18, 10, 18});
}

namespace {

ui::View paneRule() { return ui::Fill(C::ruleFaint).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}); }

// What the lazily made rows read, copied: they are made after the body returns.
struct RowContext {
  std::optional<std::string> selectedSpanID;
  std::optional<std::int64_t> hoveredEventIdx;
  ui::StateHandle<State> st;
  zolva::tracekit::TelemetryDate traceStart = 0;
};

RowContext rowContext(const Frame& f) {
  return {f.s.selectedSpanID, f.s.hoveredEventIdx, f.st, f.view.session.trace.startTime()};
}

// Outline rows are as high as their 22 pt bars and 5 pt insets; chronology rows hold one 13 pt
// line and 4 pt insets. Fixed heights let the lists make only the rows on show.
constexpr double kOutlineRowHeight = 32;
constexpr double kEventLineHeight = 13;
constexpr double kEventRowHeight = kEventLineHeight + 8;

ui::View outlineRow(const RowContext& f, const InspectorRow& row) {
  const bool selected = f.selectedSpanID == row.id;
  const bool failed = row.span.status.isError();
  ui::Views items;
  for (std::int64_t level = 0; level < row.depth; ++level)
    items.push_back(ui::Fill(C::ruleFaint).frame(1, 22).padding(4, 0));
  items.push_back(ui::Fill(selected ? C::cyan : ui::Color::clear()).frame(2, 22));
  items.push_back(ui::Circle().fill(failed ? C::critical : C::cyan).frame(5, 5));
  items.push_back(ui::Text(row.span.name)
                      .font(C::mono(11, row.depth == 0 ? ui::FontWeight::semibold : ui::FontWeight::regular))
                      .foreground(failed ? C::critical.opacity(0.95) : (selected ? C::text : C::textPrimary))
                      .lineLimit(1)
                      .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));
  items.push_back(ui::Text(View_::wholeMs(row.span.endTime - row.span.startTime))
                      .font(C::mono(9))
                      .monospacedDigit()
                      .foreground(failed ? C::critical : C::textMuted));
  return ui::HStack(ui::VAlign::center, 6, std::move(items))
      .padding(12, 5)
      .background(selected ? C::cyan.opacity(0.06) : ui::Color::clear())
      .contentShape(ui::Rectangle())
      .onTapGesture([st = f.st, id = row.id] { selectSpan(st, id); });
}

const char* mark(InspectorEvent::Kind kind) {
  switch (kind) {
    case InspectorEvent::Kind::start: return "\u25B6";
    case InspectorEvent::Kind::end: return "\u25A0";
    case InspectorEvent::Kind::error: return "\u2717";
  }
  return "";
}

ui::View eventRow(const RowContext& f, const InspectorEvent& event, std::int64_t idx) {
  const bool selected = f.selectedSpanID == event.spanID;
  ui::Color markColor = C::critical;
  if (event.kind == InspectorEvent::Kind::start) markColor = selected ? C::cyan : C::textMuted;
  if (event.kind == InspectorEvent::Kind::end) markColor = selected ? C::cyan : C::textFaint;
  const ui::Color fill = selected ? C::cyan.opacity(0.06)
                         : f.hoveredEventIdx == idx ? ui::Color::white().opacity(0.025)
                                                      : ui::Color::clear();
  auto st = f.st;
  return ui::HStack(ui::VAlign::center, 8, {
             ui::Text(View_::signedWholeMs(event.time - f.traceStart) + "ms")
                 .font(C::mono(9))
                 .foreground(C::textGhost)
                 .frame(60, std::nullopt, ui::Alignment::leading()),
             ui::Text(mark(event.kind)).font(C::mono(10, ui::FontWeight::semibold)).foreground(markColor),
             ui::Text(event.span.name)
                 .font(C::mono(10))
                 .foreground(selected ? C::text : C::textPrimary)
                 .lineLimit(1)
                 .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                 .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = kEventLineHeight, .maxHeight = kEventLineHeight})
      .padding(12, 4)
      .background(fill)
      .contentShape(ui::Rectangle())
      .onHover([st, idx](bool inside) {
        st.update([&](State& v) {
          if (inside) v.hoveredEventIdx = idx;
          else v.hoveredEventIdx.reset();
        });
      })
      .onTapGesture([st, id = event.spanID] { selectSpan(st, id); });
}

}  // namespace

ui::View outlinePane(const Frame& f) {
  auto rows = std::make_shared<const std::vector<InspectorRow>>(InspectorRow::build(f.view.session.trace));
  const RowContext context = rowContext(f);
  auto list = ui::LazyVStack(
      ui::HAlign::leading, 0, kOutlineRowHeight, rows->size(),
      [rows](std::size_t i) { return (*rows)[i].span.spanId.id; },
      [rows, context](std::size_t i) { return outlineRow(context, (*rows)[i]); });
  return ui::VStack(ui::HAlign::leading, 0, {
      paneHeader("OUTLINE", std::to_string(f.view.session.trace.orderedSpans().size()) + " spans"),
      paneRule(),
      ui::ScrollView(list.padding(ui::EdgeInsets{4, 0, 4, 0}), ui::ScrollAxes::vertical, false),
  });
}

ui::View chronologyPane(const Frame& f) {
  auto events = std::make_shared<const std::vector<InspectorEvent>>(InspectorEvent::build(f.view.session.trace));
  const RowContext context = rowContext(f);
  auto list = ui::LazyVStack(
      ui::HAlign::leading, 0, kEventRowHeight, events->size(), [](std::size_t i) { return std::uint64_t(i); },
      [events, context](std::size_t i) { return eventRow(context, (*events)[i], std::int64_t(i)); });
  return ui::VStack(ui::HAlign::leading, 0, {
      paneHeader("CHRONOLOGY", std::to_string(events->size()) + " events"),
      paneRule(),
      ui::ScrollView(list.padding(ui::EdgeInsets{4, 0, 4, 0}), ui::ScrollAxes::vertical, false),
  });
}

ui::View footerStrip(const Frame& f) {
  ui::Views items{
      ui::Text("trace 0x" + C::shortTraceID(f.view.session)).font(C::microFont()).tracking(0.8).foreground(C::textGhost),
      C::divider1pt(),
  };
  if (f.selected)
    items.push_back(ui::Text("selected \u00B7 " + f.selected->name)
                        .font(C::microFont())
                        .tracking(0.8)
                        .foreground(C::textMuted)
                        .lineLimit(1)
                        .truncationMode(ui::TruncationMode::middle).cutsOnPurpose());
  items.push_back(ui::Spacer());
  items.push_back(ui::Text(SessionDetailFormat::relative(f.view.session.timestamp, playgrounds::PlaygroundClock::now()))
                      .font(C::microFont())
                      .tracking(0.8)
                      .foreground(C::textGhost));
  return ui::HStack(ui::VAlign::center, 14, std::move(items))
      .padding(22, 10)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 36, .maxHeight = 36});
}

}  // namespace skorvel::inspector
