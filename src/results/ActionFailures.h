#pragma once

#include <QList>
#include <QString>

// The one message after a file action that could not do its work on every selected file:
// how many failed, and the first few of them with the system's reason.
struct FileFailure
{
    QString path;     // as the grid shows it
    QString reason;   // the system's words ("Permission denied")
};

namespace ActionFailures {

// The files named one by one; the rest are counted in a last line.
constexpr int NamedAtMost = 5;

QString notDeleted(const QList<FileFailure> &failures);
QString readOnlyNotChanged(const QList<FileFailure> &failures);

} // namespace ActionFailures
