#include <QCoreApplication>
#include <gtest/gtest.h>

#include "Platform/Concurrency/ApplicationEnd.h"
#include "Platform/Host/Application.h"
#include "tests/Platform/Host/HostTestSupport.h"

namespace {

int stepsRun = 0;
bool qtApplicationAlive = false;
void recordingStep() {
  ++stepsRun;
  qtApplicationAlive = QCoreApplication::instance() != nullptr;
}

}  // namespace

// Caches of Qt values and settings files are let go of as the application object ends, while the
// Qt application still lives.
TEST(ApplicationEnd, TheApplicationObjectRunsTheStepsAsItEnds) {
  hosttest::app();
  platform::concurrency::atApplicationEnd(&recordingStep);
  int argc = 0;
  {
    platform::host::Application application(argc, nullptr);
    EXPECT_EQ(stepsRun, 0);
  }
  EXPECT_EQ(stepsRun, 1);
  EXPECT_TRUE(qtApplicationAlive);
}
