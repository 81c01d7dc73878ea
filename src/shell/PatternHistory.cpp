#include "shell/PatternHistory.h"

#include "core/Failure.h"
#include "metadata/ErrorLog.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFile.h"
#include "platform/TextFiles.h"

#include <QByteArrayView>
#include <QFile>
#include <QSaveFile>

namespace PatternHistory {

namespace {

constexpr int HistoryCutError = 1102;
constexpr int HistoryNotAFileError = 1103;

void note(int number, const QString &description)
{
    ErrorLog::append(Failure{number, description, QStringLiteral("PatternHistory")});
}

} // namespace

QString fileName()
{
    return QStringLiteral("SearchData.dat");
}

QStringList load(const QString &path, Rest *rest)
{
    Rest found;
    QStringList entries;
    QFile file;
    if (!QFile::exists(path)) {
        QFile created(path);
        created.open(QIODevice::WriteOnly);   // a failure here only means no file yet
    } else if (!RegularFile::isRegularOrMissing(path)) {
        found.leaveAlone = true;
        note(HistoryNotAFileError, path + QStringLiteral(" is not a regular file; the pattern history was not read"));
    } else if (RegularFile::openForReading(file, path)) {
        // One byte past the limit tells whether the file goes on.
        const QByteArray bytes = file.read(MaximumBytes + 1);
        const bool more = bytes.size() > MaximumBytes;
        const QByteArrayView text = QByteArrayView(bytes).first(qMin<qsizetype>(bytes.size(), MaximumBytes));
        // Lines end in CR LF, LF or CR; the end of the file ends the last line. A line cut
        // by the byte limit is left for the rest.
        qsizetype start = 0;
        bool full = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c != '\n' && c != '\r')
                continue;
            if (entries.size() == MaximumEntries) {
                full = true;
                break;
            }
            entries.append(QString::fromUtf8(text.sliced(start, i - start)));
            // The LF of a CR LF may lie just past the limit.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        if (full || (more && start < file.size()))
            found.unreadFrom = start;
        else if (start < text.size() && entries.size() < MaximumEntries)
            entries.append(QString::fromUtf8(text.sliced(start)));
        else if (start < text.size())
            found.unreadFrom = start;
        if (found.unreadFrom >= 0)
            note(HistoryCutError, path + QStringLiteral(" holds more than %1 entries or %2 bytes; its first %3 entries were "
                                                        "read and the rest is kept in the file unread")
                                             .arg(MaximumEntries)
                                             .arg(MaximumBytes)
                                             .arg(entries.size()));
    }
    if (entries.isEmpty())
        entries.append(QStringLiteral("*.*"));
    if (rest)
        *rest = found;
    return entries;
}

bool save(const QString &path, const QStringList &entries, const Rest &rest)
{
    if (rest.leaveAlone || !RegularFile::isRegularOrMissing(path))
        return false;
    const QByteArray content = TextFiles::crLfLines(entries);
    QSaveFile file(path);
    if (!ReplacingFile::open(file))
        return false;
    bool written = file.write(content) == content.size();
    if (written && rest.unreadFrom >= 0) {
        // The lines never read go on after the entries, a block at a time.
        QFile old;
        written = RegularFile::openForReading(old, path) && old.seek(rest.unreadFrom);
        QByteArray block;
        while (written && !(block = old.read(64 * 1024)).isEmpty())
            written = file.write(block) == block.size();
        written = written && old.error() == QFileDevice::NoError;
    }
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace PatternHistory
