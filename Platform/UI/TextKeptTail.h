#pragma once
// Cutting a text whose end tells it apart from its neighbours: a run's name after its operation
// word ("invoke_a… TravelAgent-proto"), where cutting in the middle or at the end would take the
// very part a reader looks for.
#include <QFontMetricsF>
#include <QString>
#include <string>

#include "Platform/UI/Environment.h"
#include "Platform/UI/View.h"

namespace platform::ui {

// `text` cut to `width`: its last `characters` characters (a surrogate pair counts as one) stay
// whole and what precedes them gives way from its end. Where those characters with an ellipsis do
// not fit, what precedes them goes and `mode` cuts them alone (their leading blanks dropped): a
// long run name keeps its start and its end rather than the operation word. Where they are the
// whole text, `mode` cuts the text as a whole. A text that fits comes back unchanged.
QString elidedKeepingTail(const QFontMetricsF& metrics, const QString& text, int characters, TruncationMode mode,
                          double width);

// A text as `Text` makes it (font, line limit and truncation mode from the environment) whose
// last line, when cut, keeps the text's last `characters` characters whole as above.
View TextKeepingTail(std::string text, int characters);

}  // namespace platform::ui
