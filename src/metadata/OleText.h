#pragma once

#include <QByteArrayView>
#include <QString>

// Text stored in an office document's property sets, in the code page that the property
// set names (Windows code page numbers: 1252, 65001 UTF-8, 1200 UTF-16LE, 932, 936, 949,
// 950 and the other Windows single-byte pages).
namespace OleText {

// Decodes bytes in the code page. The text ends at the first NUL (a NUL code unit for
// 1200). A byte sequence that is invalid in the code page becomes U+FFFD and the rest of
// the text is kept. An unknown code page (or 0, none given) is read as 1252, the code
// page that writers without one use.
QString decode(QByteArrayView bytes, quint32 codePage);

// UTF-16LE code units, up to the first NUL unit; a trailing odd byte is dropped.
QString decodeUtf16(QByteArrayView bytes);

} // namespace OleText
