#pragma once

#include "search/SearchRequest.h"

#include <QString>
#include <QStringList>

// The files the walk finds below folder, as the window's Start walks it: the request's
// patterns (all names when it has none), subfolders included; each path relative to folder,
// in the order found.
QStringList walkedFiles(const QString &folder, SearchRequest request = SearchRequest());
