#pragma once

#include <QString>
#include <QStringList>

// The walk as its rules describe it, literally: an enumeration per pass and per pattern,
// attribute bits read by path, the folder test by path. The walk itself answers the same
// questions from one listing per folder; both must find the same files in the same order.
void walkByRules(const QString &folder, const QStringList &patterns, QStringList &found);
