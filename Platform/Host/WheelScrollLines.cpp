#include "Platform/Host/WheelScrollLines.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace platform::host {

int wheelScrollLines() {
  constexpr int kDefault = 3;
  if (!qGuiApp) return kDefault;
  const int lines = QGuiApplication::styleHints()->wheelScrollLines();
  return lines > 0 ? lines : kDefault;
}

}  // namespace platform::host
