#include "Platform/UI/TextKeptTail.h"
#include "Platform/UI/TextLayout.h"

namespace platform::ui {

namespace {

// Where the last `characters` characters of `text` begin.
int tailStart(const QString& text, int characters) {
  int i = int(text.size());
  for (int n = 0; n < characters && i > 0; ++n) {
    --i;
    if (i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) --i;
  }
  return i;
}

}  // namespace

QString elidedKeepingTail(const QFontMetricsF& metrics, const QString& text, int characters, TruncationMode mode,
                          double width) {
  if (metrics.horizontalAdvance(text) <= width + 0.01) return text;
  const int start = characters > 0 ? tailStart(text, characters) : 0;
  if (start > 0) {
    const QString tail = text.mid(start);
    double room = width - metrics.horizontalAdvance(tail);
    // Kerning across the join can widen the whole by a fraction: a few tries with a little less.
    for (int attempt = 0; attempt < 3 && room >= metrics.horizontalAdvance(QChar(0x2026)); ++attempt, room -= 1) {
      const QString head = metrics.elidedText(text.left(start), Qt::ElideRight, room);
      if (head.isEmpty()) break;
      QString joined = head + tail;
      if (metrics.horizontalAdvance(joined) <= width + 0.01) return joined;
    }
    // No room for the tail beside an ellipsis: what precedes it goes wholly, and the tail, cut by
    // `mode`, keeps what the mode keeps of it (its start and its end, cut in the middle).
    qsizetype blank = 0;
    while (blank < tail.size() && tail[blank].isSpace()) ++blank;
    return metrics.elidedText(tail.mid(blank), elideMode(mode), width);
  }
  return metrics.elidedText(text, elideMode(mode), width);
}

}  // namespace platform::ui
