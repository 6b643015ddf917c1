/*
 * Turns PDF content into a file on disk and every outcome into a PdfSaved. A protected save
 * settles the base name first, then builds the bytes, and only then makes the folder, writes the
 * bytes aside and tries the candidate names in order; already built bytes join that path after the
 * name. A plain save hands its bytes to QSaveFile instead. Lower steps return the system's message
 * in std::expected, and the outer ones wrap it in a sentence. The seams run through both paths and
 * do nothing when left empty.
 */
#include "core/protected_pdf/save_pdf.h"

#include "core/messages.h"
#include "core/protected_pdf/file_names.h"
#include "core/protected_pdf/put_in_place.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <expected>
#include <filesystem>
#include <system_error>

namespace quillet::app::protected_pdf {

namespace {

// Bytes handed over in one write, 65536: a file of 200000 bytes takes three full writes and one of
// 3392.
constexpr qint64 kChunk = qint64(1) << 16;

// Results are made through these two, which keeps exactly one field of PdfSaved set.
PdfSaved trouble(QString sentence) { return PdfSaved{std::move(sentence), std::nullopt}; }
PdfSaved written(QString path) { return PdfSaved{std::nullopt, std::move(path)}; }

// The folder is the user's; the system's message stays as it wrote it, left
// to right in any sentence.
QString couldNotWrite(const AppLocalizations& sentences, const QString& where, const QString& why) {
  // `where` is the folder for a protected PDF but the full path of the file for a plain one.
  return sentences.couldNotWriteInto(messages::theirOwnWord(where), messages::asTheyWroteIt(why));
}

QString sentenceFor(const AppLocalizations& sentences, const BuildFailure& failure) {
  return failure.noAnswerToken ? sentences.couldNotBuildThePdf()
                               : sentences.couldNotBuildThePdfBecause(messages::asTheyWroteIt(failure.what));
}

// Writes every byte and flushes; the error is the system's message.
std::expected<void, QString> writeAll(QFileDevice& file, const QByteArray& bytes, const SaveSeams& seams) {
  // A write may take fewer bytes than offered, so `done` moves by what was really written and the
  // loop goes on from there. With failAfterBytes at 70000 and 100000 bytes to write, the first
  // chunk of 65536 passes; the second would reach 100000, so it is shortened to 4464 and exactly
  // 70000 bytes are written before the error. A limit at or above the size never triggers.
  qint64 done = 0;
  while (done < bytes.size()) {
    qint64 step = std::min(kChunk, bytes.size() - done);
    const bool failsHere = seams.failAfterBytes && done + step > *seams.failAfterBytes;
    if (failsHere) step = std::max<qint64>(0, *seams.failAfterBytes - done);
    const qint64 wrote = step > 0 ? file.write(bytes.constData() + done, step) : 0;
    if (failsHere) {
      (void)file.flush();
      // Called while the cut file still stands, since the callers tidy up only after the error
      // reaches them.
      if (seams.whenCut) seams.whenCut();
      return std::unexpected(QStringLiteral("the write was cut short"));
    }
    // Zero counts as a failure too, otherwise the loop would never advance.
    if (wrote <= 0) return std::unexpected(file.errorString());
    done += wrote;
  }
  if (!file.flush()) return std::unexpected(file.errorString());
  return {};
}

// A folder that exists already is no error, and missing parents are made along the way. The
// error_code overload reports a refusal by the system as a value instead of throwing.
std::expected<void, QString> makeFolder(const QString& folder) {
  std::error_code error;
  std::filesystem::create_directories(QFileInfo(folder).filesystemFilePath(), error);
  if (error) return std::unexpected(QString::fromStdString(error.message()));
  return {};
}

// Something stands at the path already, a dangling link too.
bool taken(const QString& path) {
  // exists() follows a link and says no when its target is missing, hence the second test.
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

// The name every candidate starts from, or the sentence why there is none.
std::expected<QString, PdfSaved> baseNameFor(const AppLocalizations& sentences, const ProtectedPdfPlace& place,
                                             const SaveSeams& seams) {
  // The folder is checked before the name, so when both are missing the user reads about the
  // folder.
  if (place.folder.isEmpty()) return std::unexpected(trouble(sentences.couldNotTellWhereDocumentsFolderIs()));
  const QString base =
      protectedBaseName(place.documentName, place.sessionName, seams.today.value_or(namingDay()));
  if (base.isEmpty()) return std::unexpected(trouble(sentences.aNameIsNeededForThisDocument()));
  return base;
}

// The bytes written whole, flushed and synced, under a hidden name of their
// own in the folder, which no saved PDF takes: its path, or why not.
std::expected<QString, QString> writeAside(const QString& folder, const QByteArray& bytes, const SaveSeams& seams) {
  constexpr int kTries = 8;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const quint64 tag = QRandomGenerator::system()->generate64();
    // The 64-bit tag is written as 16 hexadecimal digits, padded with zeros, so the names all have
    // the same length.
    const QString path = inside(folder, QStringLiteral(".quillet-%1.part").arg(tag, 16, 16, QChar(u'0')));
    QFile file(path);
    // NewOnly makes the open fail if the name exists, so a file already there is never written
    // over. Only that case earns another tag; any other failure, such as a folder that can't be
    // written, would repeat and ends the tries at once.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (taken(path)) continue;
      return std::unexpected(file.errorString());
    }
    auto done = writeAll(file, bytes, seams);
    if (done) done = syncToDisk(file);
    file.close();
    // Closing can fail as well, so its error is read before the path is handed out; an earlier
    // error keeps priority.
    if (done && file.error() != QFileDevice::NoError) done = std::unexpected(file.errorString());
    if (!done) {
      file.remove();
      return std::unexpected(done.error());
    }
    return path;
  }
  return std::unexpected(QStringLiteral("no name for the file being written was free"));
}

// Once writeAside has succeeded, the hidden file belongs to this function: each failing way out
// below has to remove it. A taken candidate is no failure, and the loop simply moves on.
PdfSaved writeUnderAFreeName(const AppLocalizations& sentences, const ProtectedPdfPlace& place,
                             const QString& base, const QByteArray& bytes, const SaveSeams& seams) {
  if (auto made = makeFolder(place.folder); !made) return trouble(couldNotWrite(sentences, place.folder, made.error()));
  const auto aside = writeAside(place.folder, bytes, seams);
  if (!aside) return trouble(couldNotWrite(sentences, place.folder, aside.error()));
  for (const QString& name : candidateFileNames(base)) {
    const QString path = inside(place.folder, name);
    if (seams.beforePlacing) seams.beforePlacing(path);
    // A file made meanwhile under the name is never replaced: the next name
    // is tried instead.
    const auto placed = placeUnlessTaken(*aside, path);
    if (placed && *placed == Placing::placed) return written(path);
    if (!placed) {
      QFile::remove(*aside);
      return trouble(couldNotWrite(sentences, place.folder, placed.error()));
    }
  }
  QFile::remove(*aside);
  return trouble(sentences.thereAreAlready200Files(messages::asTheyWroteIt(base), messages::theirOwnWord(place.folder)));
}

}  // namespace

PdfSaved saveProtectedPdf(const AppLocalizations& sentences, const ProtectedPdfPlace& place,
                          const ProtectedPdfContent& content, const SaveSeams& seams) {
  // The name is settled before the build, so a missing folder or name is told without building the
  // PDF for nothing.
  const auto base = baseNameFor(sentences, place, seams);
  if (!base) return base.error();
  const auto bytes = buildProtectedPdf(content);
  if (!bytes) return trouble(sentenceFor(sentences, bytes.error()));
  return writeUnderAFreeName(sentences, place, *base, *bytes, seams);
}

PdfSaved writeProtectedPdf(const AppLocalizations& sentences, const ProtectedPdfPlace& place,
                           const QByteArray& bytes, const SaveSeams& seams) {
  const auto base = baseNameFor(sentences, place, seams);
  if (!base) return base.error();
  return writeUnderAFreeName(sentences, place, *base, bytes, seams);
}

// Unlike a protected save, this makes no folder and tries no other name: the folder of `path` must
// exist. The target changes only at commit(), so an error from the build, the open or the writing
// comes before it is touched.
PdfSaved savePlainPdf(const AppLocalizations& sentences, const QString& path, const QStringList& pieces,
                      const SaveSeams& seams) {
  const auto bytes = buildPlainPdf(pieces);
  if (!bytes) return trouble(sentenceFor(sentences, bytes.error()));
  // Written beside the target and renamed over it once whole: a failure
  // leaves the file that was there as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return trouble(couldNotWrite(sentences, path, file.errorString()));
  if (auto done = writeAll(file, *bytes, seams); !done) {
    file.cancelWriting();
    return trouble(couldNotWrite(sentences, path, done.error()));
  }
  if (!file.commit()) return trouble(couldNotWrite(sentences, path, file.errorString()));
  return written(path);
}

}  // namespace quillet::app::protected_pdf
