#include "Skorvel/Auth/PKCEMaterialGenerator.h"

#include <span>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/SecureRandom.h"
#include "Platform/Foundation/Sha256.h"

namespace skorvel {

namespace pf = platform::foundation;

std::string PKCEMaterialGenerator::randomURLSafeString(std::size_t length) {
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length; ++i)
    out += alphabet[pf::secureRandomUniform(static_cast<std::uint32_t>(alphabet.size()))];
  return out;
}

std::string PKCEMaterialGenerator::codeChallenge(std::string_view verifier) {
  const auto digest =
      pf::sha256(std::span(reinterpret_cast<const std::uint8_t*>(verifier.data()), verifier.size()));
  return pf::base64UrlEncodeNoPadding(digest);
}

PKCEMaterial PKCEMaterialGenerator::generate() {
  PKCEMaterial m;
  m.codeVerifier = randomURLSafeString(64);
  m.codeChallenge = codeChallenge(m.codeVerifier);
  m.state = randomURLSafeString(32);
  return m;
}

}  // namespace skorvel
