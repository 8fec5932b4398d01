/*
 * Registers steps for the application's end and runs them twice, with each step appending its
 * digit to a shared string.
 */
#include "Platform/Concurrency/ApplicationEnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ran;
void first() { ran += "1"; }
void second() { ran += "2"; }

}  // namespace

TEST(ApplicationEnd, StepsRunLatestFirstOnceEachAndStayForTheNextEnd) {
  platform::concurrency::atApplicationEnd(&first);
  platform::concurrency::atApplicationEnd(&second);
  // Registering first again neither adds a second run nor moves it behind second.
  platform::concurrency::atApplicationEnd(&first);  // already there
  ran.clear();
  platform::concurrency::runApplicationEndSteps();
  EXPECT_EQ(ran, "21");
  ran.clear();
  platform::concurrency::runApplicationEndSteps();
  EXPECT_EQ(ran, "21");
}
