#pragma once
// What every snapshot run shares: the frame step and settling bound of its animation clock, its
// one-line verdicts on standard error, and Qt's own messages kept out of them.
#include <string>

namespace skorvel::snapshot {

inline constexpr double kFrameSeconds = 1.0 / 60;
// Animation time one settling may use before the picture is taken as it is.
inline constexpr double kMaxAnimationSeconds = 5;

void report(const std::string& line);

// Installs a Qt message handler that lets only critical messages through: Qt's notes about the
// offscreen platform and fonts would bury the tool's verdicts.
void quietQtMessages();

}  // namespace skorvel::snapshot
