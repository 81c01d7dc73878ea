#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Files the tests make as their fixtures. A fixture that cannot be written ends the test
// program at once: every check after it would fail for a reason that is not the code's.
namespace TestFiles {

// Writes content to path (made or emptied) and returns path.
inline QString write(const QString &path, const QByteArray &content = QByteArray())
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The bytes of the file at path; empty when it cannot be read.
inline QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace TestFiles
