#include "export/WorkbookFiles.h"

#include "platform/ReplacingFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace WorkbookFiles {

qint64 countLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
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

bool isCompoundFile(const QString &path)
{
    static const char signature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(8);
    return start.size() == 8 && std::memcmp(start.constData(), signature, 8) == 0;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat first, second;
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

QString errorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

bool moveReplacing(const QString &from, const QString &to, QString &error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::rename(source.constData(), target.constData()) == 0)
        return true;
    if (errno != EXDEV) {
        error = QStringLiteral("The workbook could not be put at %1: %2").arg(to, errorText(errno));
        return false;
    }

    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The workbook could not be read: %1").arg(in.errorString());
        return false;
    }
    QSaveFile out(to);
    if (!ReplacingFile::open(out)) {
        error = QStringLiteral("The workbook could not be put at %1: %2").arg(to, out.errorString());
        return false;
    }
    // A QSaveFile that is not committed takes its half-written file away with it.
    for (;;) {
        const QByteArray bytes = in.read(1 << 20);
        if (bytes.isEmpty() && in.error() != QFileDevice::NoError) {
            error = QStringLiteral("The workbook could not be read: %1").arg(in.errorString());
            return false;
        }
        if (bytes.isEmpty())
            break;
        if (out.write(bytes) != bytes.size())
            break;   // commit() reports the write error
    }
    if (!out.commit()) {
        error = QStringLiteral("The workbook could not be put at %1: %2").arg(to, out.errorString());
        return false;
    }
    ::unlink(source.constData());
    return true;
}

} // namespace WorkbookFiles
