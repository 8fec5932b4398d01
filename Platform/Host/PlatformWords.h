#pragma once
// Texts that name the desktop: the file manager, the computer and the system. Written as they read
// on macOS; elsewhere the words of this platform stand in for them.
#include <string>
#include <string_view>

namespace platform::host {

// `macText` with "Finder" → "Files", "your Mac" → "this computer" and "macOS" → "Linux" here,
// unchanged on macOS. Only whole words are replaced ("Macintosh" and "FinderSync" stay).
std::string platformWords(std::string_view macText);

// `macText` on macOS, `otherText` elsewhere: for a text that says something else here, such as an
// instruction that names a tool only macOS has.
std::string_view platformText(std::string_view macText, std::string_view otherText);

// Whether the application runs on macOS, for content that differs beyond its words.
#ifdef __APPLE__
inline constexpr bool hostIsMacOS = true;
#else
inline constexpr bool hostIsMacOS = false;
#endif

}  // namespace platform::host
