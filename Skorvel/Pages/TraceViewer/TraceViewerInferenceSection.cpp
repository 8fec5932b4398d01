// The GenAI inference card: model and duration chips, token tiles, prompt and response bubbles.
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailParts.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerRunning.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel::traceviewerdetail {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;

namespace {

// The role is lowered before matching, so "Assistant" and "ASSISTANT" both come out in the success
// colour. Roles that match nothing here, an empty one included, fall through to the accent colour.
// The names "response" and "prompt" also arrive from messagePayloadCard, which passes its lowered
// title as a role: the first matches the success line, the second takes the accent.
ui::Color roleColor(const std::string& role) {
  const std::string r = traceviewer::lowered(role);
  if (r == "system") return C::warning;
  if (r == "assistant" || r == "response" || r == "output") return C::success;
  if (r == "tool") return C::textSecondary;
  return C::accent;
}

// With a run the label is ignored: the text comes from runningDuration and follows the clock, in
// the same font and colour as a fixed label. Without one the label keeps to a single line and
// loses its middle when space is short, so both ends of a long model name stay readable.
ui::View inferenceChip(const std::string& label, const char* icon, const std::optional<SpanRun>& run = std::nullopt) {
  // The string_view makes this a comparison of characters; comparing two const char pointers would
  // test addresses instead. It also means icon must not be null.
  const bool mono = std::string_view(icon) == "cpu";
  const ui::Font font = ui::Font::system(11.5, FontWeight::medium, mono ? ui::FontDesign::monospaced : ui::FontDesign::default_);
  return ui::HStack(VAlign::center, 5,
                    {ui::Image(icon).font(ui::Font::system(10.5, FontWeight::medium)),
                     run ? runningDuration(*run, font, C::textSecondary)
                         : ui::Text(label).font(font).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose()})
      .foreground(C::textSecondary)
      .padding(ui::EdgeInsets{4, 8, 4, 8})
      .background(ui::RoundedRectangle(6).fill(C::codeBackground));
}

// The unbounded maxWidth lets the three tiles that inferenceSection puts in a row stretch to fill
// it, while the leading alignment keeps label and value at each tile's left edge. The value stays
// on one line so that a long one does not make its tile taller than its neighbours.
ui::View metricTile(const char* label, const std::string& value) {
  return ui::VStack(HAlign::leading, 4,
                    {ui::Text(label).font(ui::Font::system(10.5, FontWeight::medium)).foreground(C::textTertiary),
                     ui::Text(value).font(ui::Font::system(13, FontWeight::semibold, ui::FontDesign::monospaced)).foreground(C::textPrimary).lineLimit(1)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(ui::EdgeInsets{8, 10, 8, 10})
      .background(ui::RoundedRectangle(7).fill(C::codeBackground))
      .overlay(ui::RoundedRectangle(7).strokeBorder(C::border, 0.5));
}

// Chooses one body for the card in a fixed order: not captured, then failure, then the messages,
// then the fallback text. Each test hides those after it, so a failure passed along with captured
// == false is not shown, and messages are not shown beside a failure. missingText is read only in
// the first case and fallback only in the last.
ui::View messagePayloadCard(const char* title, bool captured, const char* missingText,
                            const std::vector<InferencePayloadMessage>& messages, const std::optional<std::string>& failure,
                            const std::string& fallback, const Context& c) {
  ui::View heading = ui::HStack(VAlign::center, {ui::Text(title).font(ui::Font::system(11.5, FontWeight::semibold)).foreground(C::textSecondary),
                                                 ui::Spacer(),
                                                 captured ? ui::EmptyView()
                                                          : ui::Text("Not captured").font(ui::Font::system(10.5, FontWeight::semibold)).foreground(C::warning)});
  // Starts unset; the four branches below each assign it once, so a branch added here has to
  // assign it too.
  ui::View bodyView;
  if (!captured) {
    bodyView = emptyState("exclamationmark.triangle", missingText)
                   .background(ui::RoundedRectangle(8).fill(C::codeBackground))
                   .overlay(ui::RoundedRectangle(8).strokeBorder(C::border, 0.5));
  } else if (failure) {
    // The optional is tested for presence, not for content: an empty failure string still brings
    // up the callout instead of the messages.
    bodyView = failurePayloadCallout(*failure, c);
  } else if (!messages.empty()) {
    ui::Views bubbles;
    // Bubbles keep the order of the vector, so the conversation reads from top to bottom as it was
    // handed in.
    for (const auto& m : messages) bubbles.push_back(messageBubble(m, c));
    bodyView = ui::VStack(8, std::move(bubbles));
  } else {
    // The fallback borrows the card's title as its role. "Response" becomes "response", which
    // roleColor maps to the success colour and messageBubble prints as "RESPONSE", with the copy
    // label "Copy response payload".
    bodyView = messageBubble({traceviewer::lowered(title), fallback}, c);
  }
  return ui::VStack(HAlign::leading, 8, {heading, bodyView});
}

}  // namespace

// Shared by the cards here and by the messages case of payloadInspector, so a change shows in both
// places. The copy closure holds its own content rather than a reference to m, and str() runs only
// when the closure is called. What it copies is the content itself, while the text on screen has
// gone through shownText.
ui::View messageBubble(const InferencePayloadMessage& m, const Context& c) {
  // One colour serves both the role's letters and, at 12% opacity, the tag behind them, so the two
  // cannot drift apart.
  const ui::Color color = roleColor(m.role);
  return ui::VStack(HAlign::leading, 8,
                    {ui::HStack(VAlign::center, 8,
                                {ui::Text(platform::foundation::uppercased(m.role))
                                     .font(ui::Font::system(10.5, FontWeight::semibold, ui::FontDesign::monospaced))
                                     .foreground(color)
                                     .lineLimit(1)
                                     .padding(ui::EdgeInsets{3, 7, 3, 7})
                                     .background(ui::RoundedRectangle(6).fill(color.opacity(0.12))),
                                 ui::Spacer(), copyGlyph([content = m.content] { return content.str(); }, "Copy " + m.role + " payload", 11, C::textTertiary, c)}),
                     ui::Text(shownText(m.content)).font(ui::Font::system(12.5)).foreground(C::textPrimary).lineSpacing(3).textSelection(true)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(12)
      .background(ui::RoundedRectangle(8).fill(C::codeBackground))
      .overlay(ui::RoundedRectangle(8).strokeBorder(C::border, 0.5));
}

// Stands in for the message bubbles when messagePayloadCard is given a failure. The two heading
// lines are fixed and only the details below vary. The copy glyph gets text as passed in, while
// the visible details go through shownText, so the two can differ.
ui::View failurePayloadCallout(const std::string& text, const Context& c) {
  return ui::VStack(HAlign::leading, 10,
                    {ui::HStack(VAlign::center, 8,
                                {ui::Image("exclamationmark.triangle")
                                     .font(ui::Font::system(12, FontWeight::semibold))
                                     .foreground(C::danger)
                                     .frame(24, 24)
                                     .background(ui::Circle().fill(C::dangerSoft)),
                                 ui::VStack(HAlign::leading, 2,
                                            {ui::Text("Call failed").font(ui::Font::system(12.5, FontWeight::semibold)).foreground(C::textPrimary),
                                             ui::Text("No response payload was produced.").font(ui::Font::system(11.5)).foreground(C::textTertiary)}),
                                 ui::Spacer(), copyGlyph(text, "Copy failure details", 11, C::textTertiary, c)}),
                     ui::Text(shownText(text)).font(ui::Font::system(12.5)).foreground(C::textPrimary).lineSpacing(3).textSelection(true)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(12)
      .background(ui::RoundedRectangle(8).fill(C::dangerSoft.opacity(0.52)))
      .overlay(ui::RoundedRectangle(8).strokeBorder(C::danger.opacity(0.26), 0.5));
}

// Draws on two sources: d supplies the model, duration, token counts, captured flags and messages,
// while p supplies the failure and fallback texts for the same two cards. In the header the title
// and the duration chip are fixedSize, so the model chip is the one that shortens in a narrow
// panel. Passing d.run makes the duration chip follow the clock while there is a run; otherwise it
// shows d.duration.
ui::View inferenceSection(const GenAIInferenceDetail& d, const TraceViewerDetailPresentation& p, const Context& c) {
  return ui::VStack(HAlign::leading, 12,
                    {ui::HStack(VAlign::center, 8,
                                {ui::Text("Inference").font(ui::Font::system(12.5, FontWeight::semibold)).foreground(C::textPrimary).fixedSize(),
                                 ui::Spacer(), inferenceChip(d.model, "cpu").layoutPriority(1), inferenceChip(d.duration, "timer", d.run).fixedSize()}),
                     ui::HStack(VAlign::center, 8,
                                {metricTile("Input", d.inputTokens), metricTile("Output", d.outputTokens), metricTile("Total", d.totalTokens)}),
                     messagePayloadCard("Prompt", d.promptCaptured, "Prompt payload not captured", d.promptMessages, p.promptFailure,
                                        p.promptFallback, c),
                     messagePayloadCard("Response", d.responseCaptured, "Response payload not captured", d.responseMessages,
                                        p.responseFailure, p.responseFallback, c)})
      .padding(12)
      .background(ui::RoundedRectangle(9).fill(C::surfaceRaised))
      .overlay(ui::RoundedRectangle(9).strokeBorder(C::border, 0.5));
}

}  // namespace skorvel::traceviewerdetail
