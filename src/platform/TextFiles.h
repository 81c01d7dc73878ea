#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// Text files as the program keeps them: UTF-8 without a byte-order mark, each line ended
// by CR LF.
namespace TextFiles {

// The lines as the program writes them: UTF-8, each ended by CR LF.
QByteArray crLfLines(const QStringList &lines);

// Writes the lines, each ended by CR LF, to a new file beside the target and then puts it
// in the target's place, so a failed write leaves the old file as it was. An existing
// target is replaced whether it is read-only or not (see ReplacingFile).
bool replaceWithLines(const QString &path, const QStringList &lines);

} // namespace TextFiles

// Writes a text file line by line, each line ended by CR LF, keeping only a block of whole
// lines in memory. A file is only ever left holding complete lines: when a write fails (a
// full disk, a file size limit), the file is cut back to its last complete line and the
// writer reports the system's reason.
class TextFileWriter
{
public:
    enum Mode { Create, Append };

    TextFileWriter() = default;
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter &) = delete;
    TextFileWriter &operator=(const TextFileWriter &) = delete;

    // Append is for the program's own logs: only a regular file is appended to (made
    // when missing), and the open never blocks. Create writes wherever path leads.
    bool open(const QString &path, Mode mode);
    // Writes to a descriptor that is already open, such as standard output: nothing is
    // truncated, and close() flushes but leaves the descriptor open.
    bool attach(int descriptor);
    // False once anything could not be stored; nothing more is written then.
    bool writeLine(const QString &line);
    // A record that holds its own line end and may hold line breaks inside (a CSV record
    // with a quoted multi-line field): written whole, and cut back whole when a write
    // fails, like a line.
    bool writeRecord(const QString &record);
    // The same for a record already in UTF-8.
    bool writeRecord(QByteArrayView record);
    // Writes what is held and closes; false when anything written could not be stored.
    bool close();
    // Why the last open or write failed, in the system's words ("No space left on device").
    QString errorString() const;

    // Lines are held until this many bytes are waiting.
    static constexpr qsizetype BlockBytes = 64 * 1024;

private:
    bool flushBlock();

    int m_fd = -1;
    bool m_owned = false;       // the descriptor is ours to close
    QByteArray m_block;         // whole lines not yet written
    QList<qsizetype> m_ends;    // where each line or record of the block ends
    qint64 m_complete = -1;     // file offset after the last complete line; -1: not a regular file
    int m_error = 0;            // errno of the failure
    bool m_failed = false;
};
