/*
 * Runs the intelligence failures, both API error kinds and transport errors, through the shared
 * description and requires plain wording from each.
 */
#include <gtest/gtest.h>

#include "Skorvel/Models/Intelligence/IntelligenceAPIClient.h"
#include "tests/support/EveryHttpError.h"
#include "tests/support/PlainErrorText.h"

namespace skorvel {
namespace {

using platform::services::HttpError;
using skorvel::test::isPlainErrorText;

TEST(IntelligenceErrorText, EveryFailureIsToldInPlainWords) {
  using K = IntelligenceAPIError::Kind;
  // A kind added to the enumeration is not picked up by itself; it has to be added to this list.
  for (K kind : {K::invalidRequest, K::serverError, K::invalidBaseURL, K::invalidResponse, K::unauthorized,
                 K::forbidden, K::notFound}) {
    // Built from the bare kind with no server text, so the wording under test is the client's own.
    EXPECT_TRUE(isPlainErrorText(description(IntelligenceFailure(IntelligenceAPIError::of(kind)))));
  }
  for (HttpError error : skorvel::test::kEveryHttpError) {
    EXPECT_TRUE(isPlainErrorText(description(IntelligenceFailure(error))));
  }
  // The control plane's own words pass through.
  EXPECT_EQ(IntelligenceAPIError::invalidRequest("The cluster id is not valid.").description(),
            "The cluster id is not valid.");
}

}  // namespace
}  // namespace skorvel
