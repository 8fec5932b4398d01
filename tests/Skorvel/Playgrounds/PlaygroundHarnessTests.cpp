// Harness mode starts nothing, the playground clock fixes the data, and the launcher's and the
// catalog's errors name the choices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QScreen>
#include <QTimer>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Window.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundLauncher.h"
#include "Skorvel/Playgrounds/PlaygroundDeveloperMode.h"
#include "Skorvel/Playgrounds/PlaygroundHarness.h"
#include "Skorvel/Playgrounds/PlaygroundWindow.h"
#include "tests/Skorvel/Playgrounds/TwoVariantPlayground.h"

namespace skorvel::playgrounds::test {
namespace {

// Turns on the two settings that start live sources, then builds the state from the harness
// environment and checks that nothing was started.
TEST(PlaygroundHarness, StartsNoReceiverWatcherOrDiscoveryWhateverTheSettingsSay) {
  platform::concurrency::ManualExecutor manual;
  platform::concurrency::setMainExecutor(&manual);
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  AppSettings::Sources sources;
  sources.defaults = &defaults;
  // Defaults in memory, no environment variables and a bare argument list keep the settings of the
  // machine running the test out of the result. The sources hold a pointer to the local defaults,
  // so they are reset before the test returns.
  sources.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  sources.arguments = {"skorvel"};
  AppSettings::overrideSourcesForTesting(std::move(sources));
  // The application itself would start both of these.
  defaults.set(SettingsKey::otlpReceiverEnabled, true);
  defaults.set(SettingsKey::watchTracesDirectory, true);

  auto environment = harnessAppStateEnvironment(platform::foundation::dateFromUnixSeconds(1'750'000'000));
  // The cast gives null for any other kind of store, so this fails if the harness environment
  // would use a store that is not in memory.
  EXPECT_TRUE(std::dynamic_pointer_cast<platform::services::InMemorySecureStore>(environment.secureStore));
  EXPECT_FALSE(environment.startsLiveSources);
  int browsersMade = 0;
  // Wraps the factory to count its calls. The capture takes the old factory before the assignment
  // replaces it, so the wrapper calls the real one and not itself.
  environment.makeDnsSdBrowser = [&browsersMade, inner = environment.makeDnsSdBrowser] {
    ++browsersMade;
    return inner();
  };
  {
    // The environment is moved from here, so its own fields are checked above. The state ends with
    // this block, and the executor is drained once more before the count is read, so a browser
    // made late or during teardown is counted too.
    AppState state(std::move(environment));
    manual.runUntilIdle();
    EXPECT_EQ(state.otlpReceiver(), nullptr);
    EXPECT_EQ(state.watcher(), nullptr);
    EXPECT_FALSE(state.isReceiverRunning());
    EXPECT_TRUE(state.isDemoMode());
    // Demo traces being there shows that the state did load its data, so the empty receiver and
    // watcher are not just the sign of a state that never got going.
    EXPECT_FALSE(state.traces().empty());
    EXPECT_FALSE(state.traceReloadCoordinator().isRunning());
  }
  manual.runUntilIdle();
  EXPECT_EQ(browsersMade, 0);
  AppSettings::resetSourcesForTesting();
  platform::concurrency::setMainExecutor(nullptr);
}

TEST(PlaygroundDeveloperMode, OnUntilTurnedOffAndKept) {
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  EXPECT_TRUE(developerMode(defaults));  // a first launch offers every design
  setDeveloperMode(defaults, false);
  EXPECT_FALSE(developerMode(defaults));
  // Turning the mode off stores an explicit false. Removing the key instead would bring back the
  // default, which is on.
  EXPECT_EQ(defaults.object("zolva.playground.developerMode"), std::optional(platform::services::DefaultsValue(false)));
  setDeveloperMode(defaults, true);
  EXPECT_TRUE(developerMode(defaults));
  defaults.set("zolva.playground.developerMode", std::string("NO"));  // read as the platform coerces it
  EXPECT_EQ(developerMode(defaults), defaults.boolForKey("zolva.playground.developerMode"));
}

TEST(PlaygroundClock, AFixedClockGivesEqualDataTwiceAndIsRestored) {
  const auto date = platform::foundation::dateFromUnixSeconds(1'750'000'000);
  {
    FixedPlaygroundClock fixed(date);
    EXPECT_EQ(PlaygroundClock::now(), date);
    const auto first = makeTestPlaygroundData();
    const auto second = makeTestPlaygroundData();
    EXPECT_EQ(first, second);
    // The text comes from the fixed date: 1,750,000,000 seconds after the epoch is 15:06:40 UTC on
    // 15 June 2025.
    EXPECT_EQ(first.builtAt, "Built 2025-06-15T15:06:40Z");
    {
      // Fixed clocks nest. The inner one moves the time on by 60 seconds, which changes the data,
      // and at the end of its block it puts back the outer date and not the system clock.
      FixedPlaygroundClock later(date + 60);
      EXPECT_NE(makeTestPlaygroundData(), first);
    }
    EXPECT_EQ(PlaygroundClock::now(), date);
  }
  // With the outermost clock gone no date is fixed any more, so now() moves with the system again.
  EXPECT_EQ(PlaygroundClock::fixedDate(), std::nullopt);
  EXPECT_GT(PlaygroundClock::now(), date);  // the system clock again
}

TEST(PlaygroundWindow, OpensItsTitledWindowAndClosingItEndsTheRun) {
  std::string title;
  QSize size, screen;
  bool closedByUs = false, endedByTimeout = false;
  char program[] = "skorvel";
  char* argv[] = {program, nullptr};
  int argc = 1;
  const PlaygroundWindowSpec spec{.title = "Test \u2014 Design Playground", .contentSize = {900, 600}, .minimumSize = {640, 480}};
  // The builder runs inside the call, and the call returns only when the event loop ends. The
  // timers are therefore set here, and they fill in the locals that are checked afterwards.
  const int status = runPlaygroundApplication(argc, argv, spec, [&] {
    // Once the loop runs: read the window, then close it as a person would.
    QTimer::singleShot(50, [&] {
      auto* window = platform::host::Application::shared()->mainWindow();
      title = window->title();
      size = window->contentSize();
      // The screen is read while the window exists, since the size limits below are checked after
      // the run is over.
      screen = window->qtWindow()->screen()->availableGeometry().size();
      closedByUs = true;
      window->close();
    });
    // Should closing not end the loop, this does (and the test fails below).
    QTimer::singleShot(10'000, [&] {
      endedByTimeout = true;
      platform::host::Application::shared()->quit();
    });
    return platform::ui::Text("content");
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(closedByUs);
  EXPECT_FALSE(endedByTimeout);
  EXPECT_EQ(title, "Test \u2014 Design Playground");
  // As large as asked, or as the screen leaves with the window's frame: never larger.
  EXPECT_LE(size.width(), std::min(900, screen.width()));
  EXPECT_LE(size.height(), std::min(600, screen.height()));
  // The lower bound leaves 64 points for the window's frame. A screen 1920 wide demands exactly
  // 900, while one 800 wide allows 736 to 800.
  EXPECT_GE(size.width(), std::min(900, screen.width() - 64));
  EXPECT_GE(size.height(), std::min(600, screen.height() - 64));
}

TEST(PlaygroundWindow, OpensNoLargerThanTheScreenLeaves) {
  struct Case {
    platform::ui::Size wanted, available, fitted;
  };
  // Width and height are limited separately: 1660 by 940 on 1600 by 1000 loses only width. With no
  // room at all, 0 by -5, the result is still 1 by 1, so a size is never zero or negative.
  for (const Case& c : {Case{{1660, 940}, {1600, 1000}, {1600, 940}}, Case{{1440, 900}, {1920, 1080}, {1440, 900}},
                        Case{{1620, 940}, {1280, 720}, {1280, 720}}, Case{{900, 600}, {0, -5}, {1, 1}}}) {
    const platform::ui::Size got = fittedContentSize(c.wanted, c.available);
    EXPECT_EQ(got.width, c.fitted.width) << c.wanted.width << " on " << c.available.width;
    EXPECT_EQ(got.height, c.fitted.height) << c.wanted.height << " on " << c.available.height;
  }
}

TEST(PlaygroundLauncher, ReadsTheNameOrNamesTheChoices) {
  using Arguments = std::vector<std::string>;
  // A good result holds an optional name. An empty one means that no playground was asked for,
  // which is not an error.
  auto name = [](Arguments arguments) { return requestedPlayground(arguments).value(); };
  EXPECT_EQ(name({}), std::nullopt);
  EXPECT_EQ(name({"--zolva-demo-mode"}), std::nullopt);
  EXPECT_EQ(name({"--playground", "onboarding"}), "onboarding");
  EXPECT_EQ(name({"--zolva-demo-mode", "--playground=onboarding"}), "onboarding");

  // Spelled out in order, so adding, renaming or moving a playground means changing this text as
  // well as the count in the catalog test.
  const std::string choices =
      "dashboard, traceViewer, workspace, evaluation, missionControl, sessionDetail, settings, intelligence, onboarding";
  EXPECT_EQ(requestedPlayground(Arguments{"--playground", "nosuch"}).error(),
            "unknown playground \"nosuch\" (playgrounds: " + choices + ")");
  // Names match by exact case, and the message repeats the name as it was typed.
  EXPECT_EQ(requestedPlayground(Arguments{"--playground", "Onboarding"}).error(),
            "unknown playground \"Onboarding\" (playgrounds: " + choices + ")");
  EXPECT_EQ(requestedPlayground(Arguments{"--playground"}).error(),
            "--playground needs a name (playgrounds: " + choices + ")");
  // The next argument is another option, so it is not taken for the name: the error is the one for
  // a missing name, not for an unknown one.
  EXPECT_EQ(requestedPlayground(Arguments{"--playground", "--zolva-demo-mode"}).error(),
            "--playground needs a name (playgrounds: " + choices + ")");

  char program[] = "skorvel", option[] = "--playground", unknown[] = "nosuch";
  char* argv[] = {program, option, unknown, nullptr};
  // A bad name gives an exit status at once. Without the option the result is empty, which is how
  // the caller can tell that no playground was requested.
  EXPECT_EQ(runRequestedPlayground(3, argv), kPlaygroundBadArguments);
  char* none[] = {program, nullptr};
  EXPECT_EQ(runRequestedPlayground(1, none), std::nullopt);
}

TEST(PlaygroundCatalog, EveryNameOpensItsPlayground) {
  ASSERT_EQ(playgroundNames().size(), 9u);
  for (std::string_view name : playgroundNames()) {
    auto found = findPlayground(name);
    ASSERT_TRUE(found) << name;
    // The first step opens the lookup's result, the second follows the pointer to the descriptor
    // inside it.
    EXPECT_EQ((*found)->name, name);
    // Only checks that a factory is set; no root is built here.
    EXPECT_TRUE((*found)->makeRoot) << name;
    EXPECT_FALSE((*found)->window.title.empty()) << name;
  }
  auto onboarding = findPlayground("onboarding");
  ASSERT_TRUE(onboarding);
  EXPECT_EQ((*onboarding)->window.title, "Onboarding \u2014 Design Playground");
  // A playground without variants has its own message, since there are no choices to list.
  EXPECT_EQ(checkPlaygroundVariant(**onboarding, "Flux").error(),
            "the playground \"onboarding\" has no designs to choose, so no variant \"Flux\"");

  // An empty window and factory are enough here, as the check needs only the name and the
  // variants.
  PlaygroundDescriptor two{.name = "two", .window = {}, .variants = testVariants(), .makeRoot = {}};
  EXPECT_TRUE(checkPlaygroundVariant(two, "beta"));
  EXPECT_EQ(checkPlaygroundVariant(two, "Beta").error(),
            "unknown variant \"Beta\" of the playground \"two\" (variants: alpha, beta)");
}

}  // namespace
}  // namespace skorvel::playgrounds::test
