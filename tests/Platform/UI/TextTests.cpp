// Text measurement: ideal size, wrapping, line limits, truncation and scaling.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/TextKeptTail.h"
#include "Platform/UI/TextLayoutTesting.h"
#include "Platform/UI/UI.h"

#include <QFontInfo>
#include <algorithm>
#include <memory>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ensureApplication(); }
  TextOptions opts(std::optional<int> lines = std::nullopt) {
    TextOptions o;
    o.font = Font::system(13);
    o.lineLimit = lines;
    return o;
  }
};

TEST_F(TextTest, IdealSizeIsOneLine) {
  auto r = layoutText("Hello world", opts(), std::nullopt, std::nullopt);
  EXPECT_GT(r->size.width, 40);
  EXPECT_EQ(r->lines.size(), 1u);
  EXPECT_FALSE(r->truncated);
}

TEST_F(TextTest, WrapsToTheProposedWidth) {
  auto ideal = layoutText("one two three four five six", opts(), std::nullopt, std::nullopt);
  auto r = layoutText("one two three four five six", opts(), ideal->size.width / 2, std::nullopt);
  EXPECT_GE(r->lines.size(), 2u);
  EXPECT_LE(r->size.width, ideal->size.width / 2 + 0.01);
  EXPECT_GT(r->size.height, ideal->size.height);
}

// A key too long for its column breaks after a dot or an underscore, never inside a word; the
// lines keep the text's own characters and positions.
TEST_F(TextTest, LongWordsBreakAfterTheChosenCharacters) {
  const QString key = "gen_ai.usage.input_tokens";
  auto o = opts();
  o.lineBreaksAfter = "._";
  // Room for "gen_ai.usage.input_tok": breaking anywhere would cut "tokens".
  const double width = layoutText("gen_ai.usage.input_tok", o, std::nullopt, std::nullopt)->size.width + 0.5;
  auto r = layoutText(key, o, width, std::nullopt);
  ASSERT_EQ(r->lines.size(), 2u);
  EXPECT_EQ(r->lines[0].text, "gen_ai.usage.input_");
  EXPECT_EQ(r->lines[1].text, "tokens");
  EXPECT_EQ(r->lines[1].start, 19);
  EXPECT_EQ(r->lines[1].length, 6);
  EXPECT_FALSE(r->truncated);
  // Without the option the same width breaks the last word.
  auto plain = layoutText(key, opts(), width, std::nullopt);
  ASSERT_EQ(plain->lines.size(), 2u);
  EXPECT_EQ(plain->lines[1].text, "ens");
  // A single word longer than the width still breaks anywhere.
  auto narrow = layoutText("tokens_", o, 12, std::nullopt);
  EXPECT_GE(narrow->lines.size(), 2u);
  // Unwrapped, the option changes nothing.
  EXPECT_EQ(layoutText(key, o, std::nullopt, std::nullopt)->lines.size(), 1u);
}

TEST_F(TextTest, LineLimitTruncatesTheLastLine) {
  auto ideal = layoutText("one two three four five six", opts(), std::nullopt, std::nullopt);
  auto r = layoutText("one two three four five six", opts(1), ideal->size.width / 2, std::nullopt);
  ASSERT_EQ(r->lines.size(), 1u);
  EXPECT_TRUE(r->truncated);
  EXPECT_TRUE(r->lines[0].text.endsWith(QChar(0x2026)));
  EXPECT_DOUBLE_EQ(r->size.height, ideal->size.height);
}

struct TruncCase {
  TruncationMode mode;
  bool startsWithEllipsis, endsWithEllipsis;
};
class Truncation : public TextTest, public ::testing::WithParamInterface<TruncCase> {};

TEST_P(Truncation, PutsTheEllipsisWhereAsked) {
  auto o = opts(1);
  o.truncation = GetParam().mode;
  auto r = layoutText("abcdefghijklmnopqrstuvwxyz0123456789", o, 80, std::nullopt);
  ASSERT_EQ(r->lines.size(), 1u);
  const QString& t = r->lines[0].text;
  EXPECT_EQ(t.startsWith(QChar(0x2026)), GetParam().startsWithEllipsis) << t.toStdString();
  EXPECT_EQ(t.endsWith(QChar(0x2026)), GetParam().endsWithEllipsis) << t.toStdString();
  EXPECT_TRUE(t.contains(QChar(0x2026)));
  EXPECT_LE(r->size.width, 80.01);
}

INSTANTIATE_TEST_SUITE_P(Modes, Truncation,
                         ::testing::Values(TruncCase{TruncationMode::head, true, false},
                                           TruncCase{TruncationMode::middle, false, false},
                                           TruncCase{TruncationMode::tail, false, true}));

// A kept tail survives the cut whole, what precedes it giving way from its end; where the tail
// itself does not fit, what precedes it goes and the truncation mode cuts the tail alone; where the
// tail is the whole text, the mode cuts the text as before.
TEST_F(TextTest, AKeptTailStaysWholeWhileTheRestGivesWay) {
  const QString text = "invoke_agent TravelAgent-proto";
  const QString tail = " TravelAgent-proto";
  const QString ellipsis(QChar(0x2026));
  const QFontMetricsF fm(fontWithTracking(Font::system(13), 0));
  const double full = fm.horizontalAdvance(text), tailWidth = fm.horizontalAdvance(tail);
  const int kept = int(tail.size());
  struct Case {
    const char* name;
    int keptTail;
    double width;
    QString expected;  // empty: as the truncation mode alone cuts it
  };
  const Case cases[] = {
      {"room for the whole text", kept, full + 1, text},
      {"room for the tail and an ellipsis only", kept, tailWidth + fm.horizontalAdvance(ellipsis) + 1, ellipsis + tail},
      {"no room for the tail", kept, tailWidth / 2, fm.elidedText("TravelAgent-proto", Qt::ElideMiddle, tailWidth / 2)},
      {"a tail as long as the text", int(text.size()) + 4, full / 2, {}},
      {"no tail kept", 0, full / 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString shown = elidedKeepingTail(fm, text, c.keptTail, TruncationMode::middle, c.width);
    EXPECT_LE(fm.horizontalAdvance(shown), c.width + 0.01) << shown.toStdString();
    EXPECT_EQ(shown, c.expected.isEmpty() ? fm.elidedText(text, Qt::ElideMiddle, c.width) : c.expected);
  }
  // Room for part of the head: it is shortened from its end, the tail follows whole.
  const double partWidth = tailWidth + fm.horizontalAdvance("invoke_a" + ellipsis) + 0.5;
  EXPECT_EQ(elidedKeepingTail(fm, text, kept, TruncationMode::middle, partWidth), "invoke_a" + ellipsis + tail);
  // A character outside the basic plane counts as one.
  const QString wide = QString("agent ") + QString::fromUcs4(U"\U0001F680x");
  EXPECT_TRUE(elidedKeepingTail(fm, wide, 2, TruncationMode::tail, fm.horizontalAdvance(wide) - 1)
                  .endsWith(QString::fromUcs4(U"\U0001F680x")));
}

// Through the view: the last line of a text cut to its frame keeps the tail, as the dump shows.
TEST_F(TextTest, TextKeepingTailCutsItsLastLineSo) {
  Harness h(TextKeepingTail("invoke_agent OpenAIWeather", 14).font(Font::system(13)).lineLimit(1).frame(140, 20), {140, 20});
  std::optional<std::string> cut;
  for (const auto& entry : visibleTexts(h.host()))
    if (entry.text == "invoke_agent OpenAIWeather") cut = entry.drawnCut;
  ASSERT_TRUE(cut.has_value());
  EXPECT_TRUE(cut->ends_with("\u2026 OpenAIWeather")) << *cut;
  EXPECT_TRUE(cut->starts_with("inv")) << *cut;
}

TEST_F(TextTest, MinimumScaleFactorShrinksBeforeTruncating) {
  auto o = opts(1);
  auto ideal = layoutText("Scaling text", o, std::nullopt, std::nullopt);
  o.minimumScaleFactor = 0.5;
  auto r = layoutText("Scaling text", o, ideal->size.width * 0.8, std::nullopt);
  EXPECT_FALSE(r->truncated);
  EXPECT_LT(r->scale, 1);
  EXPECT_GE(r->scale, 0.5);
}

// A scaled text takes the largest quarter-point size that fits: texts scaled alike share their
// font engines, and one size more would cut the text.
TEST_F(TextTest, MinimumScaleFactorTakesTheLargestQuarterPointThatFits) {
  struct Case {
    const char* text;
    std::optional<int> lines;
    double widthShare;
  };
  for (const Case& c : {Case{"Scaling text", 1, 0.8}, Case{"gpt-4o-mini-2024-07-18", 1, 0.93},
                        Case{"one two three four five six seven", 2, 0.45}}) {
    SCOPED_TRACE(c.text);
    auto o = opts(c.lines);
    auto ideal = layoutText(c.text, o, std::nullopt, std::nullopt);
    o.minimumScaleFactor = 0.5;
    const double width = ideal->size.width * c.widthShare;
    auto r = layoutText(c.text, o, width, std::nullopt);
    ASSERT_FALSE(r->truncated);
    ASSERT_LT(r->scale, 1);
    const double points = r->font.pointSizeF();
    EXPECT_NEAR(points * 4, std::round(points * 4), 1e-6);
    const double next = (points + 0.25) / o.font.qfont().pointSizeF();
    if (next < 1) {
      EXPECT_TRUE(layoutTextUncached(c.text, o, width, std::nullopt, next).truncated);
    }
  }
}

TEST_F(TextTest, ProposedHeightLimitsLines) {
  auto one = layoutText("x", opts(), std::nullopt, std::nullopt);
  auto r = layoutText("one two three four five six seven eight", opts(), 40, one->size.height * 2.5);
  EXPECT_EQ(r->lines.size(), 2u);
  EXPECT_TRUE(r->truncated);
}

TEST_F(TextTest, ReservedLinesKeepTheirHeight) {
  auto o = opts(2);
  o.reservesLineSpace = true;
  auto one = layoutText("short", opts(), std::nullopt, std::nullopt);
  auto r = layoutText("short", o, 200, std::nullopt);
  EXPECT_GT(r->size.height, one->size.height * 1.9);
}

TEST_F(TextTest, CacheReturnsTheSameLayout) {
  auto a = layoutText("cached", opts(), 100, std::nullopt);
  auto b = layoutText("cached", opts(), 100, std::nullopt);
  EXPECT_EQ(a.get(), b.get());
}

TEST_F(TextTest, UppercaseTextCaseIsShownButFoundByItsOwnText) {
  Harness h(Text("quiet").textCase(TextCase::uppercase), {200, 50});
  EXPECT_TRUE(h.findText("quiet").exists());
}

TEST_F(TextTest, TextInAStackTruncatesToTheWidth) {
  Harness h(HStack({Text("a fairly long label that cannot fit").lineLimit(1)}).frame(100, 40), {100, 40});
  EXPECT_LE(h.findText("a fairly long label that cannot fit").frame().width, 100.01);
}

// A width and height offer is cut from the width's layout; it must equal laying the text out
// afresh for that offer, whatever the options, and whichever offer came first.
TEST_F(TextTest, HeightOffersAgreeWithAFreshLayout) {
  const QString texts[] = {"one two three four five six seven eight nine ten eleven twelve",
                           "first line\nsecond line that is a little longer\n\nfourth",
                           QString(400, QChar('x')), "short"};
  struct Options {
    std::optional<int> lineLimit;
    bool reserves;
    TruncationMode truncation;
    double lineSpacing;
  };
  const Options options[] = {{std::nullopt, false, TruncationMode::tail, 0}, {std::nullopt, false, TruncationMode::middle, 3},
                             {2, false, TruncationMode::tail, 0},           {3, true, TruncationMode::head, 2},
                             {std::nullopt, false, TruncationMode::head, 3}};
  const double heights[] = {0, 10, 16, 30, 47.5, 80, 400, 100000};
  for (const QString& text : texts) {
    for (const Options& op : options) {
      TextOptions o = opts(op.lineLimit);
      o.reservesLineSpace = op.reserves;
      o.truncation = op.truncation;
      o.lineSpacing = op.lineSpacing;
      for (double width : {40.0, 90.0, 150.0}) {
        for (bool widthFirst : {true, false}) {
          clearTextLayoutCache();
          if (widthFirst) layoutText(text, o, width, std::nullopt);
          for (double height : heights) {
            const auto cut = layoutText(text, o, width, height);
            const TextLayoutResult fresh = layoutTextUncached(text, o, width, height);
            const std::string what = text.left(12).toStdString() + " w=" + std::to_string(width) + " h=" + std::to_string(height);
            EXPECT_EQ(cut->size, fresh.size) << what;
            EXPECT_EQ(cut->truncated, fresh.truncated) << what;
            ASSERT_EQ(cut->lines.size(), fresh.lines.size()) << what;
            for (size_t i = 0; i < fresh.lines.size(); ++i) {
              EXPECT_EQ(cut->lines[i].text, fresh.lines[i].text) << what << " line " << i;
              EXPECT_EQ(cut->lines[i].start, fresh.lines[i].start) << what;
              EXPECT_EQ(cut->lines[i].length, fresh.lines[i].length) << what;
              EXPECT_EQ(cut->lines[i].y, fresh.lines[i].y) << what;
              EXPECT_EQ(cut->lines[i].width, fresh.lines[i].width) << what;
              EXPECT_EQ(cut->lines[i].elided, fresh.lines[i].elided) << what;
            }
          }
        }
      }
    }
  }
}

// The faces the designs name are installed with the application (the bootstrap's font packages):
// a design must never be set in whatever face the font system falls back to.
TEST_F(TextTest, EveryFontDesignResolvesToItsNamedFace) {
  struct Case {
    FontDesign design;
    FontWeight weight;
    const char* family;
  };
  for (const Case& c : {Case{FontDesign::default_, FontWeight::regular, "Inter"}, Case{FontDesign::default_, FontWeight::bold, "Inter"},
                        Case{FontDesign::rounded, FontWeight::medium, "Inter"},
                        Case{FontDesign::monospaced, FontWeight::regular, "JetBrains Mono"},
                        Case{FontDesign::serif, FontWeight::semibold, "DejaVu Serif"},
                        Case{FontDesign::serif, FontWeight::regular, "DejaVu Serif"}}) {
    const QFontInfo info(Font::system(48, c.weight, c.design).qfont());
    EXPECT_EQ(info.family().toStdString(), c.family) << "design " << int(c.design) << ", weight " << int(c.weight);
  }
}

// Glyphs too large for the glyph cache are filled from their outlines, and an outline came out a
// hundredth of a pixel along whatever fraction of a pixel the last small glyph was drawn at: a
// large figure painted after other text differed by a few levels from the same figure painted
// first. Painted alone, after small text at a fraction of a pixel, and again, it is one picture.
TEST_F(TextTest, LargeTextPaintsAlikeWhateverWasDrawnBefore) {
  for (double size : {72.0, 96.0}) {
    const auto large = [size] {
      return Text("8,406").font(Font::system(size, FontWeight::semibold)).frame(300, 100, Alignment::topLeading());
    };
    const QImage alone = Harness(large(), {300, 100}).render(1);
    int inked = 0;
    for (int y = 0; y < alone.height(); ++y)
      for (int x = 0; x < alone.width(); ++x) inked += qGray(alone.pixel(x, y)) < 128;
    ASSERT_GT(inked, 500) << size << " pt: the figure is drawn";
    for (double fraction : {0.13, 0.3, 0.42}) {
      // The same face, small enough for the glyph cache, at a fraction of a pixel.
      Harness small(Text("small 0123456789").font(Font::system(11.5, FontWeight::semibold)).offset(fraction, 0)
                        .frame(200, 20, Alignment::topLeading()),
                    {200, 20});
      (void)small.render(1);
      EXPECT_TRUE(Harness(large(), {300, 100}).render(1) == alone) << size << " pt after small text at " << fraction << " pt";
    }
  }
}

// When the layout cache is full it drops its sets, but frees them a few for each new set after:
// freeing all of them at once held up one frame of a long table scrolled far.
TEST(TextLayoutCache, FreesTheSetsItDropsAFewAtATime) {
  test::ensureApplication();
  clearTextLayoutCache();
  TextOptions o;
  o.font = Font::system(13);
  const auto probe = textLayouts("probe", o);
  std::vector<std::weak_ptr<TextLayouts>> dropped;
  for (int i = 0; i < 30000 && textLayouts("probe", o) == probe; ++i) dropped.push_back(textLayouts(QString("text %1").arg(i), o));
  ASSERT_GT(dropped.size(), 1000u);
  ASSERT_LT(dropped.size(), 30000u) << "the cache never filled";
  dropped.pop_back();  // the set that filled it is kept
  const auto alive = [&] { return std::count_if(dropped.begin(), dropped.end(), [](const auto& w) { return !w.expired(); }); };
  EXPECT_GT(alive(), std::ptrdiff_t(dropped.size() * 9 / 10));
  for (int i = 0; i < 10000 && alive() > 0; i += 100)
    for (int k = 0; k < 100; ++k) (void)textLayouts(QString("later %1").arg(i + k), o);
  EXPECT_EQ(alive(), 0);
  clearTextLayoutCache();
}

}  // namespace
