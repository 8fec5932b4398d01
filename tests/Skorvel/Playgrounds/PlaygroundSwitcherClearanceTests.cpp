// Over every design of every playground, at its window's default size and at 1280 x 800: no text
// of the design lies under the floating switcher (40 % or more of its box).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/PlaygroundStage.h"
#include "Skorvel/Playgrounds/PlaygroundWindow.h"

namespace skorvel::playgrounds::test {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

// A text dump entry carries a frame but no element, so the switcher's own labels can only be told
// from design texts by comparing frames. That is why the inner frames are kept next to the outer
// one.
struct Switcher {
  ui::Rect frame;
  std::vector<ui::Rect> own;  // the frames of everything inside it
};

// Walks the whole tree, and the check on found makes the first match win. Gives nullopt when no
// element carries the identifier, which the test treats as a failure of its own.
std::optional<Switcher> findSwitcher(ui::Element& root) {
  std::optional<Switcher> found;
  root.visit([&](ui::Element& e) {
    if (found || !e.node) return;
    const auto* a11y = e.node->accessibility();
    if (!a11y || a11y->identifier != kPlaygroundSwitcherIdentifier) return;
    found = Switcher{.frame = e.frame, .own = {}};
    e.visit([&](ui::Element& inside) { found->own.push_back(inside.frame); });
  });
  return found;
}

// Half a unit of slack on each side absorbs layout rounding. All four values must agree, so a
// design text that merely starts at the same corner as a switcher label still counts as a design
// text.
bool sameFrame(const ui::Rect& a, const ui::Rect& b) {
  return std::abs(a.x - b.x) < 0.5 && std::abs(a.y - b.y) < 0.5 && std::abs(a.width - b.width) < 0.5 &&
         std::abs(a.height - b.height) < 0.5;
}

// The area shared by two rectangles. Both sides are checked for being positive because two
// negative ones, from rectangles apart in both directions, would multiply to a positive area.
// Rectangles that only touch give 0.
double overlap(const ui::Rect& a, const ui::Rect& b) {
  const double w = std::min(a.maxX(), b.maxX()) - std::max(a.x, b.x);
  const double h = std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// The design's texts that lie 40 % or more under the switcher, as text dump lines.
std::vector<std::string> textsUnderTheSwitcher(ui::ViewHost& host) {
  std::vector<std::string> under;
  const auto switcher = findSwitcher(*host.rootElement());
  if (!switcher) return under;
  for (const auto& entry : ui::visibleTexts(host)) {
    const double area = entry.frame.width * entry.frame.height;
    // The share is taken of the text's box, not the switcher's: a 50 x 10 text with 25 x 10
    // covered has 250 of 500 and is reported. Empty boxes are skipped first, since 0 < 0 is false
    // and they would otherwise pass as covered.
    if (area <= 0 || overlap(entry.frame, switcher->frame) < 0.4 * area) continue;
    bool ownText = false;
    for (const auto& frame : switcher->own) ownText = ownText || sameFrame(frame, entry.frame);
    if (!ownText) under.push_back(ui::textDumpLine(entry));
  }
  return under;
}

TEST(PlaygroundSwitcherClearance, NoDesignTextLiesUnderTheSwitcher) {
  ui::test::ensureApplication();
  platform::concurrency::ManualExecutor executor;
  // Work posted to the main executor waits until the loops below call runUntilIdle, so the test
  // decides when it runs.
  platform::concurrency::setMainExecutor(&executor);
  FixedPlaygroundClock clock(platform::foundation::dateFromUnixSeconds(1'750'000'000));
  std::size_t designs = 0;
  for (std::string_view name : playgroundNames()) {
    const PlaygroundDescriptor& playground = **findPlayground(name);
    for (const auto& variant : playground.variants) {
      ++designs;
      for (const ui::Size size : {playground.window.contentSize, ui::Size{1280, 800}}) {
        SCOPED_TRACE(std::string(name) + " " + variant.rawValue + " at " + std::to_string(int(size.width)) + "x" +
                     std::to_string(int(size.height)));
        {
          ui::test::Harness h(playgroundContentView(playground.window, playground.makeRoot(variant.rawValue)), size);
          // Draining and advancing alternate because each can cause work for the other. The design
          // gets 900 ms in all before it is measured.
          for (int i = 0; i < 3; ++i) {
            executor.runUntilIdle();
            h.advance(300ms);
          }
          // textsUnderTheSwitcher gives an empty list when there is no switcher, so without this
          // check the next line would pass for nothing.
          ASSERT_TRUE(findSwitcher(*h.host().rootElement())) << "no switcher";
          EXPECT_EQ(textsUnderTheSwitcher(h.host()), std::vector<std::string>{});
        }
        // Runs after the harness has gone out of scope, so work left over from this design is not
        // carried into the next one.
        executor.runUntilIdle();
      }
    }
  }
  // Counts each variant once, not once per size, and keeps the loops from passing over a shortened
  // catalog. Adding or removing a design means changing this number.
  EXPECT_EQ(designs, 51u);  // the trace viewer and the onboarding flow have no switcher
  platform::concurrency::setMainExecutor(nullptr);
}

}  // namespace
}  // namespace skorvel::playgrounds::test
