#include "Skorvel/Playgrounds/TraceViewer/TraceViewerPlaygroundHost.h"

#include "Skorvel/Playgrounds/TraceViewer/TraceViewerEventsPlaygroundView.h"

namespace skorvel {

namespace ui = platform::ui;

const playgrounds::PlaygroundDescriptor& TraceViewerPlaygroundHost::descriptor() {
  static const playgrounds::PlaygroundDescriptor playground{
      .name = "traceViewer",
      .window = {.title = "ZolvaViewer \u2014 Design Playground",
                 .contentSize = {1660, 940},
                 .minimumSize = {1440, 880},
                 .background = ui::Color::rgb(0.043, 0.047, 0.059)},
      .variants = {},
      .makeRoot = [](const std::optional<std::string>&) { return ui::View(TraceViewerEventsPlaygroundView{}); },
  };
  return playground;
}

int TraceViewerPlaygroundHost::run(int argc, char** argv) {
  return playgrounds::runPlayground(argc, argv, descriptor());
}

}  // namespace skorvel
