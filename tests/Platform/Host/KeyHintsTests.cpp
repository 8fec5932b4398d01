/*
 * Pins the modifier names and the hints built from them: the command name, a plus sign, the key.
 */
#include "Platform/Host/KeyHints.h"

#include <gtest/gtest.h>

namespace platform::host {
namespace {

TEST(KeyHints, CommandIsControlHere) {
  EXPECT_EQ(commandModifierName(), "Ctrl");
  EXPECT_EQ(optionModifierName(), "Alt");
  EXPECT_EQ(commandKeyHint("F"), "Ctrl+F");
  EXPECT_EQ(commandKeyHint("W"), "Ctrl+W");
}

}  // namespace
}  // namespace platform::host
