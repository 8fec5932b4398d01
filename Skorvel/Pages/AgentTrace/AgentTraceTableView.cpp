#include "Skorvel/Pages/AgentTrace/AgentTraceTableView.h"

#include <algorithm>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/ScrollReveal.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceNodeRow.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::View;

double AgentTraceTableView::spanWidth(double available) { return std::max(available - 350, 180.0); }

const char* AgentTraceTableView::typeWord(FlowNodeKind::Case kind) {
  switch (kind) {
    case FlowNodeKind::Case::tool: return "tool";
    case FlowNodeKind::Case::embedding: return "embedding";
    case FlowNodeKind::Case::safetyCheck: return "safety";
    default: return "internal";
  }
}

const char* AgentTraceTableView::statusLabel(FlowNodeStatus status) {
  switch (status) {
    case FlowNodeStatus::pending: return "PENDING";
    case FlowNodeStatus::running: return "RUNNING";
    case FlowNodeStatus::completed: return "OK";
    case FlowNodeStatus::error: return "ERROR";
  }
  return "OK";
}

std::string AgentTraceTableView::tokenText(const AgentTraceTableRowModel& row) {
  // A reported 0 is a count; "-" where the span reports none (or a negative sum).
  const auto t = row.totalTokens();
  return !row.tokensReported || t < 0 ? "-" : std::to_string(t);
}

std::string AgentTraceTableView::accessibilityLabel(const AgentTraceTableRowModel& row) {
  return std::to_string(row.rowNumber) + ", " + row.spanName() + ", " + typeWord(row.kind) + ", " +
         AgentTraceNodeRow::formatDuration(row.duration) + ", " + tokenText(row) + " tokens, " + statusLabel(row.status);
}

namespace {

// 38-point guides padded 10 above and below, and the separator.
constexpr double kRowHeight = 59;

ui::Color statusTone(FlowNodeStatus s) {
  switch (s) {
    case FlowNodeStatus::pending: return LinearPalette::warning;
    case FlowNodeStatus::running: return LinearPalette::accent;
    case FlowNodeStatus::completed: return LinearPalette::success;
    case FlowNodeStatus::error: return LinearPalette::danger;
  }
  return LinearPalette::success;
}

View statusPill(FlowNodeStatus s) {
  const ui::Color tone = statusTone(s);
  return ui::Text(AgentTraceTableView::statusLabel(s))
      .font(LinearType::metaEm)
      .foreground(tone)
      .lineLimit(1)
      .padding(7, 4)
      .background(tone.opacity(0.12), ui::RoundedRectangle(6))
      .overlay(ui::RoundedRectangle(6).strokeBorder(tone.opacity(0.35), 1));
}

View treeGuides(const AgentTraceTableRows& rows, const AgentTraceTableRowModel& row) {
  ui::Views parts;
  for (char flag : rows.ancestorContinuations(row))
    parts.push_back(ui::Rectangle().fill(flag ? LinearPalette::hairlineMd : ui::Color::clear()).frame(1, 38).frame(22, std::nullopt));
  if (row.depth == 0) {
    parts.push_back(ui::Circle().strokeBorder(LinearPalette::hairlineMd, 1).frame(22, 22).padding(ui::Edge::trailing, 8));
  } else {
    parts.push_back(ui::ZStack(ui::Alignment::leading(),
                               {ui::Rectangle().fill(row.isLastSibling ? ui::Color::clear() : LinearPalette::hairlineMd).frame(1, 38),
                                ui::Rectangle().fill(LinearPalette::hairlineMd).frame(18, 1),
                                ui::ZStack({ui::Circle().fill(LinearPalette::canvas),
                                            ui::Circle().strokeBorder(LinearPalette::hairlineMd, 1)})
                                    .frame(10, 10)
                                    .offset(16, 0)})
                        .frame(30, 38, ui::Alignment::leading()));
  }
  return ui::HStack(ui::VAlign::center, 0, std::move(parts));
}

View header(double spanWidth) {
  auto cell = [](const char* title, double width) {
    return ui::Text(title).frame(width, std::nullopt, ui::Alignment::leading());
  };
  return ui::HStack(ui::VAlign::center, 0,
                    {ui::Text("SPAN").padding(ui::Edge::leading, 36).frame(spanWidth + 44, std::nullopt, ui::Alignment::leading()),
                     cell("TYPE", 76), cell("DURATION", 84), cell("TOKENS", 72), cell("STATUS", 70), ui::Spacer(0)})
      .font(LinearType::metaEm)
      .tracking(1.8)
      .foreground(LinearPalette::textFaint)
      .padding(ui::Edges::vertical(), 14)
      .background(LinearPalette::canvasLift.opacity(0.68));
}

}  // namespace

View AgentTraceTableView::body(ui::Context&) const {
  auto rowsPtr = rows;
  auto selected = selectedSpanID;
  auto onSelect = onSelectSpan;
  auto scroll = this->scroll;
  const std::uint64_t reveal = revealRequest;
  // The selected row, with the list's padding around it, when the keys ask for it.
  ui::Rect revealed;
  for (std::size_t i = 0; reveal && selected && rowsPtr && i < rowsPtr->size(); ++i)
    if ((*rowsPtr)[i].id.view() == *selected) {
      revealed = ui::Rect(0, double(i) * kRowHeight, 1, kRowHeight + 24);
      break;
    }
  return ui::GeometryReader([rowsPtr, selected, onSelect, scroll, reveal, revealed](ui::Size size) -> View {
           const double sw = spanWidth(size.width);
           View bodyView;
           if (!rowsPtr || rowsPtr->empty()) {
             bodyView = View(LinearRouteEmptyState{"tablecells", "Agent table", "No spans",
                                                    "This trace does not contain recorded spans.", std::nullopt, {}});
           } else {
             const std::size_t count = rowsPtr->size();
             auto makeRow = [rowsPtr, selected, onSelect, sw, count, width = size.width](std::size_t i) -> View {
               const AgentTraceTableRowModel& row = (*rowsPtr)[i];
               const bool isSelected = selected && *selected == row.id;
               const ui::Color kindColor = AgentTraceNodeRow::backgroundColor(row.kind);
               const std::string tokens = tokenText(row);
               View label =
                   ui::HStack(ui::VAlign::center, 0,
                              {ui::Text(std::to_string(row.rowNumber))
                                   .font(LinearType::mono)
                                   .foreground(LinearPalette::textFaint)
                                   .monospacedDigit()
                                   .padding(ui::Edge::trailing, 10)
                                   .frame(44, std::nullopt, ui::Alignment::trailing()),
                               ui::HStack(ui::VAlign::center, 0,
                                          {treeGuides(*rowsPtr, row),
                                           ui::Image(AgentTraceNodeRow::symbolName(row.kind))
                                               .font(LinearType::bodyEm)
                                               .foreground(kindColor)
                                               .frame(24, std::nullopt)
                                               .padding(ui::Edge::trailing, 8),
                                           ui::Text(row.spanName())
                                               .font(row.depth == 0 ? LinearType::title : LinearType::bodyEm)
                                               .foreground(LinearPalette::text)
                                               .lineLimit(1)
                                               .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()})
                                   .frame(sw, std::nullopt, ui::Alignment::leading())
                                   .clipped(),
                               ui::Text(typeWord(row.kind))
                                   .font(LinearType::bodyEm)
                                   .foreground(LinearPalette::textMuted)
                                   .lineLimit(1)
                                   .frame(76, std::nullopt, ui::Alignment::leading()),
                               ui::Text(AgentTraceNodeRow::formatDuration(row.duration))
                                   .font(LinearType::mono)
                                   .foreground(LinearPalette::text)
                                   .monospacedDigit()
                                   .lineLimit(1)
                                   .frame(84, std::nullopt, ui::Alignment::leading()),
                               ui::Text(tokens)
                                   .font(LinearType::mono)
                                   .foreground(tokens == "-" ? LinearPalette::textFaint : LinearPalette::text)
                                   .monospacedDigit()
                                   .lineLimit(1)
                                   .frame(72, std::nullopt, ui::Alignment::leading()),
                               statusPill(row.status).frame(70, std::nullopt, ui::Alignment::leading()),
                               ui::Spacer(0)})
                       .padding(ui::Edges::vertical(), 10)
                       .padding(ui::Edge::trailing, 4)
                       .background(isSelected ? ui::View(ui::ZStack({ui::RoundedRectangle(8).fill(LinearPalette::canvasLift.opacity(0.95)),
                                                                     ui::RoundedRectangle(8).fill(LinearPalette::accent.opacity(0.08))})
                                                             .padding(ui::Edges::horizontal(), 18))
                                              : ui::EmptyView())
                       .contentShape(ui::Rectangle());
               View button = ui::Button(label, [onSelect, span = row.span] {
                               if (onSelect) onSelect(*span);
                             })
                                 .buttonStyle(ui::PlainButtonStyle{})
                                 .accessibilityLabel(accessibilityLabel(row))
                                 .frame(width, std::nullopt, ui::Alignment::leading());
               // Every row is one height; the last one has no separator under it.
               const ui::Color rule = i + 1 == count ? ui::Color::clear() : LinearPalette::hairline.opacity(0.55);
               return ui::VStack(0, {button.frame(std::nullopt, kRowHeight - 1),
                                     ui::Rectangle().fill(rule).frame(std::nullopt, 1).padding(ui::Edge::leading, 24)});
             };
             bodyView = ui::ScrollView(
                 ui::scrollRevealing(
                     ui::LazyVStack(ui::HAlign::leading, 0, kRowHeight, count,
                                    [rowsPtr](std::size_t i) { return std::hash<std::string_view>()((*rowsPtr)[i].id.view()); }, makeRow)
                         .padding(ui::Edges::vertical(), 12),
                     scroll, revealed, reveal),
                 ui::ScrollAxes::vertical, true, scroll);
           }
           return ui::VStack(0, {header(sw), View(LinearDivider{platform::ui::Axis::horizontal, LinearPalette::hairline}), bodyView})
               .frame(size.width, size.height, ui::Alignment::topLeading());
         });
}

}  // namespace skorvel
