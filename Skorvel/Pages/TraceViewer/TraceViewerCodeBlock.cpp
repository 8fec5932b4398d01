// The numbered code block with its JSON colours, and the metadata grid.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/TextLineBreaks.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailParts.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel::traceviewerdetail {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
using traceviewer::CodeSyntax;
using traceviewer::JsonRun;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;

namespace {

ui::View codeText(const std::string& line, CodeSyntax syntax, const std::vector<JsonRun>* runs) {
  const std::string shown = shownText(line);
  ui::View text;
  if (syntax == CodeSyntax::json && runs && !runs->empty()) {
    std::vector<ui::TextRun> parts;
    size_t at = 0;
    const size_t limit = std::min(shown.size(), std::min(line.size(), shownLineChars));
    for (const JsonRun& r : *runs) {
      if (r.begin >= limit) break;
      if (r.begin > at) parts.push_back({shown.substr(at, r.begin - at)});
      const size_t end = std::min(r.end, limit);
      parts.push_back({shown.substr(r.begin, end - r.begin), r.kind == JsonRun::Kind::string ? C::accent : C::jsonLiteral});
      at = end;
    }
    if (at < shown.size()) parts.push_back({shown.substr(at)});
    text = ui::Text(std::move(parts)).foreground(C::textPrimary);
  } else {
    const bool comment = syntax == CodeSyntax::plain && line.starts_with("//");
    text = ui::Text(shown).foreground(comment ? C::textTertiary : C::textPrimary);
  }
  return text.font(ui::Font::monospaced(12))
      .lineSpacing(3)
      .textSelection(true)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

}  // namespace

ui::View rawCodeBlock(const traceviewer::SharedLines& lines, CodeSyntax syntax, const std::vector<std::vector<JsonRun>>& runs,
                      const Context& c) {
  const size_t shown = c.showAll ? lines.size() : std::min(lines.size(), shownLines);
  ui::Views rows;
  rows.reserve(shown + 1);
  for (size_t i = 0; i < shown; ++i)
    rows.push_back(ui::HStack(VAlign::top, 12,
                              {ui::Text(std::to_string(i + 1))
                                   .font(ui::Font::monospaced(11.5))
                                   .foreground(C::textMuted)
                                   .frame(22, std::nullopt, ui::Alignment::trailing())
                                   .padding(ui::EdgeInsets{1, 0, 0, 0}),
                               codeText(lines[i], syntax, i < runs.size() ? &runs[i] : nullptr)}));
  if (shown < lines.size()) rows.push_back(showAllButton(lines.size() - shown, "lines", c));
  return card(ui::ZStack(ui::Alignment::topTrailing(),
                         {ui::VStack(HAlign::leading, 8, std::move(rows))
                              .padding(ui::EdgeInsets{14, 14, 14, 34})
                              .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                          copyGlyph([lines] { return lines.joined(); }, "Copy raw payload", 11.5, C::textSecondary, c).padding(10)}));
}

namespace {

ui::View metadataHeading(const KeyValue& kv) {
  return ui::Text(kv.key)
      .font(ui::Font::system(11, FontWeight::semibold))
      .foreground(C::textSecondary)
      .environment(ui::TextLineBreaks::keys())
      .padding(ui::EdgeInsets{12, 14, 6, 14})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

ui::View metadataRow(const KeyValue& kv) {
  return ui::HStack(VAlign::center, 12,
                    {ui::Text(kv.key)
                         .font(ui::Font::system(12, FontWeight::medium))
                         .foreground(C::textTertiary)
                         // A long key wraps between its words, never inside one.
                         .environment(ui::TextLineBreaks::keys())
                         .frame(130, std::nullopt, ui::Alignment::leading()),
                     ui::Text(shownText(kv.value))
                         .font(kv.valueIsMono ? ui::Font::monospaced(12) : ui::Font::system(12.5))
                         .foreground(C::textPrimary)
                         .lineLimit(1)
                         .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                         .layoutPriority(1),
                     ui::Spacer()})
      .padding(ui::EdgeInsets{9, 14, 9, 14});
}

}  // namespace

ui::View metadataGrid(const SpanDetail& d) {
  if (d.metadata.empty()) return card(emptyState("tray", "No metadata recorded for this span."));
  ui::Views rows;
  for (size_t i = 0; i < d.metadata.size(); ++i) {
    const KeyValue& kv = d.metadata[i];
    rows.push_back(kv.isHeading ? metadataHeading(kv) : metadataRow(kv));
    // A heading sits on the rows it names, without a rule between them.
    if (i + 1 < d.metadata.size() && !kv.isHeading)
      rows.push_back(ui::Rectangle().fill(C::divider).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}));
  }
  return card(ui::VStack(0, std::move(rows)));
}

}  // namespace skorvel::traceviewerdetail
