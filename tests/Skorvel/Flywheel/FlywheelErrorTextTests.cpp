/*
 * Collects API, decoding and HTTP errors in one list and checks that description gives plain text
 * for each, then pins one decoding sentence word for word.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Skorvel/Models/Flywheel/FlywheelAPIError.h"
#include "tests/support/EveryHttpError.h"
#include "tests/support/PlainErrorText.h"

namespace skorvel {
namespace {

using platform::services::HttpError;
using skorvel::test::isPlainErrorText;

TEST(FlywheelErrorText, EveryFailureIsToldInPlainWords) {
  using K = FlywheelAPIError::Kind;
  using P = FlywheelDecodingError::Problem;
  std::vector<FlywheelFailure> failures;
  // The kinds and the problems below are listed by hand, so a new one is covered once it is added
  // here.
  for (K kind : {K::invalidRequest, K::conflict, K::serverError, K::invalidBaseURL, K::invalidResponse,
                 K::unauthorized, K::forbidden, K::notFound}) {
    failures.push_back(FlywheelAPIError::of(kind));
  }
  for (P problem : {P::notAnObject, P::missing, P::null, P::wrongType, P::notADate}) {
    failures.push_back(FlywheelDecodingError{problem, "eval_sets[0].slug"});
  }
  for (HttpError error : skorvel::test::kEveryHttpError) {
    failures.push_back(error);
  }
  // No index is printed on failure; the order of the loops above tells which entry it was.
  for (const auto& failure : failures) EXPECT_TRUE(isPlainErrorText(description(failure)));
  EXPECT_EQ(description(FlywheelDecodingError{P::missing, "eval_sets[0].slug"}),
            "The control plane's answer is missing \"eval_sets[0].slug\".");
}

}  // namespace
}  // namespace skorvel
