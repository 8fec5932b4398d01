// PKCE material and the authorize URL of the browser sign-in.
#include <gtest/gtest.h>

#include <map>

#include "Skorvel/Auth/DesktopPKCEAuthenticator.h"
#include "Skorvel/Auth/PKCEMaterialGenerator.h"

using namespace skorvel;

namespace {

TEST(PKCE, ChallengeOfTheRFC7636Example) {
  EXPECT_EQ(PKCEMaterialGenerator::codeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(PKCE, LengthsAndAlphabetOverManyDraws) {
  PKCEMaterialGenerator generator;
  std::map<char, int> counts;
  for (int i = 0; i < 1000; ++i) {
    const PKCEMaterial m = generator.generate();
    ASSERT_EQ(m.state.size(), 32u);
    ASSERT_EQ(m.codeVerifier.size(), 64u);
    ASSERT_EQ(m.codeChallenge.size(), 43u);
    EXPECT_EQ(m.codeChallenge.find_first_of("=+/"), std::string::npos);
    EXPECT_EQ(m.codeChallenge, PKCEMaterialGenerator::codeChallenge(m.codeVerifier));
    for (char c : m.state + m.codeVerifier) {
      ASSERT_NE(PKCEMaterialGenerator::alphabet.find(c), std::string_view::npos) << c;
      ++counts[c];
    }
  }
  // 96,000 characters: every one of the 66 turns up, the last ones as often as the first.
  EXPECT_EQ(counts.size(), 66u);
  EXPECT_GT(counts['~'], 1000);
  EXPECT_GT(counts['a'], 1000);
}

DesktopPKCEConfiguration configuration(std::string authorize = "https://id.example.test/oauth/authorize?old=1#x",
                                       std::string redirect = "http://127.0.0.1:8787/callback") {
  auto c = DesktopPKCEConfiguration::make(authorize, "client 1", redirect);
  EXPECT_TRUE(c);
  return *c;
}

TEST(PKCE, AuthorizeURLQueryOrder) {
  DesktopPKCEAuthenticator authenticator(configuration(), nullptr, nullptr, nullptr);
  const PKCEMaterial m{"st", "ver", "chal"};
  EXPECT_EQ(authenticator.buildAuthorizationURL(m, {}),
            "https://id.example.test/oauth/authorize?client_id=client%201&redirect_uri=http%3A%2F%2F127.0.0.1%3A8787%2Fcallback"
            "&response_type=code&scope=openid%20profile%20email&state=st&code_challenge=chal&code_challenge_method=S256");
  const std::string withBoth = authenticator.buildAuthorizationURL(
      m, {" \n a+b&c=d#e f@x.test\n", DesktopAuthProviderStrategy::enterpriseSSO});
  EXPECT_TRUE(withBoth.ends_with("&code_challenge_method=S256&login_hint=a%2Bb%26c%3Dd%23e%20f%40x.test"
                                 "&strategy=enterprise_sso"))
      << withBoth;
  // The hint arrives unchanged at the other end.
  EXPECT_EQ(queryItemValue(withBoth, "login_hint"), "a+b&c=d#e f@x.test");
  const std::string blankHint = authenticator.buildAuthorizationURL(m, {" \n\t", DesktopAuthProviderStrategy::github});
  EXPECT_EQ(blankHint.find("login_hint"), std::string::npos);
  EXPECT_TRUE(blankHint.ends_with("&strategy=oauth_github"));
}

TEST(PKCE, ConfigurationsThatAreRefused) {
  struct Case {
    const char* authorize;
    const char* client;
    const char* redirect;
    bool usable;
  } cases[] = {
      {"https://id.example.test/authorize", "c", "http://127.0.0.1:8787/callback", true},
      {"http://localhost:3000/authorize", "c", "http://localhost/cb", true},
      {"http://id.example.test/authorize", "c", "http://127.0.0.1:8787/callback", false},  // password in clear
      {"https://id.example.test/authorize", " \n", "http://127.0.0.1:8787/callback", false},
      {"https://id.example.test/authorize", "c", "https://127.0.0.1:8787/callback", false},
      {"https://id.example.test/authorize", "c", "http://example.test:8787/callback", false},
      {"https://id.example.test/authorize", "c", "http://127.0.0.1:8787/callback?x=1", false},
      {"https://id.example.test/authorize", "c", "http://127.0.0.1:70000/callback", false},
      {"not a url", "c", "http://127.0.0.1:8787/callback", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DesktopPKCEConfiguration::make(c.authorize, c.client, c.redirect).has_value(), c.usable)
        << c.authorize << " " << c.redirect;
  auto noPort = LoopbackRedirect::parse("http://localhost/cb");
  ASSERT_TRUE(noPort);
  EXPECT_EQ(noPort->port, 80);
  EXPECT_EQ(noPort->bindHost, "127.0.0.1");
  EXPECT_EQ(noPort->text, "http://localhost/cb");
}

TEST(PKCE, QueryItems) {
  EXPECT_EQ(queryItemValue("http://h/cb?code=a&code=b&state=s", "code"), "a");
  EXPECT_EQ(queryItemValue("http://h/cb?Code=a", "code"), std::nullopt);
  EXPECT_EQ(queryItemValue("http://h/cb?code&state=s", "code"), std::nullopt);
  EXPECT_EQ(queryItemValue("http://h/cb?code=&state=s", "code"), "");
  EXPECT_EQ(queryItemValue("http://h/cb", "code"), std::nullopt);
}

}  // namespace
