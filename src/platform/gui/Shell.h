#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Opening files, folders and web addresses with the desktop's associated program, and
// starting programs. Never through a shell command line. In scripted mode (tests) nothing
// is opened or started: each request is recorded and answered from a queue. Outside it
// nothing is recorded.
class Shell
{
public:
    enum class Kind { Open, Start };
    struct Request
    {
        Kind kind = Kind::Open;
        QString target;       // the path or address opened, or the program started
        QStringList arguments;
    };

    // A local path (file or folder) or an address with a scheme (https:, mailto:).
    static bool open(const QString &pathOrAddress);
    static bool startProgram(const QString &program, const QStringList &arguments = {});

    // ---- test hooks ----
    static void setScripted(bool scripted);
    static void setNextResult(bool succeeds);   // default: succeeds
    static const QList<Request> &requests();
    static void clear();
};
