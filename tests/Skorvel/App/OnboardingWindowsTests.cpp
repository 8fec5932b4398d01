#include "Platform/Host/Pasteboard.h"
#include "Platform/UI/Testing/Harness.h"
#include "ShellFixture.h"
#include "Skorvel/App/OnboardingWindows.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

class OnboardingWindowsTest : public ShellFixture {};

TEST_F(OnboardingWindowsTest, ShowsItsTextsAndButtons) {
  ui::test::Harness h(onboardingView(OnboardingActions{}), {560, 420});
  EXPECT_TRUE(h.findText("Get set up in under a minute.").exists());
  EXPECT_TRUE(h.findText("Skorvel reads traces from Zolva\u2019s persistence folder (local-only by default).").exists());
  for (const char* title : {"Open Traces Folder", "Choose Traces Folder\u2026", "Toggle Watch Folder",
                            "Instrument Your App (60s)\u2026", "Done"}) {
    EXPECT_TRUE(h.findText(title).exists()) << title;
  }
  h.writePng("onboarding.png");
}

TEST_F(OnboardingWindowsTest, ReturnActsAsDone) {
  int completed = 0;
  OnboardingActions actions;
  actions.complete = [&] { ++completed; };
  ui::test::Harness h(onboardingView(actions), {560, 420});
  h.key(ui::KeyEquivalent::returnKey);
  EXPECT_EQ(completed, 0);  // scheduled, not run inside the key press
  executor.runUntilIdle();
  EXPECT_EQ(completed, 1);
}

TEST_F(OnboardingWindowsTest, SnippetIsExactlyItsText) {
  std::string_view snippet = quickstartSnippet();
  EXPECT_EQ(snippet.size(), 623u);
  EXPECT_EQ(std::count(snippet.begin(), snippet.end(), '\n'), 19);
  EXPECT_FALSE(snippet.ends_with("\n"));
  EXPECT_TRUE(snippet.starts_with("import Zolva\n\n// 1) Install"));
  for (unsigned char c : snippet) EXPECT_LT(c, 0x80);
}

TEST_F(OnboardingWindowsTest, CopyPutsExactlyTheSnippetOnThePasteboard) {
  platform::host::Pasteboard::setString("something else");
  ui::test::Harness h(quickstartView([] { copyQuickstartSnippet(); }), {640, 560});
  EXPECT_TRUE(h.findText("Instrument your app to generate traces:").exists());
  EXPECT_TRUE(h.findText("Copy").exists());
  copyQuickstartSnippet();
  EXPECT_EQ(platform::host::Pasteboard::string(), std::string(quickstartSnippet()));
  h.writePng("quickstart.png");
}

TEST_F(OnboardingWindowsTest, PressingDoneCompletesAndPressingCopyCopies) {
  int completed = 0;
  OnboardingActions actions;
  actions.complete = [&] { ++completed; };
  ui::test::Harness onboarding(onboardingView(actions), {560, 420});
  ASSERT_TRUE(onboarding.press("Done"));
  executor.runUntilIdle();
  EXPECT_EQ(completed, 1);

  platform::host::Pasteboard::setString("something else");
  ui::test::Harness quickstart(quickstartView([] { copyQuickstartSnippet(); }), {640, 560});
  ASSERT_TRUE(quickstart.press("Copy"));
  executor.runUntilIdle();
  EXPECT_EQ(platform::host::Pasteboard::string(), std::string(quickstartSnippet()));
}

}  // namespace
