#include "platform/TextFiles.h"

#include "platform/RegularFile.h"
#include "platform/ReplacingFile.h"

#include <QSaveFile>

namespace TextFiles {

bool readLines(const QString &path, QStringList &lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return true;
}

QByteArray crLfLines(const QStringList &lines)
{
    QByteArray content;
    for (const QString &line : lines) {
        content += line.toUtf8();
        content += "\r\n";
    }
    return content;
}

bool replaceWithLines(const QString &path, const QStringList &lines)
{
    const QByteArray content = crLfLines(lines);
    QSaveFile file(path);
    if (!ReplacingFile::open(file))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace TextFiles

TextFileWriter::~TextFileWriter()
{
    close();
}

bool TextFileWriter::open(const QString &path, Mode mode)
{
    close();
    m_failed = false;
    if (mode == Append) {
        m_file.setFileName(QString());
        return RegularFile::openForAppending(m_file, path);
    }
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool TextFileWriter::attach(int descriptor)
{
    close();
    m_failed = false;
    return m_file.open(descriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
}

bool TextFileWriter::writeLine(const QString &line)
{
    if (!m_file.isOpen())
        return false;
    QByteArray bytes = line.toUtf8();
    bytes += "\r\n";
    if (m_file.write(bytes) != bytes.size())
        m_failed = true;
    return !m_failed;
}

bool TextFileWriter::close()
{
    if (!m_file.isOpen())
        return !m_failed;
    if (!m_file.flush())
        m_failed = true;
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        m_failed = true;
    return !m_failed;
}
