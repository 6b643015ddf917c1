#include "core/chosen_document.h"

#include "document_limit.h"

#include <QFile>

#include <algorithm>

namespace quillet::app {
namespace {

constexpr qint64 kLimit = static_cast<qint64>(kDocumentLimitBytes);

ChosenDocumentUnread tooLarge(qint64 size) {
  const auto bytes = static_cast<std::uint64_t>(size);
  return {ApiError(ApiError_DocumentRefused(Refusal_DocumentTooLarge(mib_rounded_up(bytes), kDocumentLimitMib),
                                            QString::fromStdString(past_the_limit(bytes)))),
          size};
}

}  // namespace

std::expected<QByteArray, ChosenDocumentUnread> bytesOfAChosenDocument(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::unexpected(ChosenDocumentUnread{.reason = file.errorString()});
  const qint64 reported = file.size();
  if (reported > kLimit) return std::unexpected(tooLarge(reported));
  // One byte past what the file said, or past the limit, shows a file that
  // grew; the room doubles from there, so a growing file is not read whole.
  QByteArray bytes(std::min(reported, kLimit) + 1, Qt::Uninitialized);
  qint64 got = 0;
  while (got <= kLimit) {
    if (got == bytes.size()) bytes.resize(std::min(2 * bytes.size(), kLimit + 1));
    const qint64 read = file.read(bytes.data() + got, bytes.size() - got);
    if (read < 0) return std::unexpected(ChosenDocumentUnread{.reason = file.errorString()});
    if (read == 0) break;
    got += read;
  }
  if (got > kLimit) return std::unexpected(tooLarge(std::max(got, file.size())));
  bytes.resize(got);
  return bytes;
}

}  // namespace quillet::app
