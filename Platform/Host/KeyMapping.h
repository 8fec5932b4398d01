#pragma once
// Qt keys and modifiers to ours, and menu key equivalents to Qt key sequences. The command
// modifier is the Ctrl key on Linux (Qt already maps the Command key to Ctrl on macOS).
#include <optional>
#include <string_view>

#include <QKeySequence>
#include <Qt>

#include "Platform/Host/Content.h"

class QKeyEvent;

namespace platform::host {

Modifiers modifiersOf(Qt::KeyboardModifiers m);
Qt::KeyboardModifiers qtModifiers(Modifiers m);
Key keyOf(const QKeyEvent& event);

// A key equivalent: one character ("o", ",", "1") or a special key's name ("return", "escape",
// "tab", "delete", "deleteForward", "left", "right", "up", "down", "home", "end", "pageUp",
// "pageDown", "space"). Empty gives an empty sequence; anything else gives nothing.
std::optional<QKeySequence> keySequence(std::string_view keyEquivalent, Modifiers modifiers);

}  // namespace platform::host
