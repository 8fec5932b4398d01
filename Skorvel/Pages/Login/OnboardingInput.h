#pragma once
// Input handling shared by the onboarding designs: the hover flag of a control's state and the
// Escape key that steps back.
#include <functional>
#include <memory>

#include "Platform/UI/Component.h"
#include "Platform/UI/Events.h"
#include "Skorvel/Pages/Login/OnboardingUIState.h"

namespace skorvel {

// Sets the `hovering` flag of a control's state as the pointer enters and leaves; no update when
// it already holds the value, so a move inside redraws nothing.
template <class S>
std::function<void(bool)> tracksHover(platform::ui::StateHandle<S> st) {
  return [st](bool inside) {
    const S* cur = st.get();
    if (!cur || cur->hovering == inside) return;
    st.update([inside](S& v) { v.hovering = inside; });
  };
}

// Escape goes one step back, except on the first step, where it is left to the window.
inline std::function<platform::ui::KeyResult(const platform::ui::KeyPress&)> escapeStepsBack(
    std::shared_ptr<OnboardingUIState> state) {
  return [state = std::move(state)](const platform::ui::KeyPress& k) {
    if (k.key != platform::ui::KeyEquivalent(platform::ui::KeyEquivalent::escape) ||
        state->step.peek() == OnboardingStep::welcome)
      return platform::ui::KeyResult::ignored;
    state->back();
    return platform::ui::KeyResult::handled;
  };
}

}  // namespace skorvel
