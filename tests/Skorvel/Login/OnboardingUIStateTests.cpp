/*
 * Checks the onboarding state without any view: the step moves, the workspace slug, the lookups
 * from raw values and the change notifications. A Watcher reads observable members inside a
 * tracking scope, and a later write to one of them raises its count. The read therefore has to
 * come before the write under test. Assertions on the members use peek(), while tracked reads use
 * get().
 */
#include <gtest/gtest.h>

#include <memory>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Observable.h"
#include "Skorvel/Pages/Login/OnboardingUIState.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

// Counts the notifications of every member `read` touched.
struct Watcher {
  std::shared_ptr<ui::ObservationSubscriber> subscriber = std::make_shared<ui::ObservationSubscriber>();
  int changes = 0;
  std::optional<ui::Animation> animation;  // of the latest change
  Watcher() {
    // The callback captures `this`, so a Watcher must stay where it was built; a copy would still
    // count into the first object.
    subscriber->onChange = [this] {
      ++changes;
      // Read during the notification, because the animation belongs to the transaction that is
      // making the change.
      animation = ui::currentTransactionAnimation();
    };
  }
  template <class F>
  void read(F&& f) {
    // Tracking lasts as long as this scope: what f() reads is watched, and reads after read()
    // returns are not.
    ui::ObservationRegistrar::Scope scope(subscriber);
    f();
  }
};

struct SlugCase {
  const char* name;
  const char* slug;
};

TEST(OnboardingUIState, SlugRule) {
  // Letters are lowercased, each space becomes a hyphen without trimming, and "_", "!" and tabs
  // are dropped. The fallback applies when nothing is left: a tab gives "your-workspace", but a
  // single space gives "-".
  const SlugCase cases[] = {
      {"Dava Research", "dava-research"},
      {"  Dava  ", "--dava--"},
      {"Caf\u00e9 Nord", "caf\u00e9-nord"},
      {"Dava_Labs!", "davalabs"},
      {"Team 42", "team-42"},
      {"", "your-workspace"},
      {"!", "your-workspace"},
      {"\t", "your-workspace"},
      {" ", "-"},
      {"pre-built", "pre-built"},
      {"\u00c9COLE", "\u00e9cole"},
  };
  for (const auto& c : cases) EXPECT_EQ(workspaceSlug(c.name), c.slug) << c.name;
}

TEST(OnboardingUIState, StartsAtWelcomeWithEmptyValues) {
  OnboardingUIState s;
  EXPECT_EQ(s.step.peek(), OnboardingStep::welcome);
  EXPECT_EQ(s.email.peek(), "");
  EXPECT_EQ(s.workspaceName.peek(), "");
  EXPECT_EQ(s.teamSize.peek(), OnboardingUIState::TeamSize::solo);
  EXPECT_EQ(s.readyChecks.peek(), (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(s.workspaceSlug(), "your-workspace");
}

TEST(OnboardingUIState, RawValuesAndLabels) {
  EXPECT_EQ(onboardingStep(2), OnboardingStep::workspace);
  // The valid raw values are 0 to 3, so 4 and -1 are the nearest ones outside on either side.
  EXPECT_FALSE(onboardingStep(4));
  EXPECT_FALSE(onboardingStep(-1));
  EXPECT_EQ(title(OnboardingStep::identify), "Identify");
  EXPECT_EQ(OnboardingUIState::teamSizeFrom("medium"), OnboardingUIState::TeamSize::medium);
  // Raw values are case-sensitive.
  EXPECT_FALSE(OnboardingUIState::teamSizeFrom("Solo"));
  EXPECT_FALSE(OnboardingUIState::teamSizeFrom(""));
  EXPECT_EQ(OnboardingUIState::label(OnboardingUIState::TeamSize::small), "2\u201310");
  EXPECT_EQ(OnboardingUIState::label(OnboardingUIState::TeamSize::large), "50+");
}

TEST(OnboardingUIState, AdvanceAndBackWalkTheStepsInsideTheStandardSpring) {
  OnboardingUIState s;
  Watcher w;
  w.read([&] { (void)s.step.get(); });
  s.advance();
  EXPECT_EQ(s.step.peek(), OnboardingStep::identify);
  EXPECT_EQ(w.changes, 1);
  ASSERT_TRUE(w.animation);
  EXPECT_EQ(w.animation->curve, ui::Animation::Curve::spring);
  EXPECT_DOUBLE_EQ(w.animation->response, 0.42);
  EXPECT_DOUBLE_EQ(w.animation->dampingFraction, 0.86);
  s.advance();
  s.advance();
  EXPECT_EQ(s.step.peek(), OnboardingStep::ready);
  s.back();
  EXPECT_EQ(s.step.peek(), OnboardingStep::workspace);
}

TEST(OnboardingUIState, MovesPastTheEndsWriteAndNotifyNothing) {
  OnboardingUIState s;
  Watcher w;
  w.read([&] { (void)s.step.get(); });
  s.back();
  EXPECT_EQ(s.step.peek(), OnboardingStep::welcome);
  EXPECT_EQ(w.changes, 0);
  s.step.set(OnboardingStep::ready);
  // A new Watcher is needed because `w` was already watching when the step was set to ready; this
  // one starts from zero at the last step.
  Watcher atEnd;
  atEnd.read([&] { (void)s.step.get(); });
  s.advance();
  EXPECT_EQ(s.step.peek(), OnboardingStep::ready);
  EXPECT_EQ(atEnd.changes, 0);
}

TEST(OnboardingUIState, SameValueDoesNotNotifyButAReadyFlagAlwaysDoes) {
  OnboardingUIState s;
  s.email.set("a@b");
  Watcher w;
  w.read([&] {
    (void)s.email.get();
    (void)s.readyChecks.get();
  });
  s.email.set("a@b");
  EXPECT_EQ(w.changes, 0);
  s.setReadyCheck(0, true);
  EXPECT_EQ(w.changes, 1);
  EXPECT_TRUE(s.readyChecks.peek()[0]);
  s.setReadyCheck(7, true);  // past the three rows: ignored
  EXPECT_EQ(w.changes, 1);
}

TEST(OnboardingUIState, SlugFollowsTheNameForItsReaders) {
  OnboardingUIState s;
  Watcher w;
  // The slug is computed from the name, so reading it subscribes the reader to workspaceName.
  w.read([&] { (void)s.workspaceSlug(); });
  s.workspaceName.set("Dava");
  EXPECT_EQ(w.changes, 1);
  EXPECT_EQ(s.workspaceSlug(), "dava");
}

TEST(OnboardingUIState, PerceivedCharacters) {
  EXPECT_EQ(perceivedCharacterCount(""), 0u);
  EXPECT_EQ(perceivedCharacterCount("a"), 1u);
  EXPECT_EQ(perceivedCharacterCount("  "), 2u);
  // A letter followed by a combining accent is two code points but one perceived character.
  EXPECT_EQ(perceivedCharacterCount("e\u0301"), 1u);
  EXPECT_EQ(perceivedCharacterCount("\u00e9t"), 2u);
}

}  // namespace
