/*
 * Turns span records into text lines. render keeps the spans that the optional filter matches,
 * sorts them with spanStreamLess and builds each line from the static helpers, which hold no state
 * and can be called alone. Times are split by integer arithmetic in UTC, with no locale or time
 * zone lookup.
 */
#include "ZolvaTraceKit/StreamRenderer.h"

#include "ZolvaTraceKit/SpanOrder.h"

#include <fmt/format.h>

#include <algorithm>

namespace zolva::tracekit {
namespace {

// Days since 1970-01-01 to a proleptic Gregorian date.
void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    // Counting from 0000-03-01 puts the leap day last in the year, so one formula fits all months.
    // Day 0 becomes 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives 1970-01-01.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

std::string StreamRenderer::timestamp(std::uint64_t unixNano) {
    // Exactly 0 prints as "0"; 1 to 999999 ns still print a full date, 1970-01-01T00:00:00.000Z.
    if (unixNano == 0) return "0";
    // Sub-millisecond parts are cut off, not rounded.
    const std::uint64_t totalMillis = unixNano / 1'000'000;
    const std::uint64_t millis = totalMillis % 1000;
    const std::uint64_t totalSeconds = totalMillis / 1000;
    const std::uint64_t secondsOfDay = totalSeconds % 86400;
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    civilFromDays(static_cast<std::int64_t>(totalSeconds / 86400), year, month, day);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", year, month, day, secondsOfDay / 3600,
                       (secondsOfDay / 60) % 60, secondsOfDay % 60, millis);
}

// An end before the start prints "0.000ms", since durationNanoseconds clamps to 0.
std::string StreamRenderer::durationText(const SpanRecord& span) {
    return fmt::format("{:.3f}ms", static_cast<double>(span.durationNanoseconds()) / 1'000'000.0);
}

std::string StreamRenderer::attributeWords(const SpanRecord& span) {
    std::string out;
    for (const auto& [key, value] : span.attributes) {
        if (!out.empty()) out += ' ';
        out += key;
        out += '=';
        out += value.description();
    }
    return out;
}

std::vector<std::string> StreamRenderer::render(const std::vector<SpanRecord>& spans) const {
    // Pointers avoid copying whole records; they stay valid because `spans` is not changed during
    // the call.
    std::vector<const SpanRecord*> selected;
    selected.reserve(spans.size());
    for (const auto& span : spans) {
        if (!filter_ || filter_->matches(span)) selected.push_back(&span);
    }
    // Stable, so spans that the order treats as equal keep their input order.
    std::stable_sort(selected.begin(), selected.end(),
                     [](const SpanRecord* a, const SpanRecord* b) { return spanStreamLess(*a, *b); });
    std::vector<std::string> lines;
    lines.reserve(selected.size());
    for (const SpanRecord* span : selected) {
        std::string line = timestamp(span->endTimeUnixNano) + " " + durationText(*span) + " " + span->name + " " +
                           span->traceID.shortForm() + " " + span->spanID.shortForm();
        std::string words = attributeWords(*span);
        // A span without attributes gets no trailing space.
        if (!words.empty()) line += " " + words;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace zolva::tracekit
