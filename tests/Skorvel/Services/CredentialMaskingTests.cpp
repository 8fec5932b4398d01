/*
 * Checks which attribute keys are treated as credentials, and that the values of such keys are
 * shown as bullets unless the caller asks to reveal them.
 */
#include "Skorvel/Services/CredentialMasking.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

struct KeyCase {
  const char* key;
  bool credential;
};

TEST(CredentialMasking, KeysByTheirLastSegment) {
  // Matching ignores case and looks at the part after the last dot, so "token.count" is judged by
  // "count" and passes as harmless. A plural such as "input_tokens" must not match, though
  // "credentials" does.
  const KeyCase cases[] = {
      {"http.request.header.authorization", true},
      {"http.request.header.Cookie", true},
      {"db.password", true},
      {"user.passwd_hash", true},
      {"client_secret", true},
      {"openai.api_key", true},
      {"x.api-key", true},
      {"service.APIKEY", true},
      {"ssh.private_key", true},
      {"aws.credentials", true},
      {"token", true},
      {"oauth.access_token", true},
      {"refresh_token", true},
      {"auth.id_token", true},
      {"github_auth_token", true},
      {"web.session_token", true},
      // Token counts and other look-alikes are not credentials.
      {"gen_ai.usage.input_tokens", false},
      {"llm.token_count.total", false},
      {"tokenizer", false},
      {"token.count", false},
      {"password.policy.length", false},  // only the last segment decides
      {"gen_ai.prompt.0.content", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isCredentialLikeAttributeKey(c.key), c.credential) << c.key;
}

TEST(CredentialMasking, MasksUntilRevealed) {
  // Seven characters give six bullets, so the mask does not show the value's length.
  EXPECT_EQ(displayedAttributeValue("db.password", "hunter2"), "\u2022\u2022\u2022\u2022\u2022\u2022");
  EXPECT_EQ(displayedAttributeValue("db.password", "hunter2", true), "hunter2");
  EXPECT_EQ(displayedAttributeValue("db.name", "orders"), "orders");
}

}  // namespace
}  // namespace skorvel
