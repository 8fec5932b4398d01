#pragma once
// The fixed texts of the key indicators and the hardware meters.
#include <cstdint>
#include <string>

namespace skorvel::command {

// "3 stalls" (no singular form), "steady" at 0.
std::string stallCaption(std::int64_t stalls);
// "2 anomaly" (no plural form), "clean" at 0.
std::string anomalyCaption(std::int64_t anomalies);
// "GPU meter, 42.5%, 42 percent of peak"; "no data" for a value not above 0.
std::string meterAccessibilityLabel(const std::string& label, double value, double fraction, const std::string& valueText);

}  // namespace skorvel::command
