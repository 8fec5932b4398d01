#pragma once
// Runs the Qt event loop for `milliseconds` of real time, as a window's frames and timers need,
// calling `each` (a manual main executor's turn) before every pass and once more at the end.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace skorvel::test {

inline void runQtEvents(int milliseconds, const std::function<void()>& each = {}) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) {
    if (each) each();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QTest::qWait(2);
  }
  if (each) each();
  QCoreApplication::processEvents();
}

}  // namespace skorvel::test
