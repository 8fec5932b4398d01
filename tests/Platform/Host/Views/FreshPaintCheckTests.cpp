// The paint check's fresh repaint: a window whose picture comes from something it kept past what
// it shows (a frame its parent gave an older, shorter text; a kept picture or canvas's pixels) is
// the same as its whole repaint, which keeps the same things, but not as a repaint that lays the
// tree out afresh and makes every picture anew. A sound window agrees with both, and the check
// leaves the window's own layout as it was.
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Platform/Host/PaintCheck.h"
#include "Platform/Host/ViewHostContent.h"
#include "Platform/Host/Window.h"
#include "Platform/UI/CachedCanvas.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/KeyedPicture.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/UI.h"
#include "Platform/UI/ViewNode.h"
#include "tests/Platform/Host/HostTestSupport.h"
#include "tests/support/RunQtEvents.h"

namespace host = platform::host;
namespace ui = platform::ui;

namespace {

// What the fixture shows moves on when this does, behind the view tree's back.
using Generation = std::shared_ptr<int>;

ui::Color inkOf(int generation) { return generation % 2 ? ui::Color::rgb8(40, 200, 90) : ui::Color::rgb8(220, 60, 40); }

// A row of letter cells, as wide as its words: "9s" at first, "10s and on" after. Told of new
// words, it is only painted again, within the frame it was given for the old ones, as a text
// refreshed in place in its parent's old frame is.
class GrowingWordsNode final : public ui::ViewNode {
 public:
  explicit GrowingWordsNode(Generation g) : generation(std::move(g)) {}
  const void* kind() const override { return ui::kindOf<GrowingWordsNode>(); }
  const char* debugName() const override { return "GrowingWords"; }
  std::string words() const { return *generation ? "10s and on" : "9s"; }
  ui::Size sizeThatFits(ui::Element&, ui::ProposedSize) const override { return {8.0 * double(words().size()), 12}; }
  void place(ui::Element& el, const ui::Rect& r) const override { el.frame = r; }
  void paint(ui::Element& el, ui::Painter& p) const override {
    p.q.save();
    p.q.setClipRect(ui::toQRect(el.frame), Qt::IntersectClip);
    for (std::size_t i = 0; i < words().size(); ++i)
      p.q.fillRect(QRectF(el.frame.x + 8.0 * double(i) + 1, el.frame.y + 2, 6, 8), QColor(230, 230, 240));
    p.q.restore();
  }
  Generation generation;
};

// Fills its frame with the generation's colour, read as it paints.
class GenerationFillNode final : public ui::ViewNode {
 public:
  explicit GenerationFillNode(Generation g) : generation(std::move(g)) {}
  const void* kind() const override { return ui::kindOf<GenerationFillNode>(); }
  ui::Size sizeThatFits(ui::Element&, ui::ProposedSize) const override { return {40, 20}; }
  void place(ui::Element& el, const ui::Rect& r) const override { el.frame = r; }
  void paint(ui::Element& el, ui::Painter& p) const override { p.q.fillRect(ui::toQRect(el.frame), inkOf(*generation).toQColor()); }
  Generation generation;
};

ui::View onGround(ui::View v) {
  return ui::HStack({std::move(v), ui::Spacer()}).padding(20).background(ui::ShapeStyle(ui::Color::rgb(0.1, 0.1, 0.12)));
}

struct StaleCase {
  const char* name;
  std::function<ui::View(Generation)> view;
  // The window lays the words out again (as a sound refresh does) once they change.
  bool laidOutAgain = false;
  // Whether only the fresh repaint tells the window's picture apart.
  bool stale = true;
};

const StaleCase kCases[] = {
    {"WordsGrownInTheirOldFrame", [](Generation g) { return onGround(ui::View(std::make_shared<GrowingWordsNode>(g))); }},
    {"WordsLaidOutAgain", [](Generation g) { return onGround(ui::View(std::make_shared<GrowingWordsNode>(g))); }, true,
     false},
    {"KeyedPictureKeptPastItsContent",
     [](Generation g) { return onGround(ui::keyedPicture(7, ui::View(std::make_shared<GenerationFillNode>(g)))); }},
    {"CachedCanvasKeptPastItsDrawing",
     [](Generation g) {
       return onGround(ui::CachedCanvas(ui::AnyValue(7), [g](ui::GraphicsContext& c, ui::Size s) {
                         c.fill(ui::Rectangle(), ui::Rect(0, 0, s.width, s.height), ui::ShapeStyle(inkOf(*g)));
                       }).frame(40, 20));
     }},
};

void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }

ui::Element* findNode(ui::Element& root, const char* name) {
  ui::Element* found = nullptr;
  root.visit([&](ui::Element& e) {
    if (!found && e.node && std::string(e.node->debugName()) == name) found = &e;
  });
  return found;
}

class FreshPaintCheck : public ::testing::TestWithParam<StaleCase> {};

TEST_P(FreshPaintCheck, SeesWhatTheWindowKeptPastWhatItShows) {
  const StaleCase& c = GetParam();
  hosttest::app();
  auto generation = std::make_shared<int>(0);
  host::Window w({.title = "Growing", .initialSize = {240, 80}});
  auto content = std::make_unique<host::ViewHostContent>(c.view(generation));
  host::ViewHostContent& hosted = *content;
  w.setContent(std::move(content));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.qtWindow()));
  skorvel::test::runQtEvents(30);
  // Painted twice the same: the pictures are kept from here on.
  for (int i = 0; i < 2; ++i) w.view()->repaint();
  {
    host::PaintCheck::Recording check(host::Repaint::fresh);
    w.view()->repaint();
    ASSERT_EQ(check.take(), "") << "before anything changed";
  }

  *generation = 1;
  ui::Element* words = findNode(*hosted.viewHost().rootElement(), "GrowingWords");
  if (c.laidOutAgain) {
    ASSERT_NE(words, nullptr);
    words->invalidateLayout();
    hosted.advanceFrame(hosted.viewHost().now());
  }
  const ui::Rect keptFrame = words ? words->frame : ui::Rect();
  {
    host::PaintCheck::Recording check;
    w.view()->repaint();
    EXPECT_EQ(check.take(), "") << "the whole repaint keeps what the window keeps";
  }
  host::PaintCheck::Recording check(host::Repaint::fresh);
  w.view()->repaint();
  if (!c.stale) {
    EXPECT_EQ(check.take(), "");
    return;
  }
  ASSERT_FALSE(check.mismatches().empty());
  const host::PaintMismatch& m = check.mismatches().front();
  EXPECT_EQ(m.against, host::Repaint::fresh);
  EXPECT_EQ(m.window, "Growing");
  EXPECT_TRUE(QRect(20, 20, 200, 40).contains(m.area)) << m.description();
  EXPECT_NE(m.description().find("unlike its fresh repaint"), std::string::npos) << m.description();
  // The window's own layout goes on as it was: the fresh repaint's frames were its own.
  if (words) EXPECT_EQ(words->frame, keptFrame);
  check.take();
  w.view()->repaint();
  EXPECT_FALSE(check.mismatches().empty()) << "a stale layout stays stale after the check";
}

INSTANTIATE_TEST_SUITE_P(Cases, FreshPaintCheck, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
