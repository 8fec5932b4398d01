#pragma once
// What a signed-out screen says: its invitation to sign in where this build offers a way to, else
// that it offers none, so that no screen invites a sign-in that cannot happen.
#include <string>
#include <string_view>

namespace skorvel {

inline constexpr const char* signInNotSetUpText = "Sign-in is not set up in this build";

std::string signedOutText(std::string_view invitation);

}  // namespace skorvel
