/*
 * Builds the two helper windows, their content and the text snippets they offer. Button clicks in
 * the first-run window go through the main executor to the callbacks in OnboardingActions. Its
 * controller measures the window decorations, lets besideFrame pick an outer frame from plain
 * rectangles, and converts that back to a content frame, once before showing and again 200 ms
 * later. The quickstart window shows and copies text from the same quickstartSnippet function.
 * Both controllers own their window but register it with the application by raw pointer, so they
 * take it off again when destroyed.
 */
#include "Skorvel/App/OnboardingWindows.h"

#include "Platform/Concurrency/Executor.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Pasteboard.h"
#include "Platform/Host/PlatformWords.h"
#include "Platform/Host/ViewHostContent.h"
#include "Platform/Host/Window.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/UI.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Theme/ZolvaButtonStyles.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

namespace skorvel {

using namespace platform::ui;

namespace {

// Secondary text of the shell's own windows.
const Font& subtitleFont() {
  static const Font font = Font::system(11);
  return font;
}

// The posted job carries its own copy of the action, so it still runs if the click leads to the
// button and its closure being destroyed first. An empty action makes a button that does nothing.
std::function<void()> later(const std::function<void()>& action) {
  return [action] {
    if (!action) return;
    platform::concurrency::mainExecutor().post([action] { action(); });
  };
}

}  // namespace

namespace {

// The first-run window's content in the theme's current look.
struct OnboardingContent {
  OnboardingActions actions;

  // Reads the theme manager from the environment, so this content has to be built through
  // onboardingView, which puts it there.
  View body(Context& ctx) const {
    const ZolvaResolvedPalette& palette = ctx.environment<ZolvaThemeManager>().palette();
    auto button = [](const std::string& title, const std::function<void()>& action) {
      return Button(title, later(action)).buttonStyle(ZolvaSecondaryButtonStyle{});
    };
    return VStack(HAlign::leading, 14,
                  {
                      Text("Get set up in under a minute.")
                          .font(Font::system(15, FontWeight::semibold))
                          .foreground(palette.text),
                      Text("Skorvel reads traces from Zolva\u2019s persistence folder (local-only by default).")
                          .font(subtitleFont())
                          .foreground(palette.textMuted),
                      VStack(HAlign::leading, 8,
                             {
                                 button("Open Traces Folder", actions.openTracesFolder),
                                 button("Choose Traces Folder\u2026", actions.chooseTracesFolder),
                                 button("Toggle Watch Folder", actions.toggleWatchFolder),
                                 button("Instrument Your App (60s)\u2026", actions.showQuickstart),
                             }),
                      Button("Done", later(actions.complete))
                          .buttonStyle(ZolvaPrimaryButtonStyle{})
                          .keyboardShortcut(KeyEquivalent::returnKey, EventModifiers::none),
                  })
        .padding(18)
        .frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
        .background(palette.bg);
  }
};

}  // namespace

View onboardingView(const OnboardingActions& actions, ZolvaThemeManager& theme) {
  return View(OnboardingContent{actions}).environment(theme);
}

namespace {

// Moves each edge outwards by the given distance: 100, 100, 50, 40 grown by 10 is 90, 90, 70, 60.
PlacementRect grown(const PlacementRect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

}  // namespace

// With a screen of 1680 by 1050 and a main window at (0, 40) of 1000 by 800, a 560 by 420 window
// goes to (1016, 40), as 1000 + 16 + 560 fits in 1680. When the main window fills a 1280 by 800
// screen and its top 300 must stay clear, the band starts at 316 and the result is (704, 380) at
// full height. If the top 500 must stay clear and the minimum is 268, only 284 remain, giving
// (704, 516) with height 284.
PlacementRect besideFrame(const PlacementRect& main, PlacementSize size, const PlacementRect& screen,
                          std::span<const PlacementRect> keepClear, double minimumHeight) {
  constexpr double gap = 16;
  // The inner max keeps the clamp range valid when the window is taller than the screen; the top
  // is then the screen's top.
  const double top = std::clamp(main.y, screen.y, std::max(screen.y, screen.maxY() - size.height));
  // Both side places lie wholly outside the main window, so keepClear is not consulted for them.
  if (main.maxX() + gap + size.width <= screen.maxX()) return {main.maxX() + gap, top, size.width, size.height};
  if (main.x - gap - size.width >= screen.x) return {main.x - gap - size.width, top, size.width, size.height};
  // No room beside it: over the main window, in a band of the screen that reaches into no part
  // that must stay in view (nor a margin around it). Its left edge stands next to such a part or
  // in the screen's corner, its top below one or at the screen's top; in each place it takes the
  // height the band leaves, at most its own, at least `minimumHeight`, on the band's lower edge.
  const double shortest = std::min(size.height, minimumHeight > 0 ? minimumHeight : size.height);
  std::vector<PlacementRect> clear;
  // Growing by 15.5 instead of 16 leaves candidates, which stand exactly 16 away, half a unit
  // clear, so rounding in the doubles cannot make them count as overlapping.
  for (const auto& r : keepClear) clear.push_back(grown(r, gap - 0.5));  // touching the margin is fine
  // Only these edges need trying: a best place can be pushed right or down until it meets a part's
  // margin or the screen's edge. The order of the lists matters little, since better() ranks the
  // results.
  std::vector<double> lefts{screen.maxX() - gap - size.width, screen.x + gap};
  std::vector<double> tops{screen.y};
  for (const auto& r : keepClear) {
    lefts.push_back(r.maxX() + gap);
    lefts.push_back(r.x - gap - size.width);
    tops.push_back(r.maxY() + gap);
  }
  std::optional<PlacementRect> best;
  // Strict in every comparison, so of two equal frames the one found first stays.
  auto better = [](const PlacementRect& a, const PlacementRect& b) {
    // Taller first, then lower on the screen, then further right.
    if (a.height != b.height) return a.height > b.height;
    if (a.y != b.y) return a.y > b.y;
    return a.x > b.x;
  };
  for (double x : lefts) {
    if (x < screen.x || x + size.width > screen.maxX()) continue;
    for (double y : tops) {
      if (y < screen.y) continue;
      // The band runs down from `y` to the screen's edge or the first part below it in its column.
      double bottom = screen.maxY();
      bool blocked = false;
      for (const auto& r : clear) {
        // Parts that share no column with the window at this x cannot limit the band.
        if (!(x < r.maxX() && r.x < x + size.width)) continue;
        // A part that ends at or above y is already passed; one that spans y leaves no band to
        // start there; one further down cuts the band at its upper edge, and the nearest such part
        // decides.
        if (r.maxY() <= y) continue;
        if (r.y <= y) {
          blocked = true;
          break;
        }
        bottom = std::min(bottom, r.y);
      }
      // A top below the screen's edge gives a negative band height and is dropped here too.
      if (blocked || bottom - y < shortest) continue;
      const double height = std::min(size.height, bottom - y);
      const PlacementRect frame{x, bottom - height, size.width, height};
      if (!best || better(frame, *best)) best = frame;
    }
  }
  if (best) return *best;
  // Nowhere clear: the screen's lower right corner at its own size.
  return {std::max(screen.x, screen.maxX() - gap - size.width), std::max(screen.y, screen.maxY() - size.height), size.width,
          size.height};
}

// The view is built from actions_, not from the parameter, which has been moved from by then.
OnboardingWindowController::OnboardingWindowController(OnboardingActions actions, ZolvaThemeManager& theme)
    : actions_(std::move(actions)) {
  platform::host::WindowOptions options;
  options.title = "Welcome to Skorvel";
  options.initialSize = QSize(int(contentSize.width), int(contentSize.height));
  // Where the setup leaves less than its own height, it takes what its content needs.
  options.minimumSize = QSize(int(contentSize.width), int(shortestContentHeight));
  window_ = std::make_unique<platform::host::Window>(options);
  window_->setContent(std::make_unique<platform::host::ViewHostContent>(onboardingView(actions_, theme)));
}

OnboardingWindowController::~OnboardingWindowController() {
  // Runs before the members are destroyed, so the application lets go of the pointer while the
  // window still exists. There may be no application object, hence the check.
  if (auto* app = platform::host::Application::shared()) app->removeWindow(window_.get());
}

// With no main window, or one that lies on no screen, the window opens without being placed and no
// second pass is scheduled.
void OnboardingWindowController::showWindow(const platform::host::Window* mainWindow,
                                            std::span<const PlacementRect> keepClear) {
  if (auto* app = platform::host::Application::shared()) app->addWindow(window_.get());
  // Opened over the main window it would hide the page it explains; paired with it, it stays
  // above it when the main window is clicked.
  std::optional<Placement> placement;
  if (mainWindow) {
    window_->setTransientParent(mainWindow);
    if (auto screen = MainWindowPlacement::screenVisibleFrame(*mainWindow)) {
      const QRect main = mainWindow->frame();
      // The parts are copied because the span does not own them and the second pass runs after
      // this call has returned. The main window's frame is a snapshot as well, so moving it in the
      // meantime does not change the target.
      placement = Placement{{double(main.x()), double(main.y()), double(main.width()), double(main.height())}, *screen,
                            std::vector<PlacementRect>(keepClear.begin(), keepClear.end())};
      place(*placement);
    }
  }
  window_->show();
  window_->raise();
  if (!placement) return;
  // Placed again once the window manager has framed it, so that its title bar fits too.
  using namespace std::chrono_literals;
  // The job uses a raw this, which is valid only while lifetime_ exists; once the controller is
  // destroyed the lock fails and nothing is placed.
  platform::concurrency::mainExecutor().postAfter(200ms, [alive = std::weak_ptr<void>(lifetime_), this, p = *placement] {
    if (alive.lock()) place(p);
  });
}

// besideFrame works on the outer frame, setFrame on the content. With margins of 1 left, right and
// bottom and 28 on top, 560 by 420 becomes 562 by 449 and the least height 297. An outer place at
// (1016, 40) then sets the content at (1017, 68), still 560 by 420.
void OnboardingWindowController::place(const Placement& placement) {
  const QMargins margins = window_->decorationMargins();
  const double across = margins.left() + margins.right(), down = margins.top() + margins.bottom();
  const PlacementSize outer{contentSize.width + across, contentSize.height + down};
  const PlacementRect frame =
      besideFrame(placement.main, outer, placement.screen, placement.keepClear, shortestContentHeight + down);
  // The width is taken from contentSize because besideFrame never alters it, while the height may
  // have been cut.
  window_->setFrame(QRect(int(std::lround(frame.x)) + margins.left(), int(std::lround(frame.y)) + margins.top(),
                          int(contentSize.width), int(std::lround(frame.height - down))));
}

// The port is read from the settings on each call, not remembered.
std::string quickstartSnippet() {
  if (platform::host::hostIsMacOS) return std::string(swiftQuickstartSnippet());
  return openTelemetryQuickstartSnippet(AppSettings::otlpReceiverPort());
}

// Three lines without a final line break; port 4318 makes the second end in localhost:4318.
std::string openTelemetryQuickstartSnippet(std::uint16_t port) {
  return "# Any OpenTelemetry SDK sends its traces here, set in the environment of the app:\n"
         "export OTEL_EXPORTER_OTLP_ENDPOINT=http://localhost:" + std::to_string(port) + "\n"
         "export OTEL_EXPORTER_OTLP_PROTOCOL=http/protobuf";
}

// The view points at a string literal, so it stays valid for the whole run; quickstartSnippet
// copies it because its other branch returns a newly built string.
std::string_view swiftQuickstartSnippet() {
  static constexpr std::string_view snippet =
      "import Zolva\n"
      "\n"
      "// 1) Install OpenTelemetry wiring once (OTLP export optional, persistence recommended).\n"
      "try Zolva.installOpenTelemetry(\n"
      "  .init(\n"
      "    enableLogs: false,\n"
      "    persistence: .init(storageURL: Zolva.defaultPersistenceStorageURL())\n"
      "  )\n"
      ")\n"
      "\n"
      "// 2) Install Zolva privacy defaults (safe by default).\n"
      "Zolva.install(.init(privacy: .default))\n"
      "\n"
      "// 3) Instrument the boundaries you own.\n"
      "let request = Zolva.InferenceRequest(model: \"local/llama-3.2-1b\", promptCapture: .never)\n"
      "try await Zolva.withInferenceSpan(request) { scope in\n"
      "  scope.addEvent(\"inference.start\")\n"
      "  // ... run your model\n"
      "  scope.addEvent(\"inference.end\")\n"
      "}";
  return snippet;
}

// Builds the text itself instead of reading it from a view, so it works with no quickstart window
// open.
void copyQuickstartSnippet() {
  platform::host::Pasteboard::clearContents();
  platform::host::Pasteboard::setString(quickstartSnippet());
}

View quickstartView(std::function<void()> copy) {
  // One shape serves background, border and clipping, so the three keep the same corners.
  auto surface = RoundedRectangle(10);
  return VStack(HAlign::leading, 12,
                {
                    Text("Instrument your app to generate traces:").font(Font::system(13, FontWeight::semibold)),
                    ScrollView(Text(quickstartSnippet())
                                   .font(Font::monospaced(11))
                                   .textSelection(true)
                                   .padding(10)
                                   .frame(FrameBounds{.maxWidth = infinity, .alignment = Alignment::topLeading()}))
                        .frame(FrameBounds{.maxWidth = infinity, .minHeight = 360, .maxHeight = infinity})
                        .background(Color::white(1, 0.55), surface)
                        .overlay(surface.strokeBorder(Color::rgb(0.24, 0.24, 0.26, 0.3), 1))
                        .clipShape(surface)
                        .layoutPriority(1),
                    HStack(VAlign::center, {Button("Copy", std::move(copy)).buttonStyle(BorderedButtonStyle{})}),
                })
      .padding(16)
      .frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
      .background(Color::white(0.96));
}

QuickstartWindowController::QuickstartWindowController() {
  platform::host::WindowOptions options;
  options.title = "Instrument Your App (60s)";
  options.initialSize = QSize(640, 560);
  options.minimumSize = QSize(420, 460);
  window_ = std::make_unique<platform::host::Window>(options);
  // The callback captures nothing, so the content does not depend on the controller's lifetime.
  window_->setContent(std::make_unique<platform::host::ViewHostContent>(quickstartView([] { copyQuickstartSnippet(); })));
}

// As in the first-run controller, the window is unregistered before its owner destroys it.
QuickstartWindowController::~QuickstartWindowController() {
  if (auto* app = platform::host::Application::shared()) app->removeWindow(window_.get());
}

// Registers the window before showing it. It is neither paired with the main window nor given a
// position here.
void QuickstartWindowController::showWindow() {
  if (auto* app = platform::host::Application::shared()) app->addWindow(window_.get());
  window_->show();
  window_->raise();
}

}  // namespace skorvel
