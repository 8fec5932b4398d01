/*
 * Runs each kind of project error, and each transport error in the shared list, through the
 * plain-wording check.
 */
#include <gtest/gtest.h>

#include "Skorvel/Models/ProjectManagement/ProjectAPIClient.h"
#include "tests/support/EveryHttpError.h"
#include "tests/support/PlainErrorText.h"

namespace skorvel {
namespace {

using platform::services::HttpError;
using skorvel::test::isPlainErrorText;

TEST(ProjectErrorText, EveryFailureIsToldInPlainWords) {
  using K = ProjectAPIError::Kind;
  // This list is written by hand, so a new kind is tested only once it is added here.
  for (K kind : {K::invalidBaseURL, K::invalidResponse, K::unauthorized, K::notFound, K::serverError, K::transport}) {
    EXPECT_TRUE(isPlainErrorText(ProjectAPIError::of(kind).description()));
  }
  for (HttpError error : skorvel::test::kEveryHttpError) {
    EXPECT_TRUE(isPlainErrorText(ProjectAPIError::transportFailure(error).description()));
  }
}

}  // namespace
}  // namespace skorvel
