// Base URLs, joined paths, escaped segments and queries of the control-plane clients.
#include <gtest/gtest.h>

#include "Skorvel/ControlPlane/ControlPlaneURL.h"

using namespace skorvel::controlplane;

namespace {

ControlPlaneBaseURL base(const char* text) {
  auto url = ControlPlaneBaseURL::parse(text);
  EXPECT_TRUE(url) << text;
  return url.value_or(*ControlPlaneBaseURL::parse("http://invalid.invalid"));
}

TEST(ControlPlaneURL, BaseURLsThatParseAndThoseThatDoNot) {
  for (const char* good : {"http://localhost:8080", "https://cp.example.com/api/", "HTTPS://CP.Example.com",
                           "  http://127.0.0.1:9/  ", "http://[::1]:8080/x"})
    EXPECT_TRUE(ControlPlaneBaseURL::parse(good)) << good;
  for (const char* bad : {"", "   ", "localhost:8080", "ftp://host", "http://", "http:///path", "http://user:pw@host",
                          "http://host/a?b=1", "http://host/#frag", "http://ho st", "mailto:x@y"})
    EXPECT_FALSE(ControlPlaneBaseURL::parse(bad)) << bad;
}

TEST(ControlPlaneURL, PathsJoinWithExactlyOneSlash) {
  struct Case {
    const char* base;
    const char* path;
    const char* url;
  };
  const Case cases[] = {
      {"https://cp.example.com/api/", "/v1/me", "https://cp.example.com/api/v1/me"},
      {"https://cp.example.com/api", "/v1/me", "https://cp.example.com/api/v1/me"},
      {"https://cp.example.com/api", "v1/me", "https://cp.example.com/api/v1/me"},
      {"https://cp.example.com/api", "/v1/me/", "https://cp.example.com/api/v1/me"},
      {"http://localhost:8080", "/v1/me", "http://localhost:8080/v1/me"},
      {"http://localhost:8080/", "//v1/me//", "http://localhost:8080/v1/me"},
      // A "?" or a blank inside a path is part of it, never a query.
      {"http://localhost:8080", "/v1/a?b c#d", "http://localhost:8080/v1/a%3Fb%20c%23d"},
      {"http://localhost:8080", "/v1/caf\xC3\xA9", "http://localhost:8080/v1/caf%C3%A9"},
  };
  for (const auto& c : cases) EXPECT_EQ(base(c.base).join(c.path), c.url) << c.base << " + " << c.path;
}

TEST(ControlPlaneURL, AQueryIsCutOnceAtTheFirstQuestionMark) {
  auto url = base("https://cp.example.com/api/");
  EXPECT_EQ(url.joinWithQuery("/v1/keys?limit=5&after=a%2Fb"), "https://cp.example.com/api/v1/keys?limit=5&after=a%2Fb");
  EXPECT_EQ(url.joinWithQuery("/v1/keys?a=1?b=2"), "https://cp.example.com/api/v1/keys?a=1?b=2");
  EXPECT_EQ(url.joinWithQuery("/v1/keys"), "https://cp.example.com/api/v1/keys");
  EXPECT_EQ(url.joinWithQuery("/v1/keys?"), "https://cp.example.com/api/v1/keys");
  // A query that cannot stand in a URL as written is left off.
  EXPECT_EQ(url.joinWithQuery("/v1/keys?a=b c"), "https://cp.example.com/api/v1/keys");
}

TEST(ControlPlaneURL, OutsideIdsBecomeOneSegmentAndQueriesAreEncoded) {
  EXPECT_EQ(escapedSegment("a/b"), "a%2Fb");
  EXPECT_EQ(escapedSegment("../admin"), "..%2Fadmin");
  EXPECT_EQ(escapedSegment("env_01-x.y~z"), "env_01-x.y~z");
  EXPECT_EQ(escapedSegment("a?b#c%d e"), "a%3Fb%23c%25d%20e");
  EXPECT_EQ(base("http://localhost:8080").join("/v1/environments/" + escapedSegment("a/b") + "/keys"),
            "http://localhost:8080/v1/environments/a%2Fb/keys");
  EXPECT_EQ(queryString({{"q", "a b&c=d"}, {"page", "2"}}), "q=a%20b%26c%3Dd&page=2");
  EXPECT_EQ(queryString({}), "");
}

TEST(ControlPlaneURL, CredentialsGoOnlyOverHttpsOrToThisComputer) {
  EXPECT_TRUE(base("https://cp.example.com").mayCarryCredentials());
  EXPECT_TRUE(base("http://localhost:8080").mayCarryCredentials());
  EXPECT_TRUE(base("http://127.0.0.1:8080").mayCarryCredentials());
  EXPECT_TRUE(base("http://[::1]:8080").mayCarryCredentials());
  EXPECT_FALSE(base("http://cp.example.com").mayCarryCredentials());
  EXPECT_FALSE(base("http://localhost.example.com").mayCarryCredentials());
}

TEST(ControlPlaneURL, PercentDecoding) {
  EXPECT_EQ(percentDecoded("a%20b%2Fc+d%7e"), "a b/c+d~");
  EXPECT_EQ(percentDecoded(queryString({{"v", "a+b&c=d#e f"}}).substr(2)), "a+b&c=d#e f");
  for (const char* broken : {"%", "%2", "%zz", "a%2"}) EXPECT_EQ(percentDecoded(broken), std::nullopt) << broken;
}

}  // namespace
