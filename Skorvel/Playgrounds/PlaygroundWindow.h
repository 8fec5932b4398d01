#pragma once
// What every playground host repeats: its own application object and one window over the
// playground's root view (title, content size, minimum size, background that runs under the
// title bar, brought to the front). Closing the window ends the process.
#include <functional>
#include <memory>
#include <string>

#include "Platform/Host/ViewHostContent.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel::playgrounds {

struct PlaygroundWindowSpec {
  std::string title;              // "Evaluation — Design Playground"
  platform::ui::Size contentSize;  // the window's content at launch, centred on the screen
  platform::ui::Size minimumSize;  // the root's minimum frame, which the window keeps
  platform::ui::Color background = platform::ui::Color::black();
};

// The theme every playground's designs read from the environment: the application's saved
// theme, made on first use (after the application object).
ZolvaThemeManager& playgroundThemeManager();

// The root filling the window over the background, dark colour scheme, with the theme manager
// in its environment: what the window shows.
platform::ui::View playgroundContentView(const PlaygroundWindowSpec& spec, platform::ui::View root);

// The window's content: `playgroundContentView` in a host.
std::unique_ptr<platform::host::ViewHostContent> makePlaygroundContent(const PlaygroundWindowSpec& spec,
                                                                       platform::ui::View root);

// The content size a window opens at on a screen whose available area is `available` (less the
// window's frame): the wanted size, no larger than that area, so no part opens off the screen.
platform::ui::Size fittedContentSize(platform::ui::Size wanted, platform::ui::Size available);

// Makes the application object (sharing the application's settings), the main executor over
// its event loop and the window, brings it to the front and runs until it closes; returns the
// loop's exit status. `makeRoot` runs once the application object exists.
int runPlaygroundApplication(int argc, char** argv, const PlaygroundWindowSpec& spec,
                             const std::function<platform::ui::View()>& makeRoot);

}  // namespace skorvel::playgrounds
