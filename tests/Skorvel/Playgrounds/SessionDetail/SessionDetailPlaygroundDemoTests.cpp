// The playground over the Mission Control demo fleet: twelve sessions worst first, stepping, the
// designs by digit, and a design's session pick.
#include <gtest/gtest.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Models/MissionControl/FollowUp/SessionFollowUpStore.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundHost.h"
#include "Skorvel/Playgrounds/SessionDetail/CompareSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundRootView.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailVariant.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::test {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

// Runs the playground with a main executor that the test drives itself. The members are
// constructed before the constructor body, so `manual` already exists when it is installed.
class SessionDetailDemoTest : public ::testing::Test {
 protected:
  SessionDetailDemoTest() {
    ui::test::ensureApplication();
    platform::services::UserDefaults::standard().keepChangesInMemory();
    platform::concurrency::setMainExecutor(&manual);
  }
  // Uninstalls the executor while it still exists, since the destructor body runs before the
  // members are destroyed. Otherwise the global would keep pointing at a dead object.
  ~SessionDetailDemoTest() override { platform::concurrency::setMainExecutor(nullptr); }
  // The vitals design prepares its model on a worker and lands it on the main executor.
  bool shows(ui::test::Harness& h, std::string_view text, bool containing = false) {
    // Runs the main executor until the text appears or 20 seconds have passed. The condition
    // settles the harness on each try, so that a model that has just landed is laid out before the
    // search.
    manual.runUntil(
        [&] {
          h.settle();
          return containing ? h.findTextContaining(text).exists() : h.findText(text).exists();
        },
        std::chrono::seconds(20));
    // Searches once more, so a timeout shows up as false to the caller.
    return containing ? h.findTextContaining(text).exists() : h.findText(text).exists();
  }
  platform::concurrency::ManualExecutor manual;
  // Goes through the host's descriptor, which takes the design by its raw name.
  static ui::View root(SessionDetailVariant initial) {
    return SessionDetailPlaygroundHost::descriptor().makeRoot(std::string(rawValue(initial)));
  }
  // The demo is built once per process at the clock's now.
  playgrounds::FixedPlaygroundClock clock{820'000'000};
};

TEST_F(SessionDetailDemoTest, EveryDesignNamesTheSessionByOneTraceID) {
  const SessionSummary& session = SessionDetailPlaygroundData::orderedSessions().front();
  const std::string traceID = session.trace.traceID().text().substr(0, 8);
  // A trace file's name starts with the time it was written, which is no id of the session.
  std::string fileName;
  // Drops the dashes and keeps eight characters, the shape in which a file name cut down to a
  // short id would appear on screen.
  for (char c : session.id())
    if (c != '-') fileName += c;
  fileName.resize(8);
  // If the two short ids were equal, the check for the file name's absence below would contradict
  // the check for the trace id.
  ASSERT_NE(traceID, fileName);
  for (const SessionDetailVariant variant : kAllSessionDetailVariants) {
    // Names the design in any failure, since the same checks run for each of them.
    SCOPED_TRACE(std::string(rawValue(variant)));
    ui::test::Harness h(root(variant), {1600, 1000});
    EXPECT_TRUE(shows(h, traceID, true));
    for (const std::string& text : h.allTexts()) EXPECT_EQ(text.find(fileName), std::string::npos) << text;
  }
}

TEST_F(SessionDetailDemoTest, TwelveSessionsWorstFirstAndSteppingWraps) {
  const auto& ordered = SessionDetailPlaygroundData::orderedSessions();
  ASSERT_EQ(ordered.size(), 12u);
  ASSERT_EQ(SessionDetailPlaygroundData::allSessions().size(), 12u);
  // Neighbours may have equal scores; only a rise from one to the next breaks the order.
  for (std::size_t i = 1; i < ordered.size(); ++i)
    EXPECT_GE(SessionDetailPlaygroundData::score(ordered[i - 1]), SessionDetailPlaygroundData::score(ordered[i]));

  ui::test::Harness h(root(SessionDetailVariant::vitals), {1600, 1000});
  EXPECT_TRUE(shows(h, "1/12 \u00B7 Ollama"));
  EXPECT_TRUE(shows(h, "iPhone 13 \u2014 Legacy", true));
  // The comma steps back, here from the first session round to the twelfth. The two full stops
  // then step forward to the first and on to the second.
  h.key(',');
  h.advance(400ms);
  EXPECT_TRUE(h.findText("12/12 \u00B7 MLX").exists());
  h.key('.');
  h.advance(400ms);
  h.key('.');
  h.advance(400ms);
  EXPECT_TRUE(h.findText("2/12 \u00B7 Ollama").exists());
  // There are eight designs, so 9 selects nothing: the key is reported as unhandled and the
  // session stays where it was.
  EXPECT_FALSE(h.key('9'));
  h.advance(400ms);
  EXPECT_TRUE(h.findText("2/12 \u00B7 Ollama").exists());
}

// A demo session counts the failed spans of its own trace (the root fails with its children), so a
// design's header and its trace panels read one figure.
TEST_F(SessionDetailDemoTest, ErrorCountsAreTheFailedSpansOfEachTrace) {
  // Counts from the spans themselves, so the stored figure is compared with an independent one.
  auto failedSpans = [](const SessionSummary& s) {
    std::int64_t n = 0;
    for (const auto& span : s.trace.spanVector()) n += span.status.isError() ? 1 : 0;
    return n;
  };
  // Makes sure the comparison met at least one real failure; with no failing session, zero would
  // equal zero throughout. The sum runs over three lists, so a session can be counted more than
  // once.
  std::size_t failing = 0;
  for (const auto* sessions : {&SessionDetailPlaygroundData::allSessions(), &SessionDetailPlaygroundData::orderedSessions(),
                               &SessionDetailPlaygroundData::metrics().allSessions})
    for (const auto& s : *sessions) {
      EXPECT_EQ(s.errorCount, failedSpans(s)) << s.id();
      failing += s.errorCount > 0 ? 1 : 0;
    }
  EXPECT_GT(failing, 0u);

  const SessionSummary& worst = SessionDetailPlaygroundData::orderedSessions().front();
  ui::test::Harness h(root(SessionDetailVariant::atlas), {1600, 1000});
  h.advance(500ms);
  EXPECT_TRUE(h.findText(std::to_string(failedSpans(worst)) + " ERRORS").exists());
}

TEST_F(SessionDetailDemoTest, DigitsShowAtlasAndANewSessionStartsItAfresh) {
  ui::test::Harness h(root(SessionDetailVariant::vitals), {1600, 1000});
  // Digits pick designs by their place in the catalogue, counted from one: 8 is the atlas.
  h.key('8');
  h.advance(500ms);
  EXPECT_TRUE(h.findText("ATLAS").exists());
  EXPECT_TRUE(h.findText("LEGEND").exists());
  const std::string first = SessionDetailPlaygroundData::orderedSessions()[0].trace.orderedSpans().front().name;
  EXPECT_TRUE(h.findText(first).exists());
}

TEST_F(SessionDetailDemoTest, ARelatedCardPicksItsSessionInTheSameDesign) {
  ui::test::Harness h(root(SessionDetailVariant::compare), {1600, 1000});
  h.settle();
  ASSERT_TRUE(shows(h, "1/12 \u00B7 Ollama"));
  const auto& ordered = SessionDetailPlaygroundData::orderedSessions();
  // Asks the design itself for its related sessions, over the same fleet as the screen, so the
  // test knows which card to press.
  const auto related = CompareSessionDetailView{.session = ordered[0], .allSessions = SessionDetailPlaygroundData::fleet()->allSessions}
                           .relatedSessions();
  ASSERT_FALSE(related.empty());
  // Finds the place of the related session in worst-first order, because the header counts along
  // that order. The index starts at zero and the header at one, hence the `+ 1` below.
  std::size_t position = 0;
  for (std::size_t i = 0; i < ordered.size(); ++i)
    if (ordered[i].id() == related[0].id()) position = i;
  ASSERT_TRUE(h.press("Related session " + related[0].deviceName + ", " +
                      std::string(TraceRuntimeFilters::title(related[0].runtime))));
  h.advance(400ms);
  EXPECT_TRUE(shows(h, std::to_string(position + 1) + "/12 \u00B7 " + std::string(TraceRuntimeFilters::shortName(related[0].runtime))));
  // The session has changed but the design has not.
  EXPECT_TRUE(h.findText("Compare").exists());
}

TEST_F(SessionDetailDemoTest, CommaThenFourShowsTheHealthiestInTheInspector) {
  ui::test::Harness h(root(SessionDetailVariant::vitals), {1600, 1000});
  h.key(',');
  h.advance(400ms);
  h.key('4');
  h.advance(400ms);
  EXPECT_TRUE(shows(h, "12/12 \u00B7 MLX"));
  // The last session in worst-first order has the lowest score, so this is the one expected to
  // read as healthy.
  EXPECT_TRUE(h.findText("HEALTHY").exists());
  EXPECT_TRUE(h.findText("INSPECTOR").exists());
  // The inspector holds the keys at once: ↓ steps its outline, and digits still reach the root.
  const std::string before = h.findTextContaining("selected \u00B7 ").text();
  EXPECT_TRUE(h.key(ui::KeyEquivalent::downArrow));
  h.settle();
  EXPECT_NE(h.findTextContaining("selected \u00B7 ").text(), before);
  EXPECT_TRUE(h.key('8'));
  h.advance(400ms);
  EXPECT_TRUE(h.findText("ATLAS").exists());
  // Back in the inspector, which takes the keys again when it appears.
  EXPECT_TRUE(h.key('4'));
  h.advance(400ms);
  // Read afresh, because the inspector has been left and shown again since `before` was taken.
  const std::string again = h.findTextContaining("selected \u00B7 ").text();
  EXPECT_TRUE(h.key(ui::KeyEquivalent::upArrow));
  h.settle();
  EXPECT_NE(h.findTextContaining("selected \u00B7 ").text(), again);
}

TEST_F(SessionDetailDemoTest, ANewSessionStartsTheDesignAfresh) {
  ui::test::Harness h(root(SessionDetailVariant::inspector), {1600, 1000});
  h.settle();
  const std::string initial = h.findTextContaining("selected \u00B7 ").text();
  h.key(ui::KeyEquivalent::downArrow);
  h.settle();
  // Proves that the selection really moved; otherwise the final comparison would hold even if
  // nothing were reset.
  ASSERT_NE(h.findTextContaining("selected \u00B7 ").text(), initial);
  // Steps to the next session and back. The session is then the same as at the start, so the
  // initial selection can only return if the design's state was dropped on the way.
  h.key('.');
  h.advance(400ms);
  h.key(',');
  h.advance(400ms);
  EXPECT_EQ(h.findTextContaining("selected \u00B7 ").text(), initial);
}

}  // namespace
}  // namespace skorvel::test
