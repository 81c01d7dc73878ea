#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What a search is asked to find: the window's criteria and the command line's options
// both come down to this, and the walk takes nothing else of them.
struct SearchRequest
{
    QString folder;               // an empty path is "/"
    QStringList patterns;         // used exactly as given, in order; an empty one finds nothing
    bool includeSubfolders = false;
    int dateField = 0;            // 0 None, 1 Modified, 2 Created, 3 Accessed
    QDate from, to;               // the two pickers, either order
};
