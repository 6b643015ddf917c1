/*
 * Writes to the clipboard and clears from it again what was taken from a shown value. Each object
 * draws its own random salt on construction and keeps it, so its digests can be compared only with
 * one another.
 */
#include "core/the_clipboard.h"

#include "core/sentences.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QRandomGenerator>

namespace quillet::app::the_clipboard {

void emptyTheClipboardFirst() { QGuiApplication::clipboard()->setText(QString()); }

void putOnTheClipboard(const QString& text) {
  emptyTheClipboardFirst();
  QGuiApplication::clipboard()->setText(text);
}

QString andTheClipboardIsEmpty(const QString& sentence) {
  return sentence + u'\n' + sentences::current().andTheClipboardIsEmptySentence();
}

TakenFromAReveal::TakenFromAReveal() {
  // A value is often short; without a salt its digest is quickly guessed.
  salt_.resize(16);
  for (char& byte : salt_) byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
}

QByteArray TakenFromAReveal::digestOf(const QString& text) const {
  QCryptographicHash digest(QCryptographicHash::Sha256);
  digest.addData(salt_);
  digest.addData(text.toUtf8());
  return digest.result();
}

void TakenFromAReveal::taken(const QString& text) {
  // An empty text leaves nothing to take back.
  if (!text.isEmpty()) taken_.insert(digestOf(text));
}

void TakenFromAReveal::takeBack() {
  if (taken_.isEmpty()) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
    // Not every platform has a selection apart from the clipboard.
    if (mode == QClipboard::Selection && !clipboard->supportsSelection()) continue;
    const QString held = clipboard->text(mode);
    // The digest covers the whole text held, so a taken value pasted into a longer text does not
    // match and stays.
    if (!held.isEmpty() && taken_.contains(digestOf(held))) clipboard->setText(QString(), mode);
  }
  taken_.clear();
}

}  // namespace quillet::app::the_clipboard
