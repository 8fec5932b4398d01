// The events list, the error, tags and related blocks and the shared empty-state row.
#include <fmt/format.h>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/ViewHost.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailParts.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerFlowLayout.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel::traceviewerdetail {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;

ui::View card(ui::View v) {
  return v.background(ui::RoundedRectangle(9).fill(C::codeBackground)).overlay(ui::RoundedRectangle(9).strokeBorder(C::border, 0.5));
}

std::string shownText(std::string_view text) {
  if (text.size() <= shownLineChars) return std::string(text);
  std::string out(platform::foundation::utf8PrefixWithin(text, shownLineChars));
  out += "\u2026";
  return out;
}

ui::View copyGlyph(std::string text, std::string label, double size, ui::Color color, const Context& c) {
  ui::ViewHost* host = c.host;
  auto shared = std::make_shared<const std::string>(std::move(text));
  return ui::Button(ui::Image("doc.on.doc").font(ui::Font::system(size, FontWeight::medium)).foreground(color),
                    [host, shared] { if (host) host->setPasteboard(*shared); })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel(std::move(label))
      .help("Copy");
}

ui::View copyGlyph(std::function<std::string()> text, std::string label, double size, ui::Color color, const Context& c) {
  ui::ViewHost* host = c.host;
  return ui::Button(ui::Image("doc.on.doc").font(ui::Font::system(size, FontWeight::medium)).foreground(color),
                    [host, text = std::move(text)] { if (host) host->setPasteboard(text()); })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel(std::move(label))
      .help("Copy");
}

ui::View showAllButton(size_t hidden, const char* noun, const Context& c) {
  auto action = c.onShowAll;
  return ui::Button(ui::Text(fmt::format("Show all ({} more {})", traceviewer::groupedCount(std::int64_t(hidden)), noun))
                        .font(ui::Font::system(11.5, FontWeight::medium))
                        .foreground(C::accent),
                    [action] { if (action) action(); })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel("Show all");
}

ui::View emptyState(const std::string& icon, const std::string& text) {
  return ui::HStack(VAlign::center, 10,
                    {ui::Image(icon).font(ui::Font::system(14, FontWeight::medium)).foreground(C::textTertiary),
                     ui::Text(text).font(ui::Font::system(12)).foreground(C::textSecondary), ui::Spacer()})
      .padding(ui::EdgeInsets{16, 14, 16, 14});
}

namespace {

ui::Color levelColor(SpanEvent::Level level) {
  switch (level) {
    case SpanEvent::Level::info: return C::accent;
    case SpanEvent::Level::warn: return C::warning;
    case SpanEvent::Level::error: return C::danger;
  }
  return C::accent;
}

ui::View eventRow(const SpanEvent& e) {
  return ui::HStack(VAlign::top, 12,
                    {ui::Circle().fill(levelColor(e.level)).frame(7, 7).padding(ui::EdgeInsets{5, 0, 0, 0}),
                     ui::VStack(HAlign::leading, 3,
                                {ui::HStack(VAlign::center, 8,
                                            {ui::Text(e.name)
                                                 .font(ui::Font::system(12, FontWeight::semibold, ui::FontDesign::monospaced))
                                                 .foreground(C::textPrimary),
                                             ui::Spacer(),
                                             ui::Text(e.offset).font(ui::Font::monospaced(11)).foreground(C::textTertiary).fixedSize()}),
                                 e.summary ? ui::Text(shownText(*e.summary)).font(ui::Font::system(11.5)).foreground(C::textSecondary).lineLimit(2)
                                           : ui::EmptyView(),
                                 ui::Text(e.timestamp).font(ui::Font::monospaced(10.5)).foreground(C::textMuted)})})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(ui::EdgeInsets{10, 14, 10, 14});
}

ui::View separator() { return ui::Rectangle().fill(C::divider).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}); }

}  // namespace

ui::View eventsList(const SpanDetail& d, const Context& c) {
  if (d.events.empty()) return card(emptyState("calendar.badge.clock", "No events emitted by this span."));
  const size_t shown = c.showAll ? d.events.size() : std::min(d.events.size(), shownEvents);
  ui::Views rows;
  for (size_t i = 0; i < shown; ++i) {
    rows.push_back(eventRow(d.events[i]).id(d.events[i].id));
    if (i + 1 < shown) rows.push_back(separator());
  }
  if (shown < d.events.size()) rows.push_back(showAllButton(d.events.size() - shown, "events", c).padding(12));
  return card(ui::VStack(0, std::move(rows)));
}

ui::View errorBlock(const SpanDetail& d) {
  ui::Views lines;
  for (const auto& l : d.errorLines)
    lines.push_back(ui::Text(shownText(l)).font(ui::Font::monospaced(12)).foreground(C::danger));
  return ui::VStack(HAlign::leading, 8,
                    {ui::HStack(VAlign::center,
                                {ui::Text("Error").font(ui::Font::system(12.5, FontWeight::semibold)).foreground(C::textPrimary), ui::Spacer(),
                                 d.errorTimestamp ? ui::Text(*d.errorTimestamp).font(ui::Font::system(11.5)).foreground(C::textTertiary)
                                                  : ui::EmptyView()}),
                     ui::VStack(HAlign::leading, 6, std::move(lines))
                         .padding(14)
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                         .background(ui::RoundedRectangle(9).fill(C::dangerSoft))
                         .overlay(ui::RoundedRectangle(9).strokeBorder(C::danger.opacity(0.32), 0.5))});
}

ui::View tagsBlock(const SpanDetail& d) {
  ui::Views chips;
  for (const auto& t : d.tags)
    chips.push_back(ui::Text(t.label)
                        .font(ui::Font::system(11.5, FontWeight::medium, ui::FontDesign::monospaced))
                        .foreground(C::textSecondary)
                        .fixedSize(true, false)
                        .padding(ui::EdgeInsets{4, 8, 4, 8})
                        .background(ui::RoundedRectangle(6).fill(C::chipBackground))
                        .overlay(ui::RoundedRectangle(6).strokeBorder(C::chipBorder, 0.5))
                        .id(t.id));
  return ui::VStack(HAlign::leading, 8,
                    {ui::Text("Tags").font(ui::Font::system(12.5, FontWeight::semibold)).foreground(C::textPrimary),
                     FlowLayout(6, std::move(chips))});
}

ui::View relatedBlock(const SpanDetail& d) {
  if (!d.relatedRunId) return ui::EmptyView();
  ui::View chip = ui::HStack(VAlign::center, 6,
                             {d.relatedRunId->empty() ? ui::EmptyView()
                                                      : ui::Text(*d.relatedRunId).font(ui::Font::monospaced(12)).foreground(C::accent).lineLimit(1).fixedSize(),
                              ui::Image("arrow.up.right.square").font(ui::Font::system(11, FontWeight::medium)).foreground(C::accent)})
                      .padding(ui::EdgeInsets{4, 8, 4, 8})
                      .background(ui::RoundedRectangle(6).fill(C::accentSoft))
                      .overlay(ui::RoundedRectangle(6).strokeBorder(C::accent.opacity(0.3), 0.5));
  return ui::VStack(HAlign::leading, 10,
                    {ui::Text("Related").font(ui::Font::system(12.5, FontWeight::semibold)).foreground(C::textPrimary),
                     ui::HStack(VAlign::center, {ui::Text("Run").font(ui::Font::system(12.5)).foreground(C::textTertiary), ui::Spacer(), chip})});
}

}  // namespace skorvel::traceviewerdetail
