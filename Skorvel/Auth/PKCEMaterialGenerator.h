#pragma once
// Fresh PKCE material (RFC 7636, S256) for every sign-in, drawn from the system's secure random
// source.
#include <cstddef>
#include <string>
#include <string_view>

#include "Skorvel/Auth/DesktopAuth.h"

namespace skorvel {

class PKCEMaterialGenerator final : public PKCEMaterialGenerating {
 public:
  // The 66 unreserved characters of RFC 3986.
  static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~";

  PKCEMaterial generate() override;

  // base64url (no padding) of the SHA-256 digest of the verifier: 43 characters.
  static std::string codeChallenge(std::string_view verifier);
  // `length` characters, each drawn uniformly from the alphabet.
  static std::string randomURLSafeString(std::size_t length);
};

}  // namespace skorvel
