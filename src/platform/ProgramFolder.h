#pragma once

#include <QString>

// The program's own folder: where help.htm, bug.msg and the animations lie beside the
// executable, and where the pattern history and the error log are kept. An installed copy
// usually sits in a folder the user cannot write; the two data files then go to the
// per-user data folder so that nothing is lost and start-up and shut-down never fail.
// An installed copy also keeps its read-only files apart from the executable, in
// share/quillfen beside bin/.
namespace ProgramFolder {

// The folder of the executable (or the override set for tests).
QString path();

// Full path of a data file (SearchData.dat, Error.log): in path() when that folder is
// writable, else in the per-user data folder, which is created on demand.
QString dataFile(const QString &fileName);

// Full path of a file shipped with the program (an animation, the help page): beside the
// executable as in the build tree, else in ../share/quillfen as installed. When neither
// holds it, the path beside the executable, so that the caller's own error shows.
QString readOnlyFile(const QString &fileName);

// Points path() at another folder; an empty text removes the override. Tests use it so
// that the history and the error log land in a temporary folder.
void setOverride(const QString &folder);

} // namespace ProgramFolder
