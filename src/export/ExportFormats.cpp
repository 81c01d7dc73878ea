/*
 * Maps the command-line format names to ExportFormat by their position in names(), and builds CSV
 * records and JSON Lines objects. csvRecord quotes only the fields that need it. appendJsonString
 * writes a JSON string with a one-pass copy for plain ASCII and an escaping pass for the rest.
 * JsonLines writes each key once up front and reuses one buffer for every line, adding path_bytes
 * when the native path is not valid UTF-8.
 */
#include "export/ExportFormats.h"

#include "core/FileNameBytes.h"

namespace ExportFormats {

QStringList names()
{
    return {QStringLiteral("caret"), QStringLiteral("csv"), QStringLiteral("jsonl")};
}

QString nameOf(ExportFormat format)
{
    // The enum's order must match names(): Caret 0, Csv 1, JsonLines 2.
    return names().at(int(format));
}

bool fromName(const QString &name, ExportFormat &format)
{
    const qsizetype index = names().indexOf(name);
    if (index < 0)
        return false;
    format = ExportFormat(index);
    return true;
}

namespace {

bool needsQuotes(QStringView value)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u',' || u == u'"' || u == u'\r' || u == u'\n')
            return true;
    }
    return false;
}

} // namespace

QString csvRecord(const QStringList &values)
{
    QString record;
    bool first = true;
    for (const QString &value : values) {
        if (!first)
            record += QLatin1Char(',');
        first = false;
        // Leading or trailing blanks alone do not make a field quoted.
        if (!needsQuotes(value)) {
            record += value;
            continue;
        }
        record += QLatin1Char('"');
        for (const QChar c : value) {
            // Each quote is doubled: a"b becomes "a""b".
            if (c == QLatin1Char('"'))
                record += QLatin1Char('"');
            record += c;
        }
        record += QLatin1Char('"');
    }
    if (values.size() == 1 && values.first().isEmpty())
        record = QStringLiteral("\"\"");
    record += QLatin1String("\r\n");
    return record;
}

void appendJsonString(QByteArray &out, QStringView value)
{
    // Most values are plain ASCII: copied in one pass, a byte for each character.
    const char16_t *chars = value.utf16();
    const qsizetype size = value.size();
    const qsizetype at = out.size();
    // Room for the opening quote and one byte per character; after the ASCII run it is cut to what
    // was copied, so "abé" keeps "ab and leaves é to the escaping pass.
    out.resize(at + size + 1);
    char *bytes = out.data() + at;
    *bytes++ = '"';
    qsizetype plain = 0;
    for (; plain < size; ++plain) {
        const char16_t u = chars[plain];
        if (u < 0x20 || u >= 0x80 || u == u'"' || u == u'\\')
            break;
        bytes[plain] = char(u);
    }
    out.resize(at + plain + 1);
    if (plain < size) {
        static const char hexDigits[] = "0123456789abcdef";
        QString rest;
        qsizetype run = plain;   // start of the run of characters taken as they are
        for (qsizetype i = plain; i < size; ++i) {
            const char16_t u = chars[i];
            // Characters from 0x80 up pass here unchanged and become UTF-8 through toUtf8 below; a
            // surrogate pair stays whole.
            if (u >= 0x20 && u != u'"' && u != u'\\')
                continue;
            rest += value.mid(run, i - run);
            run = i + 1;
            switch (u) {
            case u'"': rest += QLatin1String("\\\""); break;
            case u'\\': rest += QLatin1String("\\\\"); break;
            case u'\n': rest += QLatin1String("\\n"); break;
            case u'\r': rest += QLatin1String("\\r"); break;
            case u'\t': rest += QLatin1String("\\t"); break;
            default:
                rest += QLatin1String("\\u00");
                rest += QLatin1Char(hexDigits[u >> 4]);
                rest += QLatin1Char(hexDigits[u & 0x0F]);
            }
        }
        rest += value.mid(run);
        out += rest.toUtf8();
    }
    out += '"';
}

JsonLines::JsonLines(const QStringList &keys)
{
    for (const QString &key : keys) {
        QByteArray text;
        appendJsonString(text, key);
        text += ':';
        m_keyTexts << text;
    }
}

QByteArrayView JsonLines::line(const QStringList &values, QByteArrayView nativePath)
{
    m_line.resize(0);
    m_line += '{';
    // Values past the last key, or keys past the last value, are left out.
    const qsizetype count = qMin(values.size(), m_keyTexts.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            m_line += ',';
        m_line += m_keyTexts.at(i);
        appendJsonString(m_line, values.at(i));
    }
    if (!FileNameBytes::isValidUtf8(nativePath)) {
        // No comma when no field precedes, so an object with no columns is still valid JSON.
        if (count > 0)
            m_line += ',';
        appendJsonString(m_line, pathBytesKey());
        m_line += ':';
        appendJsonString(m_line, FileNameBytes::escaped(nativePath));
    }
    m_line += "}\n";
    return m_line;
}

} // namespace ExportFormats
