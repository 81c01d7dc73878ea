#pragma once

#include <QString>

// The temporary folders an export makes (the copy of the text for a workbook, the
// converter's profile and output). Their names carry the number of the process that made
// them, so that a run ended without a chance to clean up (SIGKILL, a crash, a power cut
// with /tmp on disk) leaves nothing behind for long: the next run removes every such
// folder whose process is gone.
namespace TemporaryFolders {

// The QTemporaryDir template of a new folder of kind ("export", "workbook") in folder:
// "quillfen-<kind>-<pid>-XXXXXX".
QString templateFor(const QString &kind, const QString &folder);

// Removes the folders of that naming in folder whose process no longer runs, and that
// belong to this user; anything else there, links included, is left alone.
void removeAbandoned(const QString &folder);

} // namespace TemporaryFolders
