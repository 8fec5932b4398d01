/*
 * Checks that release channels convert to and from their exact raw texts and compare in the order
 * staging, beta, production.
 */
#include <gtest/gtest.h>

#include "ZolvaViewerReleaseCore/ReleaseChannel.h"

using namespace zolva::releasecore;

TEST(ReleaseChannel, RawValuesRoundTripInDeclarationOrder) {
  const char* expected[] = {"staging", "beta", "production"};
  // The channel count bounds this loop, so expected needs one text per channel, in the same order.
  for (std::size_t i = 0; i < allReleaseChannels.size(); ++i) {
    EXPECT_EQ(rawValue(allReleaseChannels[i]), expected[i]);
    EXPECT_EQ(releaseChannelFromRawValue(expected[i]), allReleaseChannels[i]);
  }
  EXPECT_LT(ReleaseChannel::staging, ReleaseChannel::beta);
  EXPECT_LT(ReleaseChannel::beta, ReleaseChannel::production);
}

TEST(ReleaseChannel, OnlyExactRawValuesAreChannels) {
  for (const char* text : {"Production", "BETA", " beta", "beta ", "", "prod", "release"})
    EXPECT_FALSE(releaseChannelFromRawValue(text)) << text;
}
