#pragma once

#include <QString>
#include <QStringList>

// What kind of file a name stands for, judged by its extension alone (the text after the
// last dot; a name ending in a dot has none), as Windows registers types.
// Both lookups are cached per extension: they run for every row of the grid.

// The shared-mime-info comment of the extension's type ("Microsoft Word Document"); for an
// extension the database does not know, the extension in upper case and " File" ("XYZ
// File"); without an extension "File". A path may be given; only its last component counts.
QString typeDescription(const QString &fileName);

// Icon-theme names to try in order for the file's small icon: the type's own icon, its
// generic icon, then "text-x-generic". The window resolves them; the engine cannot load
// icons.
QStringList iconNamesFor(const QString &fileName);
