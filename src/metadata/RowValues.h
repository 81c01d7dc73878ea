#pragma once

#include <QDateTime>
#include <QString>

// The value rules of a grid row's general columns, shared by the row builder and the
// export of all files so that both write the same texts.
namespace RowValues {

// The name without its last extension: "report.final.doc" gives "report.final", "notes"
// stays "notes", "file." gives "file", ".profile" gives "".
QString title(const QString &fileName);
// The piece after the last "." in its own case; empty without a ".".
QString extension(const QString &fileName);
// The extension in upper case, or the whole name in upper case when it has no ".".
QString typeWord(const QString &fileName);
bool isDocumentType(const QString &typeWord);
bool isImageType(const QString &typeWord);
// Which reader a file of this name gets: the one isDocumentType or isImageType names for
// its typeWord, or none. It runs for every file read, so it builds no word of its own.
enum class ContentReader { None, Document, Image };
ContentReader contentReaderOf(const QString &fileName);

// Kilobytes: bytes / 1024 rounded to the nearest whole number, a half to the even one.
qint64 kilobytes(qint64 bytes);
// K followed by " KB", blanks in front up to ten characters (a longer number is kept whole).
QString sizeText(qint64 kilobytes);

// The attribute letters of the five lettered bits (compressed 2048, archive 32, system 4,
// hidden 2, read-only 1), in the order C, A, S, H, R, each after C preceded by a blank.
// Every other bit is ignored.
QString attributeLetters(quint32 attributes);

// "mm/dd/yyyy hh:mm AM/PM" and the date key of exactly what is shown (seconds 00).
QString dateText(const QDateTime &when);
QString dateKey(const QDateTime &when);

} // namespace RowValues
