/*
 * Reads and writes plain text on the clipboard through Qt, and does or gives nothing when Qt has
 * no clipboard to offer; each call names the Clipboard mode, so the X11 mouse selection is left
 * alone.
 */
#include "Platform/Host/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::host {

void Pasteboard::clearContents() {
  if (auto* c = QGuiApplication::clipboard()) c->clear(QClipboard::Clipboard);
}

void Pasteboard::setString(const std::string& text) {
  if (auto* c = QGuiApplication::clipboard()) c->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

std::optional<std::string> Pasteboard::string() {
  auto* c = QGuiApplication::clipboard();
  if (!c) return std::nullopt;
  const QMimeData* data = c->mimeData(QClipboard::Clipboard);
  if (!data || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

}  // namespace platform::host
