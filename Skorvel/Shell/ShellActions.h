#pragma once
// Page switches from chrome controls: animated unless reduce motion is on.
#include <optional>

#include "Platform/UI/Animation.h"
#include "Skorvel/AppState/AppState.h"

namespace skorvel::shell {

inline void setActivePage(AppState& app, AppPage page, std::optional<platform::ui::Animation> animation,
                          bool reduceMotion) {
  if (reduceMotion || !animation) {
    app.activePage = page;
    return;
  }
  platform::ui::withAnimation(animation, [&] { app.activePage = page; });
}

}  // namespace skorvel::shell
