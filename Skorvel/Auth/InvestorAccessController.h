#pragma once
// Demo access: a few configured e-mail and password pairs open the offline demo workspace.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Auth/AppSession.h"

namespace skorvel {

struct InvestorAccessCredential {
  std::string email;         // lower-case
  std::string passwordHash;  // SHA-256 of the password, 64 lower-case hexadecimal characters
  std::string workspaceName, workspaceID, workspaceSlug, userID;
  WorkspaceEntitlementTier tier = WorkspaceEntitlementTier::pro;
  friend bool operator==(const InvestorAccessCredential&, const InvestorAccessCredential&) = default;
};

// Parses "email|hash|name|id|slug|user[|tier]" entries joined by ";"; malformed entries are skipped.
// Fields are trimmed and otherwise kept as written, so an address with capitals or a digest in
// upper-case hex never matches.
std::vector<InvestorAccessCredential> parseInvestorCredentials(std::string_view text);
// Whether an entry is written as validation compares it: a lower-case address and a digest of
// lower-case hexadecimal digits.
bool isStoredForm(const InvestorAccessCredential& credential);
// The entries of this build's configuration; one that is not in its stored form is logged as an error.
std::vector<InvestorAccessCredential> configuredInvestorCredentials();

class InvestorAccessController {
 public:
  explicit InvestorAccessController(std::vector<InvestorAccessCredential> credentials)
      : credentials_(std::move(credentials)) {}
  // Trims Unicode white space and line breaks from the e-mail and lower-cases it by the Unicode
  // rules, hashes the password and compares both with every entry in constant time; the last
  // matching entry wins.
  std::optional<InvestorAccessCredential> validate(std::string_view email, std::string_view password) const;
  const std::vector<InvestorAccessCredential>& credentials() const { return credentials_; }

 private:
  std::vector<InvestorAccessCredential> credentials_;
};

}  // namespace skorvel
