#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File names on Linux are bytes, and nothing makes them UTF-8. The program keeps them as
// the file system gives them and opens files by those bytes; it decodes them only to show
// or export them.
//
// Decoding is Qt's UTF-8 decoding (QString::fromUtf8, which QFile::decodeName also does on
// a UTF-8 locale): bytes that are not valid UTF-8 become U+FFFD, the replacement
// character. That text cannot be turned back into the name, so it is never used to open
// a file, and a name that decodes so is named by its escaped bytes wherever it is logged.
namespace FileNameBytes {

// The text shown and exported for the name or path.
inline QString decoded(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

// The bytes of a path given as text (what the user typed, a line of a link file read as
// text): UTF-8, as every text path of the program, except that the stand-ins of
// decodedLosslessly become the bytes they stand for again.
QByteArray encoded(const QString &text);

// Text for bytes that must be opened again later, such as a command-line argument: valid
// UTF-8 sequences decode as usual, and every other byte b becomes the lone surrogate
// U+DC00 + b (U+DC80 to U+DCFF, as no byte below 0x80 is ever invalid). No valid text holds
// a lone surrogate, so encoded() gives exactly the bytes back. Shown to a user, such text
// must go through escaped(encoded(text)).
QString decodedLosslessly(QByteArrayView bytes);

// The bytes decode without a replacement: the decoded text is the name.
inline bool isValidUtf8(QByteArrayView bytes)
{
    return bytes.isValidUtf8();
}

// The path for a log line: valid UTF-8 sequences as text, every other byte as \xNN (two
// upper-case hex digits), and a backslash doubled, so that the record names exactly one
// byte sequence. Control characters are escaped too, which keeps a record on one line.
QString escaped(QByteArrayView bytes);

} // namespace FileNameBytes
