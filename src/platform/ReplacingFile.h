#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class QSaveFile;

// Files the program replaces as a whole (the pattern history, a workbook) are made as a new
// file beside the target that takes the target's place in one rename, only once it is
// complete, so a failed write leaves the old file as it was. Two rules the program has
// always kept for such a file are kept here:
// - a read-only target is replaced all the same, as renaming over it is allowed;
// - the new file gets the permissions a new file normally gets, not the old file's, nor the
//   0600 of a temporary file.
namespace ReplacingFile {

// 0666 less the process's umask, as open() gives a new file.
mode_t newFileMode();

// Opens file (a QSaveFile named after the target) for writing; false, with the reason in
// file.errorString(), when no file can be made beside the target (QSaveFile alone refuses
// to open a target it may not write).
bool open(QSaveFile &file);

// A new, empty file beside a target, under a name nobody else uses, with a new file's
// permissions. It is removed when the owner goes out of scope, unless putInPlace() moved
// it to the target first.
class Beside
{
public:
    Beside() = default;
    ~Beside();
    Beside(const Beside &) = delete;
    Beside &operator=(const Beside &) = delete;

    // Makes the file beside target; prefix goes before the target's name ("." hides it).
    // False, with error saying why, when it cannot be made. descriptor(), when asked for,
    // receives the open file's descriptor, which the caller then closes; otherwise it is
    // closed here.
    bool make(const QByteArray &target, const char *prefix, QString &error, int *descriptor = nullptr);
    QByteArray path() const { return m_path; }
    // Renames the file over the target in one step; false, with error saying why, and the
    // file removed, when the rename fails.
    bool putInPlace(QString &error);

private:
    QByteArray m_path;
    QByteArray m_target;
};

} // namespace ReplacingFile
