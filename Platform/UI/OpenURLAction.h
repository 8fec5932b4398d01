#pragma once
// The open-URL action a subtree's views call for their links: put one above them with
// `.environment(action)` (the action must outlive the views); a body takes `openURLHandler(ctx)`,
// a copy that its buttons may keep. Without an action, or without a handler, nothing opens and
// the handler answers false.
#include <functional>
#include <string>

#include "Platform/UI/Component.h"

namespace platform::ui {

struct OpenURLAction {
  std::function<bool(const std::string& url)> handler;
  bool operator()(const std::string& url) const { return handler && handler(url); }
};

inline std::function<bool(const std::string&)> openURLHandler(const Context& ctx) {
  const OpenURLAction* action = ctx.environmentIfPresent<OpenURLAction>();
  if (action && action->handler) return action->handler;
  return [](const std::string&) { return false; };
}

}  // namespace platform::ui
