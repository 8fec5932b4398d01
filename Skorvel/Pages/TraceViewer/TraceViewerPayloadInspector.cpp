// The Input and Output tabs: a payload as chat messages, key and value fields, wrapped text or
// the numbered code block, as its presentation says.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailParts.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel::traceviewerdetail {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
using traceviewer::PayloadField;
using traceviewer::PayloadFieldTone;
using traceviewer::PayloadPresentation;
using ui::FontWeight;
using ui::HAlign;

namespace {

// The wider trailing inset of 32 keeps the content clear of the copy glyph, which is laid over the
// top trailing corner. The glyph copies the joined payload lines, not the content on display, so a
// payload shown as bubbles or as a shortened field list is still copied in full. The join waits
// until the closure is called.
ui::View semanticPayloadCard(ui::View content, const traceviewer::SharedLines& lines, const Context& c) {
  return card(ui::ZStack(ui::Alignment::topTrailing(),
                         {content.padding(ui::EdgeInsets{12, 12, 12, 32}),
                          copyGlyph([lines] { return lines.joined(); }, "Copy payload", 11.5, C::textSecondary, c).padding(10)})
                  .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));
}

ui::View payloadFieldRow(const PayloadField& f) {
  // Every tone but normal counts as a literal, so a tone added to the enum gets the monospaced
  // literal look unless it is excluded here.
  const bool literal = f.tone != PayloadFieldTone::normal;
  return ui::VStack(HAlign::leading, 5,
                    {ui::Text(f.key).font(ui::Font::system(10.5, FontWeight::semibold, ui::FontDesign::monospaced)).foreground(C::textTertiary).textSelection(true),
                     ui::Text(shownText(f.value))
                         .font(ui::Font::system(12.5, FontWeight::medium, literal ? ui::FontDesign::monospaced : ui::FontDesign::default_))
                         .foreground(literal ? C::jsonLiteral : C::textPrimary)
                         .lineSpacing(3)
                         .textSelection(true)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(ui::EdgeInsets{9, 2, 9, 2});
}

// The first two characters decide the colour of the whole text: "// none" is dimmed throughout,
// while the same text with a leading space is not.
ui::View wrappedPayloadText(const std::string& text) {
  return ui::Text(shownText(text))
      .font(ui::Font::monospaced(12.5))
      .foreground(text.starts_with("//") ? C::textTertiary : C::textPrimary)
      .lineSpacing(3)
      .textSelection(true)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

}  // namespace

// The messages, fields and text kinds share semanticPayloadCard and take their content from p.
// Only rawCode uses syntax and runs, and it draws the lines themselves.
ui::View payloadInspector(const traceviewer::SharedLines& lines, traceviewer::CodeSyntax syntax, const PayloadPresentation& p,
                          const std::vector<std::vector<traceviewer::JsonRun>>& runs, const Context& c) {
  switch (p.kind) {
    case PayloadPresentation::Kind::messages: {
      ui::Views bubbles;
      for (const auto& m : p.messages) bubbles.push_back(messageBubble(m, c));
      return semanticPayloadCard(ui::VStack(8, std::move(bubbles)), lines, c);
    }
    case PayloadPresentation::Kind::fields: {
      ui::Views rows;
      // Only the fields are capped, at shownLines, until c.showAll is set; messages are all
      // listed.
      const size_t shown = c.showAll ? p.fields.size() : std::min(p.fields.size(), shownLines);
      for (size_t i = 0; i < shown; ++i) {
        rows.push_back(payloadFieldRow(p.fields[i]));
        // Dividers go between rows only: five visible rows get four. The stack has no spacing of
        // its own, as each row brings 9 points above and below.
        if (i + 1 < shown)
          rows.push_back(ui::Rectangle().fill(C::divider).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}));
      }
      // The subtraction is unsigned and cannot wrap, as this runs only when some fields are
      // hidden. With three more fields than the cap, the button is given 3.
      if (shown < p.fields.size()) rows.push_back(showAllButton(p.fields.size() - shown, "fields", c));
      return semanticPayloadCard(ui::VStack(0, std::move(rows)), lines, c);
    }
    case PayloadPresentation::Kind::text: return semanticPayloadCard(wrappedPayloadText(p.text), lines, c);
    case PayloadPresentation::Kind::rawCode: return rawCodeBlock(lines, syntax, runs, c);
  }
  // Reached only if kind holds a value outside the four cases, each of which returns.
  return ui::EmptyView();
}

}  // namespace skorvel::traceviewerdetail
