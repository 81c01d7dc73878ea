/*
 * Reads, copies and moves the files of the workbook conversion with QFile and POSIX calls.
 * countLines() and forEachLine() split text by the same rules, so a count taken by one matches the
 * lines the other hands out. copyFile() and moveReplacing() share copyInto(), which writes a whole
 * file into an open descriptor and syncs it. moveReplacing() uses that copy only when a plain
 * rename cannot cross file systems.
 */
#include "export/WorkbookFiles.h"

#include "core/FileNameBytes.h"
#include "core/UniqueFd.h"
#include "platform/ReplacingFile.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

namespace WorkbookFiles {

qint64 countLines(const QString &path)
{
    QFile file;
    if (!RegularFile::openForReading(file, path))
        return -1;
    qint64 lines = 0;
    bool afterCr = false;      // the last byte read was a CR (its LF may follow in the next block)
    bool openLine = false;     // bytes seen since the last line end
    char block[65536];
    for (;;) {
        const qint64 size = file.read(block, sizeof block);
        if (size < 0)
            return -1;
        if (size == 0)
            break;
        for (qint64 i = 0; i < size; ++i) {
            const char c = block[i];
            if (c == '\n') {
                if (!afterCr)
                    ++lines;
                afterCr = false;
                openLine = false;
            } else if (c == '\r') {
                ++lines;
                afterCr = true;
                openLine = false;
            } else {
                afterCr = false;
                openLine = true;
            }
        }
    }
    return lines + (openLine ? 1 : 0);
}

bool forEachLine(const QString &path, const std::function<bool(const QString &)> &line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Bytes are gathered across blocks and decoded only at a line end, so a line or a multi-byte
    // UTF-8 character split between two reads is decoded whole.
    QByteArray current;
    bool afterCr = false;    // an LF right after a CR ends no second line
    char block[65536];
    for (;;) {
        const qint64 size = file.read(block, sizeof block);
        if (size < 0)
            return false;
        if (size == 0)
            break;
        qint64 start = 0;
        for (qint64 i = 0; i < size; ++i) {
            const char c = block[i];
            if (c != '\n' && c != '\r') {
                afterCr = false;
                continue;
            }
            // An LF right after a CR ends nothing, so "a\r\n\r\nb" yields "a", "" and "b", the
            // three lines countLines() counts.
            const bool skip = c == '\n' && afterCr;
            afterCr = c == '\r';
            if (!skip) {
                current.append(block + start, i - start);
                if (!line(QString::fromUtf8(current)))
                    return false;
                current.clear();
            }
            start = i + 1;
        }
        current.append(block + start, size - start);
    }
    // Bytes after the last line end form a final line; a file ending in a line end hands out no
    // empty line after it.
    return current.isEmpty() || line(QString::fromUtf8(current));
}

bool isCompoundFile(const QString &path)
{
    static const char signature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    QFile file;
    if (!RegularFile::openForReading(file, path))
        return false;
    const QByteArray start = file.read(8);
    return start.size() == 8 && std::memcmp(start.constData(), signature, 8) == 0;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat first, second;
    // stat() follows symbolic links, so a link and its target count as one file; a path that does
    // not exist makes the answer false.
    return ::stat(FileNameBytes::encoded(a).constData(), &first) == 0
        && ::stat(FileNameBytes::encoded(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

QString errorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

namespace {

// Copies the file at source into out and makes it durable; false with the system's reason.
bool copyInto(const QByteArray &source, int out, QString &error)
{
    UniqueFd in(::open(source.constData(), O_RDONLY | O_CLOEXEC));
    if (!in) {
        error = errorText(errno);
        return false;
    }
    std::vector<char> block(1 << 20);
    for (;;) {
        // read() and write() are retried on EINTR, and a short write goes on from where it
        // stopped, so a signal mid-copy does not cut the file short.
        const ssize_t size = ::read(in.get(), block.data(), block.size());
        if (size < 0 && errno == EINTR)
            continue;
        if (size < 0) {
            error = errorText(errno);
            return false;
        }
        if (size == 0)
            break;
        for (ssize_t done = 0; done < size;) {
            const ssize_t written = ::write(out, block.data() + done, size_t(size - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0) {
                error = errorText(errno);
                return false;
            }
            done += written;
        }
    }
    // The descriptor stays open after the sync; closing it is the caller's part.
    if (::fsync(out) != 0) {
        error = errorText(errno);
        return false;
    }
    return true;
}

} // namespace

bool copyFile(const QString &from, const QString &to, QString &error)
{
    const QByteArray target = FileNameBytes::encoded(to);
    // O_EXCL makes an existing file at to a failure before anything is written, so it is never
    // overwritten; the 0666 mode is reduced by the process umask.
    UniqueFd out(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!out) {
        error = errorText(errno);
        return false;
    }
    // When copyInto() fails, the short-circuit skips close() and UniqueFd closes out; when only
    // close() fails, error is still empty and takes errno's text. Either way the half-made file is
    // unlinked.
    if (!copyInto(FileNameBytes::encoded(from), out.get(), error) || ::close(out.release()) != 0) {
        if (error.isEmpty())
            error = errorText(errno);
        ::unlink(target.constData());
        return false;
    }
    return true;
}

bool moveReplacing(const QString &from, const QString &to, QString &error)
{
    const QByteArray source = FileNameBytes::encoded(from);
    const QByteArray target = FileNameBytes::encoded(to);
    const auto failed = [&](const QString &why) {
        error = QStringLiteral("The workbook could not be put at %1: %2").arg(to, why);
        return false;
    };
    // On one file system rename() replaces the target in one step; only EXDEV, a target on another
    // file system, leads on to the copy.
    if (::rename(source.constData(), target.constData()) == 0)
        return true;
    if (errno != EXDEV)
        return failed(errorText(errno));

    // Across file systems a copy is made beside the target first, under a name nobody else
    // uses, and takes the target's place in one step only once it is whole.
    ReplacingFile::Beside besideTarget;
    int out = -1;
    QString why;
    if (!besideTarget.make(target, "", why, &out))
        return failed(why);
    const bool copied = copyInto(source, out, why);
    // A close() failure is recorded only when the copy succeeded, so the copy's own reason is not
    // overwritten.
    if (::close(out) != 0 && copied)
        why = errorText(errno);
    if (!copied || !why.isEmpty() || !besideTarget.putInPlace(why))
        return failed(why);
    ::unlink(source.constData());
    return true;
}

} // namespace WorkbookFiles
