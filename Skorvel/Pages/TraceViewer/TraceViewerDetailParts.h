#pragma once
// The blocks the span detail panel stacks (internal to the panel): empty-state row, events list,
// error, tags and related blocks, the GenAI inference card, the code block with its JSON
// colours, the metadata grid and the payload inspector.
#include <functional>
#include <string>
#include <vector>

#include "Platform/UI/View.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace platform::ui {
class ViewHost;
}

namespace skorvel::traceviewerdetail {

// Shown of a long block before "Show all"; copies always take everything.
inline constexpr size_t shownLines = 2000;
inline constexpr size_t shownLineChars = 20000;
inline constexpr size_t shownEvents = 500;

struct Context {
  platform::ui::ViewHost* host = nullptr;  // the pasteboard of the copy glyphs
  bool showAll = false;
  std::function<void()> onShowAll;
};

// The detail's card: radius 9 on the code background with a hairline outline.
platform::ui::View card(platform::ui::View v);
platform::ui::View emptyState(const std::string& icon, const std::string& text);
platform::ui::View eventsList(const SpanDetail& detail, const Context& c);
platform::ui::View errorBlock(const SpanDetail& detail);
platform::ui::View tagsBlock(const SpanDetail& detail);
platform::ui::View relatedBlock(const SpanDetail& detail);

platform::ui::View inferenceSection(const GenAIInferenceDetail& inference, const TraceViewerDetailPresentation& p,
                                    const Context& c);
platform::ui::View messageBubble(const InferencePayloadMessage& message, const Context& c);
platform::ui::View failurePayloadCallout(const std::string& text, const Context& c);

platform::ui::View rawCodeBlock(const traceviewer::SharedLines& lines, traceviewer::CodeSyntax syntax,
                                const std::vector<std::vector<traceviewer::JsonRun>>& runs, const Context& c);
platform::ui::View metadataGrid(const SpanDetail& detail);
platform::ui::View payloadInspector(const traceviewer::SharedLines& lines, traceviewer::CodeSyntax syntax,
                                    const traceviewer::PayloadPresentation& presentation,
                                    const std::vector<std::vector<traceviewer::JsonRun>>& runs, const Context& c);

// A copy glyph that puts `text` on the pasteboard.
platform::ui::View copyGlyph(std::string text, std::string label, double size, platform::ui::Color color, const Context& c);
// The same for a text made only when the glyph is pressed (a payload shared with the detail).
platform::ui::View copyGlyph(std::function<std::string()> text, std::string label, double size, platform::ui::Color color,
                             const Context& c);
// `text` cut to what a line shows.
std::string shownText(std::string_view text);
// "Show all" under a block that holds more than it shows.
platform::ui::View showAllButton(size_t hidden, const char* noun, const Context& c);

}  // namespace skorvel::traceviewerdetail
