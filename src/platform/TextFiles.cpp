#include "platform/TextFiles.h"

#include "core/FileNameBytes.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFile.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TextFiles {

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

namespace {

// Where the next byte goes in a regular file; -1 for anything else (a pipe, a terminal),
// which cannot be cut back.
qint64 completeOffset(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    const off_t position = ::lseek(fd, 0, SEEK_END);
    return position < 0 ? -1 : qint64(position);
}

} // namespace

bool TextFileWriter::open(const QString &path, Mode mode)
{
    close();
    m_failed = false;
    m_error = 0;
    m_fd = mode == Append ? RegularFile::openDescriptorForAppending(path)
                          : ::open(FileNameBytes::encoded(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        m_error = errno;
        m_failed = true;
        return false;
    }
    m_owned = true;
    m_complete = completeOffset(m_fd);
    return true;
}

bool TextFileWriter::attach(int descriptor)
{
    close();
    m_failed = false;
    m_error = 0;
    if (::fcntl(descriptor, F_GETFL) < 0) {
        m_error = errno;
        m_failed = true;
        return false;
    }
    m_fd = descriptor;
    m_owned = false;
    // Standard output redirected to a file is written at its present end, as the shell
    // opened it; only what this writer adds is ever cut back.
    // Opened for appending (">>"), every write goes to the end, wherever the offset
    // stands: the end is where this writer's lines begin.
    struct stat st;
    m_complete = -1;
    if (::fstat(descriptor, &st) == 0 && S_ISREG(st.st_mode)) {
        const off_t position = (::fcntl(descriptor, F_GETFL) & O_APPEND) ? st.st_size : ::lseek(descriptor, 0, SEEK_CUR);
        m_complete = position < 0 ? -1 : qint64(position);
    }
    return true;
}

bool TextFileWriter::writeLine(const QString &line)
{
    if (m_fd < 0 || m_failed)
        return false;
    m_block += line.toUtf8();
    m_block += "\r\n";
    m_ends << m_block.size();
    return m_block.size() < BlockBytes || flushBlock();
}

bool TextFileWriter::writeRecord(const QString &record)
{
    return writeRecord(QByteArrayView(record.toUtf8()));
}

bool TextFileWriter::writeRecord(QByteArrayView record)
{
    if (m_fd < 0 || m_failed)
        return false;
    m_block.append(record.data(), record.size());
    m_ends << m_block.size();
    return m_block.size() < BlockBytes || flushBlock();
}

bool TextFileWriter::flushBlock()
{
    qsizetype written = 0;
    while (written < m_block.size()) {
        const ssize_t n = ::write(m_fd, m_block.constData() + written, size_t(m_block.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n < 0 ? errno : ENOSPC;
            m_failed = true;
            // Keep the complete lines of what went out, and not a byte of a half line.
            if (m_complete >= 0) {
                const auto after = std::upper_bound(m_ends.cbegin(), m_ends.cend(), written);
                const qsizetype whole = after == m_ends.cbegin() ? 0 : *(after - 1);
                const int kept = ::ftruncate(m_fd, off_t(m_complete + whole));
                Q_UNUSED(kept);
            }
            m_block.clear();
            m_ends.clear();
            return false;
        }
        written += n;
    }
    if (m_complete >= 0)
        m_complete += written;
    m_block.clear();
    m_ends.clear();
    return true;
}

bool TextFileWriter::close()
{
    if (m_fd < 0)
        return !m_failed;
    if (!m_failed)
        flushBlock();
    if (m_owned && ::close(m_fd) != 0 && !m_failed) {
        m_error = errno;
        m_failed = true;
    }
    m_fd = -1;
    m_owned = false;
    m_block.clear();
    m_ends.clear();
    return !m_failed;
}

QString TextFileWriter::errorString() const
{
    return m_error ? QString::fromLocal8Bit(std::strerror(m_error)) : QString();
}
