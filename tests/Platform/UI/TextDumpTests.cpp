// The text dump of a laid-out tree: what is visible, in reading order, with its role and frame.
#include <gtest/gtest.h>

#include <map>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

std::vector<std::string> lines(View v, Size size = {300, 200}) {
  Harness h(std::move(v), size);
  std::vector<std::string> out;
  for (const auto& entry : visibleTexts(h.host())) out.push_back(entry.role + ":" + entry.text);
  return out;
}

using Lines = std::vector<std::string>;

TEST(TextDump, RolesAndWhatSpeaksForItsChildren) {
  struct Case {
    const char* name;
    View view;
    Lines expected;
  };
  const Case cases[] = {
      {"texts in tree order", VStack({Text("First"), HStack({Text("Second"), Text("Third")})}),
       {"text:First", "text:Second", "text:Third"}},
      {"a button says its label once", VStack({Button("Reload", [] {})}), {"button:Reload"}},
      {"an explicit label names the button", VStack({Button(Image("xmark"), [] {}).accessibilityLabel("Dismiss error")}),
       {"button:Dismiss error"}},
      {"a combined element reads its parts", VStack({HStack({Text("Healthy"), Text("12 ms")}).accessibilityCombine()}),
       {"label:Healthy, 12 ms"}},
      // Symbols never read their names: a decorative one says nothing, one with a meaning says it.
      {"a decorative symbol in a button says nothing", VStack({Button(HStack({Text("Open trace"), Image("arrow.up.right")}), [] {})}),
       {"button:Open trace"}},
      {"a symbol with a meaning says it", VStack({HStack({Image("plus"), Text("New")}).accessibilityCombine()}), {"label:Add, New"}},
      {"a symbol alone keeps its name", VStack({Image("chevron.right")}), {"image:chevron.right"}},
      {"a labelled container", VStack({HStack({Text("3"), Text("traces")}).accessibilityLabel("3 traces")}),
       {"label:3 traces"}},
      {"a value follows its label", VStack({Text("CPU").accessibilityLabel("Load").accessibilityValue("42%")}),
       {"label:Load", "value:42%"}},
      {"hidden views say nothing", VStack({Text("seen"), Text("unseen").accessibilityHidden(), Text("ghost").hidden()}),
       {"text:seen"}},
      {"transparent views say nothing", VStack({Text("faded").opacity(0), Text("kept")}), {"text:kept"}},
  };
  for (const auto& c : cases) EXPECT_EQ(lines(c.view), c.expected) << c.name;
}

// A view laid out but not yet shown (before its entrance) is found by its identifier; one the
// content does not hold, or one a condition left out, is not.
TEST(TextDump, LaidOutIdentifiersAreFoundShownOrNot) {
  Harness h(VStack({Text("Rows").opacity(0).accessibilityIdentifier("rows"),
                    If(false, Text("Later").accessibilityIdentifier("later"), EmptyView())}),
            {300, 200});
  EXPECT_TRUE(laysOutIdentifier(h.host(), "rows"));
  EXPECT_FALSE(laysOutIdentifier(h.host(), "later"));
  EXPECT_FALSE(laysOutIdentifier(h.host(), "row"));
  EXPECT_TRUE(laysOutAnyIdentifier(h.host(), {"steps", "rows"}));
  EXPECT_FALSE(laysOutAnyIdentifier(h.host(), {"steps", "later"}));
  EXPECT_TRUE(visibleTexts(h.host()).empty());
}

TEST(TextDump, ClippedElementsAreLeftOut) {
  // The second text is placed below the clipped frame's bottom edge.
  View clipped = VStack(0, {Text("inside").frame(100, 20), Text("outside").frame(100, 20)}).frame(100, 20, Alignment::top()).clipped();
  EXPECT_EQ(lines(VStack({clipped})), (Lines{"text:inside"}));
  // Outside the window altogether: the second text's centre lies below its bottom edge.
  View tall = VStack(0, {Text("top").frame(100, 150), Text("below").frame(100, 150)})
                  .frame(300, 200, Alignment::top());
  EXPECT_EQ(lines(tall, {300, 200}), (Lines{"text:top"}));
  // Those pushed off the window are listed apart; one a clip inside the window hides is not.
  auto past = [](View v) {
    Harness h(std::move(v), {300, 200});
    Lines out;
    for (const auto& entry : textsPastTheWindow(h.host())) out.push_back(entry.role + ":" + entry.text);
    // Gathering them on the way changes nothing of what shows.
    std::vector<VisibleText> alsoPast;
    EXPECT_EQ(visibleTexts(h.host(), alsoPast), visibleTexts(h.host()));
    return out;
  };
  EXPECT_EQ(past(tall), (Lines{"text:below"}));
  EXPECT_EQ(past(VStack({clipped})), Lines{});
  EXPECT_EQ(past(VStack(0, {Text("top").frame(100, 150), Button("Below", [] {}).frame(100, 150)}).frame(300, 200, Alignment::top())),
            (Lines{"button:Below"}));
}

// A text drawn cut says so and what it draws, so a check can tell "c…2" from the whole name; a
// text that fits says nothing more, and one its clip cuts is marked clipped.
TEST(TextDump, TextsDrawnCutCarryWhatTheyDraw) {
  Harness h(VStack(0, {Text("chat claude-3-5-sonnet-20241022").lineLimit(1).truncationMode(TruncationMode::middle).frame(60, 20),
                       Text("whole").frame(100, 20),
                       HStack({Text("runs past its clip").fixedSize()}).frame(80, 20, Alignment::leading()).clipped()}),
            {300, 200});
  auto all = visibleTexts(h.host());
  ASSERT_EQ(all.size(), 3u);
  ASSERT_TRUE(all[0].drawnCut.has_value());
  EXPECT_NE(all[0].drawnCut->find("\u2026"), std::string::npos);
  EXPECT_LT(all[0].drawnCut->size(), all[0].text.size());
  EXPECT_FALSE(all[0].clipped);
  EXPECT_EQ(textDumpLine(all[0]).substr(textDumpLine(all[0]).find('\t')),
            "\ttext\tchat claude-3-5-sonnet-20241022\tcut\t" + *all[0].drawnCut);
  EXPECT_FALSE(all[1].drawnCut.has_value());
  EXPECT_FALSE(all[1].clipped);
  EXPECT_TRUE(all[2].clipped);
  EXPECT_TRUE(textDumpLine(all[2]).ends_with("\tclipped"));
}

// A button speaks for its texts; where one of them is drawn cut, the button's line says so with
// what that text draws, and a button whose texts fit says nothing more.
TEST(TextDump, AControlWithATextDrawnCutSaysSo) {
  auto row = [](double width) {
    return Button(HStack({Text("chat claude-3-5-sonnet-20241022").lineLimit(1).truncationMode(TruncationMode::middle), Text("1.2s").fixedSize()})
                      .frame(width, 20, Alignment::leading()),
                  [] {})
        .accessibilityLabel("Select span chat claude-3-5-sonnet-20241022");
  };
  Harness h(VStack(0, {row(90), row(290)}), {300, 200});
  auto all = visibleTexts(h.host());
  ASSERT_EQ(all.size(), 2u);
  ASSERT_TRUE(all[0].drawnCut.has_value());
  EXPECT_NE(all[0].drawnCut->find("\u2026"), std::string::npos);
  EXPECT_TRUE(textDumpLine(all[0]).ends_with("\tcut\t" + *all[0].drawnCut));
  EXPECT_FALSE(all[1].drawnCut.has_value());
}

// What the layout check asks of the walk: the texts an opaque fill painted after them covers
// (and the dump's mark), those their view may cut, and a scroll view squeezed out of room.
TEST(TextDump, TheLaidOutWindowMarksCoveredTextsAndScrollsWithoutRoom) {
  const Color opaque = Color::rgb(0.1, 0.1, 0.1);
  Harness h(VStack(0, {ZStack(Alignment::trailing(), {HStack(0, {Text("SPAN").frame(200, 20, Alignment::leading()), Text("TOKENS").fixedSize()})
                                                           .frame(300, 30, Alignment::leading()),
                                                       Rectangle().fill(opaque).frame(110, 30)}),
                       Text("run_5a4f4c5600000001").lineLimit(1).truncationMode(TruncationMode::middle).cutsOnPurpose().frame(60, 20),
                       Text("on its own panel").background(Rectangle().fill(opaque)),
                       ScrollView(VStack({Text("Quality gates"), Text("Trend")}).padding(16)).frame(300, 10)}),
            {300, 200});
  const LaidOutWindow laidOut = laidOutWindow(h.host());
  std::map<std::string, const VisibleText*> byText;
  for (const auto& t : laidOut.shown) byText[t.text] = &t;
  ASSERT_TRUE(byText.contains("TOKENS") && byText.contains("SPAN") && byText.contains("on its own panel"));
  ASSERT_TRUE(byText["TOKENS"]->coveredBy.has_value());
  EXPECT_NEAR(byText["TOKENS"]->coveredBy->x, 190, 0.5);
  EXPECT_TRUE(textDumpLine(*byText["TOKENS"]).ends_with("\tcovered"));
  EXPECT_FALSE(byText["SPAN"]->coveredBy.has_value());
  EXPECT_FALSE(byText["on its own panel"]->coveredBy.has_value());  // its background is painted first
  EXPECT_LT(byText["SPAN"]->paintOrder, byText["TOKENS"]->paintOrder);
  ASSERT_TRUE(byText.contains("run_5a4f4c5600000001"));
  EXPECT_TRUE(byText["run_5a4f4c5600000001"]->drawnCut.has_value());
  EXPECT_TRUE(byText["run_5a4f4c5600000001"]->cutsOnPurpose);
  EXPECT_FALSE(byText["SPAN"]->cutsOnPurpose);
  ASSERT_EQ(laidOut.withoutRoom.size(), 1u);
  EXPECT_EQ(laidOut.withoutRoom[0].role, "scroll");
  EXPECT_EQ(laidOut.withoutRoom[0].text, "Quality gates");
  EXPECT_NEAR(laidOut.withoutRoom[0].frame.height, 10, 0.5);
  // The plain walk marks nothing: covering is the check's question.
  for (const auto& t : visibleTexts(h.host())) EXPECT_FALSE(t.coveredBy.has_value()) << t.text;
}

TEST(TextDump, LinesCarryWholePointFramesAndOneLineOfText) {
  VisibleText entry{Rect(10.4, 20.6, 99.5, 14), "text", "two\nlines\tand tab"};
  EXPECT_EQ(textDumpLine(entry), "10,21,100,14\ttext\ttwo lines and tab");
  // Frames are the laid-out ones, in root coordinates.
  Harness h(Text("Hello").position(100, 50), {300, 200});
  auto all = visibleTexts(h.host());
  ASSERT_EQ(all.size(), 1u);
  EXPECT_NEAR(all[0].frame.midX(), 100, 0.5);
  EXPECT_NEAR(all[0].frame.midY(), 50, 0.5);
  EXPECT_GT(all[0].frame.width, 10);
}

}  // namespace
