#include "platform/TextFiles.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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

bool replaceWithLines(const QString &path, const QStringList &lines)
{
    QByteArray content;
    for (const QString &line : lines) {
        content += line.toUtf8();
        content += "\r\n";
    }

    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; give it the permissions a new file normally gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    const char *data = content.constData();
    qsizetype left = content.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        data += written;
        left -= written;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // rename() replaces the target whatever its own permissions are.
    if (!ok || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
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
    m_file.setFileName(path);
    const QIODevice::OpenMode how = mode == Append ? (QIODevice::WriteOnly | QIODevice::Append)
                                                   : (QIODevice::WriteOnly | QIODevice::Truncate);
    return m_file.open(how);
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
