#include "platform/Registry.h"

#include <QFile>

namespace {

const QString &defaultLocation()
{
    static const QString path = QStringLiteral("/etc/quillfen/registry.ini");
    return path;
}

QString &overriddenLocation()
{
    static QString path;
    return path;
}

// The most a value may hold, in bytes, terminating NUL included.
constexpr qsizetype maximumValueBytes = 1024;

QStringView unquoted(QStringView text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

// The stored bytes of a value as written in the file: "\0" is a NUL byte, "\\" a backslash.
QByteArray storedBytes(QStringView written)
{
    QString text;
    text.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written[i];
        if (c == QLatin1Char('\\') && i + 1 < written.size()) {
            const QChar escaped = written[i + 1];
            if (escaped == QLatin1Char('0')) {
                text.append(QChar(0));
                ++i;
                continue;
            }
            if (escaped == QLatin1Char('\\')) {
                text.append(QLatin1Char('\\'));
                ++i;
                continue;
            }
        }
        text.append(c);
    }
    return text.toUtf8();
}

// Key paths compare without case and without a trailing backslash.
QStringView withoutTrailingBackslash(QStringView path)
{
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

} // namespace

namespace Registry {

void setLocation(const QString &iniFile)
{
    overriddenLocation() = iniFile;
}

QString location()
{
    return overriddenLocation().isEmpty() ? defaultLocation() : overriddenLocation();
}

bool getKeyValue(const QString &root, const QString &keyPath, const QString &valueName,
                 QString &valueText)
{
    valueText.clear();
    QFile file(location());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // fromUtf8 drops a byte-order mark, which an editor may have put before the first key.
    const QString content = QString::fromUtf8(file.readAll());
    const QString wantedKey = root + QLatin1Char('\\') + keyPath;
    const QStringView key = withoutTrailingBackslash(wantedKey);

    bool inKey = false;
    for (QStringView line : QStringView(content).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.lastIndexOf(QLatin1Char(']'));
            const QStringView section = end > 0 ? line.mid(1, end - 1) : line.mid(1);
            inKey = withoutTrailingBackslash(section.trimmed()).compare(key, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inKey)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QStringView name = unquoted(line.left(equals).trimmed());
        if (name.compare(valueName, Qt::CaseInsensitive) != 0)
            continue;
        QByteArray bytes = storedBytes(unquoted(line.mid(equals + 1).trimmed()));
        if (bytes.size() > maximumValueBytes)
            return false;
        // A string stored with its terminating NUL reads the same as one stored without.
        if (bytes.endsWith('\0'))
            bytes.chop(1);
        valueText = QString::fromUtf8(bytes);
        return true;
    }
    return false;
}

} // namespace Registry
