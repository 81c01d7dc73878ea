#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The text formats of the command-line export. Caret is the window's export, byte for
// byte; CSV and JSON Lines are for the tools its output is loaded into, which must not
// have to be told anything about it.
enum class ExportFormat { Caret, Csv, JsonLines };

namespace ExportFormats {

// "caret", "csv", "jsonl": the names the command line takes, in that order.
QStringList names();
QString nameOf(ExportFormat format);
// False when name is none of names() (letter case counts).
bool fromName(const QString &name, ExportFormat &format);

// One CSV record (RFC 4180) of the values, ended by CR LF: fields separated by commas, a
// field quoted when it holds a comma, a quote, a CR or an LF, its quotes doubled. Line
// breaks stay inside their quoted field. A record of one empty field is written "" so
// that it is not an empty line, which readers pass over as no record.
QString csvRecord(const QStringList &values);

// One JSON object per file, ended by LF: the keys are the chosen columns' header texts in
// their order, every value a string. A path that is not valid UTF-8 adds "path_bytes", the
// path with each byte that is not part of valid UTF-8 text, and each control character,
// written \xNN (two upper-case hex digits) and each backslash doubled: from it the exact
// bytes of the name can be got back, where the values show U+FFFD.
class JsonLines
{
public:
    explicit JsonLines(const QStringList &keys);
    // The object as UTF-8, ended by LF. The text stays valid until the next call.
    QByteArrayView line(const QStringList &values, QByteArrayView nativePath);

private:
    QList<QByteArray> m_keyTexts;   // each key written out, UTF-8, with its quotes and colon
    QByteArray m_line;              // kept between lines, so that its room is reused
};

// The key of the escaped path.
inline QString pathBytesKey()
{
    return QStringLiteral("path_bytes");
}

// value as the text of a JSON string, quotes included, in UTF-8.
void appendJsonString(QByteArray &out, QStringView value);

} // namespace ExportFormats
