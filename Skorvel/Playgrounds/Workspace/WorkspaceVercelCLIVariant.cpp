/*
 * Draws a terminal window that lists the workspaces as the output of a command and, below, the
 * details of one of them. A tap on a row sets selectedID, which moves the marker and fill to that
 * row and, through workspaceOrHome, decides what the lower block describes. The columns line up
 * because the header and the rows give their cells the same widths, while fitColumn pads or cuts
 * the text inside. The title bar and the key hints stay outside the scroll view.
 */
#include "Skorvel/Playgrounds/Workspace/WorkspaceVercelCLIVariant.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelPalette.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceDesignKit.h"

namespace skorvel {

namespace ui = platform::ui;
namespace V = WorkspaceVercelPalette;
using namespace workspace_design;

// Returns the text at a length of n graphemes. Counting graphemes instead of bytes makes an
// accented letter take one place however it is encoded. With n = 5, "pro" gets two spaces and
// "enterprise" becomes "enter", with no mark to show the cut.
std::string fitColumn(std::string_view text, std::size_t n) {
  const std::size_t count = platform::foundation::graphemeCount(text);
  // Handling count >= n first keeps n - count below from wrapping round, as both are unsigned.
  if (count >= n) return std::string(platform::foundation::prefixGraphemes(text, n));
  return std::string(text) + std::string(n - count, ' ');
}

// The three rules are fixed strings, not derived from the cell widths. Their junctions have to
// agree with one another and with the columns, so changing a column means editing all three, the
// header widths in body and the cells in outputRow.
const std::string& WorkspaceVercelCLIVariant::tableTopRule() {
  static const std::string rule =
      "\u250C\u2500\u2500\u2500\u2500\u252C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u252C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u252C\u2500\u2500\u2500\u2500\u2500\u2500\u252C\u2500\u2500\u2500\u2500\u2500\u2500\u252C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u252C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u252C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2510";
  return rule;
}

const std::string& WorkspaceVercelCLIVariant::tableMidRule() {
  static const std::string rule =
      "\u251C\u2500\u2500\u2500\u2500\u253C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u253C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u253C\u2500\u2500\u2500\u2500\u2500\u2500\u253C\u2500\u2500\u2500\u2500\u2500\u2500\u253C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u253C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u253C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2524";
  return rule;
}

const std::string& WorkspaceVercelCLIVariant::tableBottomRule() {
  static const std::string rule =
      "\u2514\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2518";
  return rule;
}

namespace {

using State = WorkspaceVercelCLIVariant::State;

const ui::Font mono12 = ui::Font::system(12, ui::FontWeight::regular, ui::FontDesign::monospaced);

ui::View mono(const std::string& text, ui::Color color) { return ui::Text(text).font(mono12).foreground(color); }

// The fixed width, not the length of the text, decides where the next cell starts, so a glyph of
// unusual width can't shift the columns after it.
ui::View cell(const std::string& text, double w, ui::Color c) { return mono(text, c).frame(w, std::nullopt, ui::Alignment::leading()); }

// There is no default case, so a compiler can warn when a tier is added without a colour. The
// return after the switch gives amber for a value outside the three.
ui::Color tierColor(WorkspaceTier tier) {
  switch (tier) {
    case WorkspaceTier::free: return V::amber;
    case WorkspaceTier::pro: return V::green;
    case WorkspaceTier::enterprise: return V::violet;
  }
  return V::amber;
}

// Makes new views on each call, because each prompt needs its own set: promptLine puts them before
// a command, and body puts them before the input draft.
ui::Views promptSegments() {
  return {mono("jorvan@galdro ", V::green), mono("~/dava-ios", V::blue), mono(" $ ", V::textMuted)};
}

// Takes the tail by value so that its views can be moved in behind the prompt. The spacing is 0
// because the prompt segments carry their own spaces.
ui::View promptLine(ui::Views tail) {
  ui::Views parts = promptSegments();
  for (auto& v : tail) parts.push_back(std::move(v));
  return ui::HStack(ui::VAlign::firstTextBaseline, 0, std::move(parts));
}

// A green block that fades out and back in every 0.55 s for as long as it is shown.
struct BlinkingCursor {
  struct State {
    bool on = true;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    return ui::Rectangle()
        .fill(V::green)
        .frame(8, 14)
        .accessibilityLabel("Cursor")
        .opacity(s.on ? 1 : 0)
        .onAppear([st] {
          // The flag flips once, when the cursor appears; the repeating, reversing animation then
          // carries the opacity between 1 and 0, so no timer has to change the state again.
          ui::withAnimation(ui::Animation::easeInOut(WorkspaceVercelCLIVariant::cursorHalfPeriod).repeatForever(true),
                            [&] { st.update([](State& v) { v.on = !v.on; }); });
        });
  }
};

// Everything here is fixed: the dots take no clicks, and the title does not follow the state or
// the size of the window. The spacers on both sides of the title push the dots and the version to
// the edges.
ui::View titleBar() {
  auto dots = ui::HStack(ui::VAlign::center, 6,
                         {ui::Circle().fill(ui::Color::rgb(1.0, 0.37, 0.34)).frame(10, 10), ui::Circle().fill(ui::Color::rgb(0.99, 0.74, 0.18)).frame(10, 10),
                          ui::Circle().fill(ui::Color::rgb(0.16, 0.78, 0.25)).frame(10, 10)})
                  .opacity(0.4);
  return ui::HStack(ui::VAlign::center, 10,
                    {dots, ui::Spacer(),
                     ui::HStack(ui::VAlign::center, 6,
                                {ui::Image("terminal").font(ui::Font::system(10, ui::FontWeight::semibold)),
                                 ui::Text("zsh \u2014 zolva workspace ls \u2014 142x36")
                                     .font(ui::Font::system(11, ui::FontWeight::medium, ui::FontDesign::monospaced))
                                     .foreground(V::textMuted)}),
                     ui::Spacer(), ui::Text("v1.4.2").font(ui::Font::system(10, ui::FontWeight::regular, ui::FontDesign::monospaced)).foreground(V::textGhost)})
      .padding(14, 10)
      .background(ui::Color_(V::surfaceHi))
      .overlay(ui::Fill(V::hairline).frame(std::nullopt, 1), ui::Alignment::bottom());
}

// Selected and isCurrent are separate: the first draws the marker and the fill, the second adds
// the note at the end, and the two can fall on different rows. Each cell opens with its own bar,
// and the last one also closes the row.
ui::View outputRow(const WorkspacePreview& w, std::size_t number, bool selected, bool hovered, bool isCurrent) {
  const std::string bar = "\u2502 ";
  // The widths must equal those of the headers in body: 40, 208, 120, 56, 56, 64, 80 and 104,
  // which makes 728 in all. An unselected row has a space where the marker would be.
  ui::Views cells{
      cell(bar + (selected ? "\u25B8" : " ") + " ", 40, selected ? V::green : V::textGhost),
      cell(bar + std::to_string(number) + " " + fitColumn(w.name, 22), 208, V::text),
      cell(bar + fitColumn(w.slug, 12), 120, V::textMuted),
      cell(bar + fitColumn(rawValue(w.tier), 5), 56, tierColor(w.tier)),
      cell(bar + fitColumn(std::to_string(w.memberCount), 4), 56, V::text),
      cell(bar + fitColumn(std::to_string(w.projectCount), 5), 64, V::text),
      cell(bar + fitColumn(WorkspaceNumberFormat::compact(w.monthTraces), 7), 80, V::text),
      cell(bar + fitColumn(w.createdAgo + " ago", 9) + "\u2502", 104, V::textMuted),
  };
  // The note comes after the closing bar, so it lies outside the table and leaves the column
  // widths alone.
  if (isCurrent) cells.push_back(mono("  \u25C0 current", V::green).padding(ui::Edge::leading, 4));
  // Selection wins over hover, so a selected row looks the same with the pointer on it.
  const ui::Color fill = selected ? V::surfaceHi.opacity(0.7) : hovered ? V::surface.opacity(0.5) : ui::Color::clear();
  // The content shape makes the whole rectangle of the row answer taps and hovers, including the
  // parts where the fill is clear.
  return ui::HStack(ui::VAlign::center, 0, std::move(cells))
      .padding(ui::Edges::vertical(), 1)
      .background(ui::Fill(fill))
      .contentShape(ui::Rectangle());
}

// Two spaces, the label at 13 places and one more space put each value after 16 characters. The
// label "slug", for example, gets nine spaces of padding.
ui::View detailLine(const std::string& label, const std::string& value, ui::Color valueColor) {
  return ui::HStack(ui::VAlign::firstTextBaseline, 0, {mono("  " + fitColumn(label, 13) + " ", V::textFaint), mono(value, valueColor)});
}

ui::View hint(const std::string& key, const std::string& label) {
  return ui::HStack(ui::VAlign::center, 4,
                    {ui::Text(key)
                         .font(ui::Font::system(9, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                         .foreground(V::text)
                         .padding(4, 1)
                         .overlay(ui::RoundedRectangle(3).strokeBorder(V::hairlineHi, 1)),
                     ui::Text(label).font(ui::Font::system(10, ui::FontWeight::regular, ui::FontDesign::monospaced)).foreground(V::textMuted)});
}

// These are labels without actions. The text for the two command shortcuts comes from the host
// layer, so it isn't spelled out here.
ui::View bottomHints() {
  return ui::HStack(ui::VAlign::center, 14,
                    {hint("\u2191\u2193", "navigate"), hint("\u21B5", "use workspace"), hint(platform::host::commandKeyHint("N"), "new workspace"),
                     hint(platform::host::commandKeyHint("W"), "remove"), ui::Spacer(), mono("zolva \u00B7 cli \u00B7 v1.4.2", V::textGhost)})
      .padding(14, 8)
      .background(ui::Color_(V::surfaceHi))
      .overlay(ui::Fill(V::hairline).frame(std::nullopt, 1), ui::Alignment::top());
}

}  // namespace

ui::View WorkspaceVercelCLIVariant::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const auto& all = WorkspacePreviewData::workspaces();
  // The lower block describes this workspace, while the table compares selectedID with each row's
  // id to place its marker.
  const WorkspacePreview& current = workspaceOrHome(s.selectedID);

  auto promptBlock = ui::VStack(ui::HAlign::leading, 6,
                                {promptLine({mono(std::string("zolva workspace ls --account ") + accountEmail + " --pretty", V::text)}),
                                 ui::HStack(ui::VAlign::firstTextBaseline, 8, {mono("\u2713", V::green), mono("Resolved 6 workspaces in 142ms", V::textMuted)})
                                     .padding(ui::Edge::top, 2)});

  // Each text goes with the width of its column, and the same widths are repeated in outputRow.
  // The last header brings its own closing bar, as the last cell of a row does.
  const std::pair<const char*, double> headers[] = {{"\u2502 ##", 40},   {"\u2502 NAME", 208}, {"\u2502 SLUG", 120},    {"\u2502 TIER", 56},
                                                    {"\u2502 MEM", 56},  {"\u2502 PROJ", 64},  {"\u2502 TR/30D", 80}, {"\u2502 CREATED   \u2502", 104}};
  ui::Views headerCells;
  for (const auto& [text, width] : headers) headerCells.push_back(cell(text, width, V::textMuted));
  ui::Views table{mono(tableTopRule(), V::textGhost), ui::HStack(ui::VAlign::center, 0, std::move(headerCells)), mono(tableMidRule(), V::textGhost)};
  // Rows are numbered from 1. The id is copied for each row because the tap and hover closures run
  // after this loop has ended.
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& w = all[i];
    const std::string id = w.id;
    table.push_back(outputRow(w, i + 1, s.selectedID == w.id, s.hoveredID == w.id, w.id == homeWorkspaceID)
                        .onTapGesture([st, id] { st.update([id](State& v) { v.selectedID = id; }); })
                        .onHover([st, id](bool inside) { st.update([id, inside](State& v) { v.hoveredID = hoverChange(v.hoveredID, id, inside); }); })
                        .id(w.id));
  }
  // This must follow the loop to close the table. The stack that takes these lines has no spacing,
  // so the bars of one line meet those of the next.
  table.push_back(mono(tableBottomRule(), V::textGhost));
  auto outputBlock = ui::VStack(ui::HAlign::leading, 0, std::move(table)).padding(ui::Edge::top, 14);

  const ui::Color tier = tierColor(current.tier);
  // Traces and MAUs are written with grouped digits here, where no column width limits them; the
  // table shows the traces in compact form. The tier takes the same colour as in its table row.
  auto responseBlock = ui::VStack(
      ui::HAlign::leading, 4,
      {promptLine({mono("zolva workspace info " + current.slug, V::text)}),
       ui::VStack(ui::HAlign::leading, 1,
                  {detailLine("name", current.name, V::text), detailLine("slug", hostedAddress(current.slug), V::text),
                   detailLine("tier", std::string(rawValue(current.tier)), tier), detailLine("members", std::to_string(current.memberCount), V::text),
                   detailLine("projects", std::to_string(current.projectCount), V::text),
                   detailLine("traces\u00B730d", WorkspaceNumberFormat::grouped(current.monthTraces), V::text),
                   detailLine("limit\u00B7traces", WorkspaceNumberFormat::grouped(current.monthTraceLimit), V::text),
                   detailLine("MAUs", WorkspaceNumberFormat::grouped(current.mauUsed), V::text),
                   detailLine("created", current.createdAgo + " ago", V::text), detailLine("role", "owner", V::green)})
           .padding(ui::Edge::top, 4),
       ui::HStack(ui::VAlign::firstTextBaseline, 8,
                  {mono("\u2713", V::green), mono("Workspace ", V::textMuted), mono(current.name, V::text), mono(" is ", V::textMuted),
                   mono("active", V::green), mono(".", V::textMuted)})
           .padding(ui::Edge::top, 6)});

  // Prompt, draft and cursor stand in this order with no spacing, so the cursor sits right behind
  // the text. With an empty draft it follows the prompt directly.
  ui::Views input = promptSegments();
  input.push_back(mono(s.inputDraft, V::text));
  input.push_back(ui::View(BlinkingCursor{}));
  // The unlimited maxWidth with leading alignment keeps the text at the left when the window is
  // wider than the table.
  auto content = ui::VStack(ui::HAlign::leading, 0,
                            {promptBlock, outputBlock, ui::Spacer(12), responseBlock, ui::Spacer(24),
                             ui::HStack(ui::VAlign::firstTextBaseline, 0, std::move(input))})
                     .padding(20)
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  return designFrame(ui::ZStack(ui::Alignment::center(),
                                {ui::Color_(V::bg), ui::VStack(ui::HAlign::center, 0,
                                                               {titleBar(), ui::ScrollView(content, ui::ScrollAxes::vertical, false), bottomHints()})}));
}

}  // namespace skorvel
