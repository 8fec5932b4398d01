// Renders one picture per feature group for people to look at (set SKORVEL_UI_PNG_DIR).
// Nothing here compares pixels; each test only checks that the picture was made.
#include <gtest/gtest.h>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Table.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

const Color surface = Color::rgb8(0xF4, 0xF5, 0xF7);
const Color ink = Color::rgb8(0x1C, 0x1E, 0x24);
const Color accent = Color::rgb8(0x14, 0xB8, 0xA6);

// The order of the modifiers shapes the card: the padding comes before the background, so the
// white reaches 12 beyond the content, and the frame comes before it too, so cards in a column
// share one width whatever they hold. The border is laid after the clip, with the same radius of
// 10, so it follows the rounded edge.
View card(std::string title, View content) {
  return VStack(HAlign::leading, 8, {Text(std::move(title)).font(Font::system(11, FontWeight::semibold)).foreground(Color::gray()),
                                     std::move(content)})
      .padding(12)
      .frame(FrameBounds{.maxWidth = infinity, .alignment = Alignment::topLeading()})
      .background(Color::white())
      .clipShape(RoundedRectangle(10))
      .overlay(RoundedRectangle(10).strokeBorder(Color::rgb(0, 0, 0, 0.1), 1));
}

// An expectation rather than an assertion: a null image is reported, yet the caller goes on to its
// later pictures. The harness is taken by reference because a test may call this several times,
// with input between the calls, to picture successive states of one tree.
void check(Harness& h, const std::string& name) {
  QImage img = h.render(2);
  EXPECT_FALSE(img.isNull());
  h.writePng(name);
}

TEST(Gallery, Stacks) {
  // The outer frame grows without limit in both directions before the background is set, so the
  // colour fills the window and not just the area of the cards. The other pictures with such a
  // frame depend on the same order.
  View v = VStack(HAlign::leading, 12, {
      card("HStack with spacer", HStack({Text("Leading"), Spacer(), Text("Trailing")})),
      card("Alignments", HStack(VAlign::top, 8, {Rectangle().fill(accent).frame(40, 60), Rectangle().fill(Color::orange()).frame(40, 30),
                                                  VStack(HAlign::trailing, 2, {Text("trailing"), Text("aligned text")})})),
      card("ZStack + overlay", ZStack({Circle().fill(accent.opacity(0.3)).frame(70, 70), Text("ZV").bold()})
                                   .overlay(Circle().strokeBorder(accent, 2), Alignment::center())),
      card("Frames", HStack(8, {Text("fill").padding(6).frame(FrameBounds{.maxWidth = infinity}).background(accent.opacity(0.2)),
                                Text("fixed 80").frame(80, 30).background(Color::orange().opacity(0.3))})),
      card("Baselines", HStack(VAlign::firstTextBaseline, 6, {Text("42").font(Font::system(28, FontWeight::bold)), Text("ms p95").foreground(Color::gray())})),
  }).padding(16).frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()}).background(surface);
  Harness h(v, {420, 520});
  check(h, "gallery-stacks.png");
}

TEST(Gallery, Text) {
  // A width of 260 with no height given makes the long texts wrap or truncate while each keeps the
  // height its lines need. The two file paths are limited to one line, so what differs between
  // them is where the ellipsis falls.
  View v = VStack(HAlign::leading, 10, {
      Text("Large title").font(Font::system(26, FontWeight::bold)),
      Text("Monospaced 12.5 digits 0123456789").font(Font::monospaced(12.5)),
      Text("Rounded design").font(Font::system(15, FontWeight::semibold, FontDesign::rounded)),
      Text("uppercase with tracking").textCase(TextCase::uppercase).tracking(1.5).font(Font::system(10, FontWeight::semibold)).foreground(Color::gray()),
      Text("A long paragraph that wraps onto several lines because the column is narrow, and is limited to three lines with a tail ellipsis when it does not fit at all.")
          .lineLimit(3).frame(260, std::nullopt, Alignment::leading()),
      Text("head truncation of a long file path /Users/someone/traces/2024/file.json").lineLimit(1).truncationMode(TruncationMode::head).frame(260, std::nullopt, Alignment::leading()),
      Text("middle truncation of a long file path /Users/someone/traces/2024/file.json").lineLimit(1).truncationMode(TruncationMode::middle).frame(260, std::nullopt, Alignment::leading()),
      Text(std::vector<TextRun>{{"Attributed "}, {"runs ", Color::red_(), FontWeight::bold}, {"in colour", accent}}),
      Text("Centred multiline\nsecond line").multilineTextAlignment(TextAlignment::center).frame(260, std::nullopt),
  }).padding(16).frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()}).background(Color::white());
  // The colour is set once at the root, so the lines above name a colour only where they want
  // another one.
  Harness h(v.foreground(ink), {320, 380});
  check(h, "gallery-text.png");
}

TEST(Gallery, Shapes) {
  // A round cap adds half the line width at each end of a dash. With a width of 2, a dash of 6
  // reads about 8 long and the gap of 4 about 2; a gap no wider than the line would close up.
  StrokeStyle dashed{.lineWidth = 2, .lineCap = LineCap::round, .dash = {6, 4}};
  View v = VStack(HAlign::leading, 14, {
      HStack(12, {Rectangle().fill(accent).frame(50, 50), RoundedRectangle(12).fill(Color::orange()).frame(50, 50),
                  Capsule().fill(Color::blue_()).frame(70, 30), Circle().fill(Color::red_()).frame(50, 50),
                  Ellipse().stroke(ink, 2).frame(70, 40)}),
      HStack(12, {RoundedRectangle(10).strokeBorder(accent, 3).frame(60, 50), RoundedRectangle(10).stroke(ink, dashed).frame(60, 50),
                  Circle().trim(0, 0.7).stroke(accent, StrokeStyle{.lineWidth = 5, .lineCap = LineCap::round}).frame(50, 50),
                  UnevenRoundedRectangle({16, 0, 16, 0}).fill(Color::yellow()).frame(60, 50),
                  PathShape([](const Rect& r) {
                    // A quadratic curve passes halfway between its control point and the middle of
                    // its chord. With the control point one height above the rectangle, the crest
                    // just touches the top edge: for y 0 and height 50, the ends lie at 50, the
                    // control point at -50 and the crest at 0.
                    QPainterPath p;
                    p.moveTo(r.x, r.maxY());
                    p.quadTo(r.midX(), r.y - r.height, r.maxX(), r.maxY());
                    p.closeSubpath();
                    return p;
                  }).fill(Color::green_()).frame(60, 50)}),
      HStack(12, {RoundedRectangle(8).fill(LinearGradient{Gradient::colors({accent, Color::blue_()}), UnitPoint::topLeading(), UnitPoint::bottomTrailing()}).frame(90, 60),
                  Circle().fill(RadialGradient{Gradient::colors({Color::white(), Color::orange()}), UnitPoint::center(), 0, 35}).frame(60, 60),
                  Text("shadow").padding(10).background(Color::white()).clipShape(RoundedRectangle(8)).shadow(Color::black().opacity(0.3), 8, 0, 4),
                  Text("rotated").padding(6).background(accent.opacity(0.2)).rotationEffect(-12),
                  Text("scaled").scaleEffect(1.4).opacity(0.6)}),
  }).padding(20).frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()}).background(surface);
  Harness h(v, {460, 300});
  check(h, "gallery-shapes.png");
}

// The starting values give the picture both kinds of state at once: one toggle on and one off, a
// slider part of the way along, a field with text and a picker choice that is not the first.
struct ControlsDemo {
  struct State {
    bool on = true;
    bool sw = false;
    double level = 0.4;
    std::string text = "query";
    size_t seg = 1;
  };
  // Each control is bound to its own member of the one `State`, so none changes another. The
  // second field is bound to a constant empty string instead, which keeps its placeholder on show.
  View body(State& s, Context& ctx) const {
    return VStack(HAlign::leading, 12, {
        HStack(8, {Button("Bordered", [] {}), Button("Prominent", [] {}).buttonStyle(BorderedProminentButtonStyle{}),
                   Button("Plain", [] {}).buttonStyle(PlainButtonStyle{}), Button("Disabled", [] {}).disabled()}),
        HStack(16, {Toggle("Checkbox", ctx.binding(s, &State::on)), Toggle("Switch", ctx.binding(s, &State::sw)).toggleStyle(std::make_shared<SwitchToggleStyle>())}),
        Slider(ctx.binding(s, &State::level)).frame(240, std::nullopt),
        TextField("Search", ctx.binding(s, &State::text)).frame(240, std::nullopt),
        TextField("Placeholder shows when empty", Binding<std::string>::constant("")).frame(240, std::nullopt),
        PickerIndexed("Range", ctx.binding(s, &State::seg), {"1h", "24h", "7d"}).pickerStyle(PickerStyle::segmented),
        HStack(12, {Menu("Menu", {Button("One", [] {})}), ProgressView(), ProgressView(0.6).frame(120, std::nullopt)}),
        HStack(10, {Image("magnifyingglass"), Image("chevron.left"), Image("clock").font(Font::system(18)), Image("no.such.symbol")}),
    }).padding(16).frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()}).background(surface);
  }
};

TEST(Gallery, Controls) {
  Harness h(ControlsDemo{}, {420, 360});
  check(h, "gallery-controls.png");
  // Pressed only after the first picture is made, as the menu stays open from here on.
  h.press("Menu");
  check(h, "gallery-controls-menu-open.png");
}

TEST(Gallery, SelectionAndMenuKeys) {
  // Kept in a variable because the same string is needed below to find the text again.
  const std::string line = "Selectable: drag across these words to copy them";
  View v = VStack(HAlign::leading, 14, {
      Text(line).textSelection(true),
      Menu("Sort by", {MenuItem("Newest first", true, [] {}), MenuItem("Oldest first", false, [] {}),
                       MenuItem("Slowest first", false, [] {})}),
      Spacer(),
  }).padding(16).frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()}).background(surface);
  Harness h(v.foreground(ink), {380, 220});
  Rect f = h.findText(line).frame();
  // The ends are fractions of the laid-out width, so the drag covers part of the line whatever the
  // font measures. For a text 300 wide at x 16 it runs from 91 to 196.
  h.drag({f.x + f.width * 0.25, f.midY()}, {f.x + f.width * 0.6, f.midY()});
  check(h, "gallery-text-selection.png");
  h.press("Sort by");
  // The arrow keys come after the press, which opens the menu they move in. No key that chooses an
  // item follows, so the menu is still there for the picture.
  h.key(KeyEquivalent::downArrow);
  h.key(KeyEquivalent::downArrow);
  check(h, "gallery-menu-keyboard.png");
}

TEST(Gallery, ScrollAndGrids) {
  View list = ScrollView(LazyVStack(HAlign::leading, 0, {
      Section(Text("Pinned section A").bold().padding(6).frame(FrameBounds{.maxWidth = infinity, .alignment = Alignment::leading()}).background(Color::rgb(0.9, 0.95, 0.95)),
              {ForEach(30, [](size_t i) { return View(Text("Row " + std::to_string(i)).padding(6)); })}),
      Section(Text("Pinned section B").bold().padding(6).frame(FrameBounds{.maxWidth = infinity, .alignment = Alignment::leading()}).background(Color::rgb(0.95, 0.9, 0.95)),
              {ForEach(30, [](size_t i) { return View(Text("Other " + std::to_string(i)).padding(6)); })}),
  }, true)).frame(200, 300);
  Views cells;
  // The opacity climbs from 0.15 for the first cell to 0.79 for the ninth, so it stays below 1;
  // many more cells at this step would pass it.
  for (int i = 0; i < 9; ++i)
    cells.push_back(RoundedRectangle(6).fill(accent.opacity(0.15 + 0.08 * i)).frame(std::nullopt, 40).overlay(Text(std::to_string(i))));
  // Four columns of 60 would need 240, more than the width of 220, so the nine cells fall into
  // three columns. The vector is moved from here and must not be used afterwards.
  View grid = LazyVGrid({GridItem::adaptive(60)}, 8, std::move(cells)).frame(220, std::nullopt);
  // In the last row one cell takes two columns, so two cells fill the three columns that the rows
  // above set up.
  View table = Grid(HAlign::leading, 12, 4, {GridRow({Text("Model").bold(), Text("Calls").bold(), Text("p95").bold()}),
                                            GridRow({Text("gpt-large"), Text("1,204"), Text("820 ms")}),
                                            GridRow({Text("small"), Text("88"), Text("95 ms")}),
                                            GridRow({gridCellColumns(Text("spanning two columns").foreground(Color::gray()), 2), Text("!")})});
  Harness h(HStack(VAlign::top, 16, {list, VStack(HAlign::leading, 16, {grid, table})}).padding(12).background(Color::white()), {500, 330});
  // The point must lie over the list for the list to scroll; it is 200 by 300 and stands at the
  // left, inside 12 of padding. The distance is more than twice its height, so the picture shows
  // it well away from its start.
  h.scroll({100, 150}, 0, 620);
  check(h, "gallery-scroll.png");
}

TEST(Gallery, CanvasAndTable) {
  // Positions follow the size handed in, so the chart fits whatever frame it is given; the numbers
  // below are for the 360 by 140 set at its end.
  View chart = Canvas([](GraphicsContext& g, Size s) {
                 QPainterPath grid;
                 // Starts at 1 and stops before 4, leaving out the top and bottom edges: lines at
                 // 35, 70 and 105.
                 for (int i = 1; i < 4; ++i) {
                   grid.moveTo(0, s.height * i / 4);
                   grid.lineTo(s.width, s.height * i / 4);
                 }
                 g.stroke(grid, Color::rgb(0, 0, 0, 0.1), 1);
                 QPainterPath line;
                 // Both ends are included, 41 points 9 apart, so the last one lies on the right
                 // edge at 360.
                 for (int i = 0; i <= 40; ++i) {
                   // The sine is subtracted because y grows downwards. The curve starts at 70 and
                   // stays between 21 and 119, clear of both edges. Dividing by 5.0 keeps the
                   // fraction; a whole-number division would turn the curve into steps.
                   double x = s.width * i / 40, y = s.height * (0.5 - 0.35 * std::sin(i / 5.0));
                   // Without the move, the path would begin at the origin and draw a line from the
                   // corner to the first point.
                   if (i == 0) line.moveTo(x, y); else line.lineTo(x, y);
                 }
                 // Copied before the bottom corners are added, so `line` stays open and its stroke
                 // does not run round the filled area.
                 QPainterPath area = line;
                 area.lineTo(s.width, s.height);
                 area.lineTo(0, s.height);
                 area.closeSubpath();
                 g.fill(area, LinearGradient{Gradient::colors({accent.opacity(0.35), accent.opacity(0)})});
                 // Stroked after the fill, so the line lies over the gradient.
                 g.stroke(line, accent, StrokeStyle{.lineWidth = 2, .lineCap = LineCap::round, .lineJoin = LineJoin::round});
                 QPainterPath arc;
                 // Moves to the start of the arc without drawing; the rectangle and angle must
                 // match those of the next call, or a stray line would join the two. Angle 90 is
                 // the top of the circle, and a negative sweep runs clockwise, so 250 degrees ends
                 // a little short of the leftmost point, coming from below.
                 arc.arcMoveTo(QRectF(s.width - 60, 10, 40, 40), 90);
                 arc.arcTo(QRectF(s.width - 60, 10, 40, 40), 90, -250);
                 g.stroke(arc, Color::orange(), StrokeStyle{.lineWidth = 4, .lineCap = LineCap::round});
                 g.draw("latency", {8, 8}, Font::system(11, FontWeight::semibold), Color::gray(), UnitPoint::topLeading());
               }).frame(360, 140);
  // Each cell is made from its row number alone. The duration takes the remainder after
  // multiplying, so row 1 shows 157 ms and row 11, where 407 wraps to 7, shows 127 ms. Rows 3, 7
  // and 11 of the twelve read as errors.
  std::vector<TableColumn> cols{{"Span", 140, 40, [](size_t r) { return Text("llm.call." + std::to_string(r)); }},
                                {"Duration", 80, 40, [](size_t r) { return Text(std::to_string(120 + r * 37 % 400) + " ms").monospacedDigit(); }},
                                {"Status", 80, 40, [](size_t r) { return Text(r % 4 == 3 ? "error" : "ok").foreground(r % 4 == 3 ? Color::red_() : Color::green_()); }}};
  size_t selected = 2;
  // The getter reads `selected` by reference, so that variable must outlive the harness; being
  // declared first, it does. The setter drops what it is given, which keeps row 2 selected.
  View table = Table(cols, 12, Binding<std::optional<size_t>>{[&] { return std::optional<size_t>(selected); }, [](std::optional<size_t>) {}}).frame(360, 180);
  Harness h(VStack(HAlign::leading, 12, {chart, table}).padding(12).background(Color::white()), {384, 360});
  check(h, "gallery-canvas-table.png");
}

}  // namespace
