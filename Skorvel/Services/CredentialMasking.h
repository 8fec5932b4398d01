#pragma once
// Which attribute values are credentials, so views show and copy them masked until the user
// reveals them, and logs never carry them.
#include <string>
#include <string_view>

namespace skorvel {

inline constexpr std::string_view maskedCredentialText = "\u2022\u2022\u2022\u2022\u2022\u2022";

// Looks at the last dotted segment of the key, case-insensitively: it contains authorization,
// cookie, password, passwd, secret, api_key, api-key, apikey, private_key or credential; or it is
// "token" or ends in access_token, refresh_token, id_token, auth_token or session_token. Token
// counts ("gen_ai.usage.input_tokens") are not credentials.
bool isCredentialLikeAttributeKey(std::string_view key);

// The value as shown: masked when the key is credential-like and the user has not revealed it.
std::string displayedAttributeValue(std::string_view key, std::string_view value, bool revealed = false);

}  // namespace skorvel
