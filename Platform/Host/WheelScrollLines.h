#pragma once
// How far the desktop says one wheel notch scrolls.

namespace platform::host {

// Lines a wheel notch scrolls, from the desktop's setting (3 where it sets none).
int wheelScrollLines();

}  // namespace platform::host
