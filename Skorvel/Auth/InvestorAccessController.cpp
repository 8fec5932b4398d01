#include "Skorvel/Auth/InvestorAccessController.h"

#include <algorithm>

#include "Platform/Foundation/Sha256.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/Auth/DemoAccessSettings.h"

namespace skorvel {

namespace {

std::string_view trim(std::string_view s) { return platform::foundation::trimWhitespace(s); }

// Equal length and bytes, looking at every byte of the longer text whatever it finds.
bool equalConstantTime(std::string_view a, std::string_view b) {
  const size_t n = std::max(a.size(), b.size());
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= unsigned(x ^ y);
  }
  return diff == 0;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

}  // namespace

std::vector<InvestorAccessCredential> parseInvestorCredentials(std::string_view text) {
  std::vector<InvestorAccessCredential> out;
  for (auto entry : split(text, ';')) {
    auto f = split(trim(entry), '|');
    if ((f.size() != 6 && f.size() != 7) || trim(f[0]).empty() || trim(f[1]).size() != 64) continue;
    auto tier = f.size() == 7 ? fromRawValue(workspaceTierRawValues, trim(f[6])) : WorkspaceEntitlementTier::pro;
    if (!tier) continue;
    InvestorAccessCredential c;
    // Kept as written: only an entry stored in lower case can match (see the header).
    c.email = std::string(trim(f[0]));
    c.passwordHash = std::string(trim(f[1]));
    c.workspaceName = std::string(trim(f[2]));
    c.workspaceID = std::string(trim(f[3]));
    c.workspaceSlug = std::string(trim(f[4]));
    c.userID = std::string(trim(f[5]));
    c.tier = *tier;
    out.push_back(std::move(c));
  }
  return out;
}

bool isStoredForm(const InvestorAccessCredential& c) {
  if (c.email != platform::foundation::lowercased(c.email)) return false;
  return std::all_of(c.passwordHash.begin(), c.passwordHash.end(),
                     [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); });
}

std::vector<InvestorAccessCredential> configuredInvestorCredentials() {
  auto list = parseInvestorCredentials(build::demoAccessCredentials);
  // Such an entry is kept but can never match: say so once, without naming the address or digest.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!isStoredForm(list[i]))
      AppLog::shared().error("Demo access entry " + std::to_string(i + 1) +
                             " is not in lower case and never matches.");
  }
  return list;
}

std::optional<InvestorAccessCredential> InvestorAccessController::validate(std::string_view email,
                                                                           std::string_view password) const {
  const std::string normalized = platform::foundation::lowercased(trim(email));
  const std::string digest = platform::foundation::sha256Hex(password);
  std::optional<InvestorAccessCredential> match;
  for (const auto& c : credentials_) {
    // Both comparisons run for every entry, so timing says nothing about which part differed.
    bool emailOK = equalConstantTime(normalized, c.email);
    bool hashOK = equalConstantTime(digest, c.passwordHash);
    if (emailOK & hashOK) match = c;
  }
  // Neither line names the address, the password or its digest.
  if (match) AppLog::shared().info("Investor access validation succeeded.");
  else AppLog::shared().writeLine("[DEFAULT] Investor access validation failed.");
  return match;
}

}  // namespace skorvel
