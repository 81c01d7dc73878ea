#include "import/LinkFile.h"

#include "core/FileNameBytes.h"
#include "search/FoundFiles.h"

#include <QByteArrayView>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArrayView trimmedBlanks(QByteArrayView line)
{
    while (!line.isEmpty() && line.front() == ' ')
        line = line.sliced(1);
    while (!line.isEmpty() && line.back() == ' ')
        line.chop(1);
    return line;
}

Failure failure(int number, const QString &description)
{
    return Failure{number, description, QStringLiteral("IMportFile")};
}

} // namespace

Failure IMportFile(const QString &path, FoundFiles &links)
{
    // Opened by the bytes of the name, so that a name given on the command line that is
    // not UTF-8 opens too. Any kind of file is read: a pipe (a list made by another
    // program) is as good a source of lines as a regular file.
    const int fd = ::open(FileNameBytes::encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return failure(error == ENOENT || error == ENOTDIR ? 53 : 75, QString::fromLocal8Bit(std::strerror(error)));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failure(75, file.errorString());
    }

    // Read a block at a time, never whole: memory follows the links found, not the size of
    // the file (a device such as /dev/zero never ends). The lines are kept as the file's
    // bytes, which is how the list stores paths: a name that is not UTF-8 still opens. The
    // list given is changed only once the file has been read.
    FoundFiles read(links.maximumCount());
    constexpr qint64 blockBytes = 64 * 1024;
    constexpr qsizetype maximumLineBytes = 1024 * 1024;
    QByteArray block(blockBytes, Qt::Uninitialized);
    QByteArray pending;          // the start of a line whose end is in a later block
    bool header = true;          // the first line is skipped, whatever it holds
    // One line without its LF: only the CR right before an LF belongs to the line end
    // (lines end in LF, as Linux tools write them, or in CR LF, as the text export does).
    auto takeLine = [&](QByteArrayView line, bool endedByLf) {
        if (header) {
            header = false;
            return true;
        }
        if (endedByLf && line.endsWith('\r'))
            line.chop(1);
        const QByteArrayView link = trimmedBlanks(line);
        return link.isEmpty() || read.appendBytes(QByteArrayView(), link) != 0;
    };
    for (;;) {
        const qint64 got = file.read(block.data(), blockBytes);
        if (got < 0)
            return failure(75, file.errorString());
        if (got == 0)
            break;
        const QByteArrayView bytes(block.constData(), got);
        // A path never holds a NUL byte, so a file that does is some other kind of file,
        // and reading it as links would only fill the list with rubbish.
        if (bytes.contains('\0'))
            return failure(75, QStringLiteral("The file is not a text file."));
        qsizetype start = 0;
        for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', start)) {
            bool taken;
            if (pending.isEmpty()) {
                taken = takeLine(bytes.sliced(start, end - start), true);
            } else {
                pending.append(bytes.sliced(start, end - start));
                taken = takeLine(pending, true);
                pending.clear();
            }
            if (!taken) {
                links = std::move(read);
                return failure(6, QStringLiteral("Overflow"));
            }
            start = end + 1;
        }
        pending.append(bytes.sliced(start));
        // No path is that long: the file is something else, and its one line would grow
        // without end.
        if (pending.size() > maximumLineBytes)
            return failure(75, QStringLiteral("The file is not a list of paths: a line is longer than any path."));
    }
    if (!pending.isEmpty() && !takeLine(pending, false)) {
        links = std::move(read);
        return failure(6, QStringLiteral("Overflow"));
    }
    links = std::move(read);
    return Failure{};
}
