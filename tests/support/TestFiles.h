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

// A program the tests start in place of a real one: script written to path, made
// executable by its owner. Returns path.
inline QString writeProgram(const QString &path, const QByteArray &script = "#!/bin/sh\nexit 0\n")
{
    write(path, script);
    if (!QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser))
        qFatal("cannot make %s executable", qPrintable(path));
    return path;
}

// The bytes of the file at path; empty when it cannot be read.
inline QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace TestFiles
