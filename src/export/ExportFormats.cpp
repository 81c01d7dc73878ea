#include "export/ExportFormats.h"

#include "core/FileNameBytes.h"

namespace ExportFormats {

QStringList names()
{
    return {QStringLiteral("caret"), QStringLiteral("csv"), QStringLiteral("jsonl")};
}

QString nameOf(ExportFormat format)
{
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
        if (!needsQuotes(value)) {
            record += value;
            continue;
        }
        record += QLatin1Char('"');
        for (const QChar c : value) {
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

void appendJsonString(QString &out, QStringView value)
{
    static const char hexDigits[] = "0123456789abcdef";
    out += QLatin1Char('"');
    qsizetype plain = 0;   // start of the run of characters taken as they are
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value[i].unicode();
        if (u >= 0x20 && u != u'"' && u != u'\\')
            continue;
        out += value.mid(plain, i - plain);
        plain = i + 1;
        switch (u) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            out += QLatin1String("\\u00");
            out += QLatin1Char(hexDigits[u >> 4]);
            out += QLatin1Char(hexDigits[u & 0x0F]);
        }
    }
    out += value.mid(plain);
    out += QLatin1Char('"');
}

JsonLines::JsonLines(const QStringList &keys)
{
    for (const QString &key : keys) {
        QString text;
        appendJsonString(text, key);
        text += QLatin1Char(':');
        m_keyTexts << text;
    }
}

QString JsonLines::line(const QStringList &values, QByteArrayView nativePath) const
{
    QString line;
    line += QLatin1Char('{');
    const qsizetype count = qMin(values.size(), m_keyTexts.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += m_keyTexts.at(i);
        appendJsonString(line, values.at(i));
    }
    if (!FileNameBytes::isValidUtf8(nativePath)) {
        if (count > 0)
            line += QLatin1Char(',');
        appendJsonString(line, pathBytesKey());
        line += QLatin1Char(':');
        appendJsonString(line, FileNameBytes::escaped(nativePath));
    }
    line += QLatin1String("}\n");
    return line;
}

} // namespace ExportFormats
