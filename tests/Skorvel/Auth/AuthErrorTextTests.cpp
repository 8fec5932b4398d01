/*
 * Runs five AppAuthController message constants through isPlainErrorText. The check is an EXPECT,
 * so the loop goes on after a miss and one run reports each message that fails.
 */
#include <gtest/gtest.h>

#include "Skorvel/Auth/AppAuthController.h"
#include "tests/support/PlainErrorText.h"

namespace skorvel {
namespace {

using skorvel::test::isPlainErrorText;

TEST(AuthErrorText, TheSignInMessagesArePlainWords) {
  for (const char* text : {AppAuthController::saveFailedMessage, AppAuthController::restoreFailedMessage,
                           AppAuthController::sessionExpiredMessage, AppAuthController::revokeFailedMessage,
                           AppAuthController::clearFailedMessage}) {
    EXPECT_TRUE(isPlainErrorText(text));
  }
}

}  // namespace
}  // namespace skorvel
