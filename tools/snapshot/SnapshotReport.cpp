/*
 * Prefixes each verdict with the tool's name on standard error, and replaces Qt's message handler
 * with one that prints critical and fatal messages only.
 */
#include "tools/snapshot/SnapshotReport.h"

#include <cstdio>

#include <QString>
#include <QtGlobal>

namespace skorvel::snapshot {

void report(const std::string& line) { std::fprintf(stderr, "skorvel-snapshot: %s\n", line.c_str()); }

void quietQtMessages() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  });
}

}  // namespace skorvel::snapshot
