#include "Skorvel/Pages/TraceViewer/TraceViewerSpanRow.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextWidth.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerRunning.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
using ui::FontWeight;
using ui::VAlign;
using TraceViewerSample::TreeGuide;

ui::View TraceViewerStatusPill::body(ui::Context&) const {
  ui::Color text = C::success, fill = C::successSoft, stroke = C::success.opacity(0.35);
  if (style == Style::warn) text = C::warning, fill = C::warningSoft, stroke = C::warning.opacity(0.35);
  if (style == Style::error) text = C::danger, fill = C::dangerSoft, stroke = C::danger.opacity(0.4);
  if (style == Style::running) text = C::accent, fill = C::accentSoft, stroke = C::accent.opacity(0.35);
  if (style == Style::noEnd) text = C::textSecondary, fill = C::surfaceRaised, stroke = C::border;
  return ui::Text(label)
      .font(ui::Font::system(10.5, FontWeight::semibold))
      .tracking(0.4)
      .foreground(text)
      .lineLimit(1)
      .fixedSize()
      .padding(ui::EdgeInsets{3, 7, 3, 7})
      .background(ui::RoundedRectangle(5).fill(fill))
      .overlay(ui::RoundedRectangle(5).strokeBorder(stroke, 0.5));
}

ui::Shape DashedLine() {
  return ui::PathShape([](const ui::Rect& r) {
    QPainterPath p;
    p.moveTo(r.x, r.midY());
    p.lineTo(r.maxX(), r.midY());
    return p;
  });
}

std::vector<GuideStroke> guideStrokes(std::span<const TreeGuide> guides, double h, double origin) {
  std::vector<GuideStroke> out;
  const double m = h / 2;
  for (size_t i = 0; i < guides.size(); ++i) {
    const double left = origin + SpanRow::guideCellWidth * double(i);
    const double x = left + 9, right = left + SpanRow::guideCellWidth;
    switch (guides[i]) {
      case TreeGuide::empty: break;
      case TreeGuide::line: out.push_back({x, 0, x, h}); break;
      case TreeGuide::tJunction:
        out.push_back({x, 0, x, h});
        out.push_back({x, m, right, m});
        break;
      case TreeGuide::corner:
        out.push_back({x, 0, x, m});
        out.push_back({x, m, right, m});
        break;
    }
  }
  return out;
}

namespace {

ui::View cell(ui::View content, double width, ui::Alignment a = ui::Alignment::leading()) {
  return content.frame(width, std::nullopt, a);
}

ui::View connectorNode(std::int64_t depth) {
  return ui::ZStack({ui::Circle().strokeBorder(C::borderStrong, 1).frame(12, 12),
                     depth >= 1 ? ui::Circle().fill(C::textTertiary).frame(4, 4) : ui::EmptyView()});
}

ui::View timelineBar(const TraceViewerSample::Span& span) {
  const double start = span.startFraction, width = span.widthFraction;
  const bool failed = span.hasError;
  return ui::Canvas([start, width, failed](ui::GraphicsContext& g, ui::Size size) {
    const double w = size.width;
    // The shortest spans get a mark of 6 points, inside the plot at the trace's end as at its start.
    const double b = std::min(w, std::max(w * width, 6.0));
    const double x = std::clamp(w * start, 0.0, w - b);
    const double mid = size.height / 2;
    if (failed && x - 8 > 0) {
      QPainterPath lead;
      lead.moveTo(0, mid);
      lead.lineTo(x - 8, mid);
      g.stroke(lead, C::textMuted, ui::StrokeStyle{.lineWidth = 1, .dash = {3, 3}});
    }
    g.fill(ui::RoundedRectangle(2).path(ui::Rect(x, mid - 2, b, 4)), failed ? C::danger : C::accentBar);
  });
}

}  // namespace

SpanColumns SpanColumns::fitting(double panelWidth, double wantedName) {
  using C = SpanColumns;
  SpanColumns out;
  const double want = std::clamp(wantedName, C::name, C::maximumWantedName);
  // What the name and the waterfall share, and the columns that may drop.
  const double shared = panelWidth - C::padding - C::index - C::duration - C::status;
  // Each step keeps the columns it names while the name gets what it wants and the waterfall at
  // least its floor; the name then takes all the rest but the waterfall's width.
  struct Step {
    bool type, tokens;
    double waterfallFloor;
  };
  constexpr Step steps[] = {{true, true, C::waterfall},
                            {false, true, C::waterfall},
                            {false, true, C::narrowWaterfall},
                            {false, false, C::narrowWaterfall},
                            {false, false, C::minimumWaterfall}};
  for (const Step& step : steps) {
    const double rest = shared - (step.type ? C::type : 0) - (step.tokens ? C::tokens : 0);
    if (rest - want < step.waterfallFloor) continue;
    out.showsType = step.type;
    out.showsTokens = step.tokens;
    out.waterfallWidth = std::min(C::waterfall, rest - want);
    out.nameWidth = rest - out.waterfallWidth;
    return out;
  }
  // Nothing else can give way: the name does, down to 240 beside the narrowest waterfall.
  out.showsType = out.showsTokens = false;
  out.waterfallWidth = C::minimumWaterfall;
  out.nameWidth = shared - C::minimumWaterfall;
  if (out.nameWidth >= C::name) return out;
  // Then the waterfall drops and the name takes the rest; where that is less than 240, the
  // duration and status narrow to their texts for it, and then it is cut as it must be.
  out.waterfallWidth = 0;
  out.nameWidth = std::max(0.0, shared);
  if (shared < C::name) {
    out.durationWidth = C::narrowDuration;
    out.statusWidth = C::narrowStatus;
    out.nameWidth = std::max(0.0, shared + C::duration - C::narrowDuration + C::status - C::narrowStatus);
  }
  if (out.nameWidth < C::minimumName) {
    out.compact = true;
    out.nameWidth = std::max(0.0, panelWidth - out.sidePadding() * 2 - out.durationWidth - out.statusWidth);
  }
  return out;
}

bool SpanColumns::showsNamesWhole(double wantedName) const {
  return nameWidth >= std::clamp(wantedName, name, maximumWantedName) && waterfallWidth >= narrowWaterfall;
}

namespace {

// The node with its padding, an icon with its gap, and the gap before the next column.
constexpr double nodeWidth = 4 + 12 + 4, iconWidth = 14 + 6, columnGap = 12;
// What a name keeps clear of the duration after it, cut or whole; a name left fewer points than
// `nameLettersRoom` by its guides, node and icon gives the gap to its letters, in the compact
// table down to `nameLeastGap` (its cells sit closest there) so it never runs into the duration.
constexpr double nameTrailingGap = 6, nameLettersRoom = 44, nameLeastGap = 4;
// The name's font, as the row sets it.
const ui::Font nameFont = ui::Font::system(12.5, FontWeight::medium);

}  // namespace

double spanNameCellWidth(const TraceViewerSample::Span& span) {
  return SpanRow::guideCellWidth * double(std::max<std::int64_t>(span.depth, 0)) + nodeWidth + (span.icon ? iconWidth : 0) +
         ui::oneLineTextWidth(span.name.view(), nameFont) + columnGap;
}

double wantedSpanNameWidth(std::span<const TraceViewerSample::Span> rows) {
  // Estimated widths pick the candidates: 18 a level and about 7.5 a character of the name font.
  constexpr size_t candidates = 32;
  auto estimate = [](const TraceViewerSample::Span& s) {
    return SpanRow::guideCellWidth * double(s.depth) + 7.5 * double(s.name.view().size());
  };
  std::vector<std::pair<double, size_t>> order;
  order.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) order.emplace_back(estimate(rows[i]), i);
  const size_t take = std::min(candidates, order.size());
  std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(take), order.end(), std::greater<>());
  double wanted = 0;
  for (size_t k = 0; k < take; ++k) wanted = std::max(wanted, spanNameCellWidth(rows[order[k].second]));
  return std::min(wanted, SpanColumns::maximumWantedName);
}

double wantedSpanNameWidth(const std::shared_ptr<const std::vector<TraceViewerSample::Span>>& rows) {
  static std::weak_ptr<const std::vector<TraceViewerSample::Span>> last;
  static double lastWidth = 0;
  if (!rows) return 0;
  if (last.lock() != rows) {
    lastWidth = wantedSpanNameWidth(std::span<const TraceViewerSample::Span>(*rows));
    last = rows;
  }
  return lastWidth;
}

ui::View SpanRow::body(ui::Context&) const {
  const std::vector<TreeGuide> g = guides;
  ui::View guideCanvas = ui::Canvas([g, origin = columns.guideOrigin()](ui::GraphicsContext& ctx, ui::Size size) {
                           for (const GuideStroke& s : guideStrokes(g, size.height, origin)) {
                             QPainterPath p;
                             p.moveTo(s.x0, s.y0);
                             p.lineTo(s.x1, s.y1);
                             ctx.stroke(p, C::borderStrong, 1);
                           }
                         }).allowsHitTesting(false);
  ui::View name = ui::HStack(VAlign::center, 0,
                             {ui::Spacer().frame(guideCellWidth * double(guides.size()), 0),
                              connectorNode(span.depth).padding(ui::EdgeInsets{0, 4, 0, 4}),
                              span.icon ? ui::Image(std::string(*span.icon))
                                              .font(ui::Font::system(11.5, FontWeight::medium))
                                              .foreground(C::textSecondary)
                                              .padding(ui::EdgeInsets{0, 0, 0, 6})
                                        : ui::EmptyView(),
                              ui::Text(span.name)
                                  .font(nameFont)
                                  .foreground(C::textPrimary)
                                  .lineLimit(1)
                                  .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                                  // Of a narrow name cell the text gets what the guides leave.
                                  .layoutPriority(1)});
  const double textRoom = columns.nameWidth - guideCellWidth * double(guides.size()) - nodeWidth - (span.icon ? iconWidth : 0);
  ui::View content =
      ui::HStack(VAlign::center, 0,
                 {// Long indexes spill into the padding rather than being cut.
                  columns.compact ? ui::EmptyView()
                                  : cell(ui::Text(std::to_string(span.index)).font(ui::Font::monospaced(12)).foreground(C::textTertiary).fixedSize(),
                                         SpanColumns::index, ui::Alignment::center()),
                  // A name cut to its column reads whole in the tooltip (and in the detail header).
                  cell(name.padding(ui::EdgeInsets{0, 0, 0, std::clamp(textRoom - nameLettersRoom, columns.compact ? nameLeastGap : 0.0, nameTrailingGap)})
                           .clipped(),
                       columns.nameWidth)
                      .help(span.name.str()),
                  columns.showsType
                      ? cell(ui::Text(span.type).font(ui::Font::system(12)).foreground(C::textSecondary).lineLimit(1), SpanColumns::type)
                      : ui::EmptyView(),
                  cell(durationText(span.duration, span.run, ui::Font::monospaced(12), C::textPrimary, NoEndForm::dash), columns.durationWidth),
                  columns.showsTokens ? cell(ui::Text(span.tokens)
                                                     .font(ui::Font::monospaced(12))
                                                     .foreground(span.tokens == "\u2014" ? C::textTertiary : C::textPrimary)
                                                     .lineLimit(1),
                                                 SpanColumns::tokens)
                                          : ui::EmptyView(),
                  cell(ui::HStack({statusPill(span.status, span.run), ui::Spacer()}),
                       columns.statusWidth),
                  columns.showsWaterfall() ? timelineBar(span)
                                                 .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 12, .maxHeight = 12})
                                                 .padding(ui::EdgeInsets{0, 0, 0, 8})
                                           : ui::EmptyView()})
          .padding(ui::EdgeInsets{11, columns.sidePadding(), 11, columns.sidePadding()});
  // The selected row's chevron sits in the trailing padding, clear of the status pill when that is
  // the last column: where a narrow status column leaves the pill no room short of it ("Running"
  // with its dot), the row goes without it.
  constexpr double chevronTrailing = 16, chevronRoom = 8 + 4;
  const bool showsChevron = isSelected && (columns.showsWaterfall() ||
                                           columns.sidePadding() + columns.statusWidth - statusPillWidth(span.status, span.run) >=
                                               chevronTrailing + chevronRoom);
  ui::View label = ui::ZStack(ui::Alignment::leading(),
                              {isSelected ? ui::RoundedRectangle(8).fill(C::surfaceSelected).padding(ui::EdgeInsets{0, 12, 0, 12})
                                          : ui::EmptyView(),
                               guideCanvas, content,
                               showsChevron ? ui::HStack({ui::Spacer(), ui::Image("chevron.right")
                                                                            .font(ui::Font::system(11, FontWeight::semibold))
                                                                            .foreground(C::textSecondary)
                                                                            .padding(ui::EdgeInsets{0, 0, 0, chevronTrailing})})
                                          : ui::EmptyView()})
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = height, .maxHeight = height, .alignment = ui::Alignment::leading()})
                       .contentShape(ui::Rectangle());
  auto tap = onTap;
  auto open = onOpen;
  return ui::Button(label, [tap] { if (tap) tap(); }, [open, tap] {
           if (open) open();
           else if (tap) tap();
         })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel("Select span " + span.name.str());
}

}  // namespace skorvel
