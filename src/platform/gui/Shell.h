#pragma once

#include <QByteArray>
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
    enum class Kind { Open, Start, ShowItem };
    struct Request
    {
        Kind kind = Kind::Open;
        QString target;       // the path or address opened, or the program started
        QStringList arguments;
        QByteArray nativePath;   // the bytes of the path opened or shown by openPath and showItem
    };

    // A local path (file or folder) or an address with a scheme (https:, mailto:).
    static bool open(const QString &pathOrAddress);
    // A local file or folder named by its bytes, which need not be UTF-8.
    static bool openPath(const QByteArray &nativePath);
    // The folder that holds the file, with the file selected where the desktop's file
    // manager offers that on the session bus (org.freedesktop.FileManager1); otherwise
    // the folder is opened as by openPath. nativePath is absolute.
    static bool showItem(const QByteArray &nativePath);
    static bool startProgram(const QString &program, const QStringList &arguments = {});

    // ---- test hooks ----
    static void setScripted(bool scripted);
    static void setNextResult(bool succeeds);   // default: succeeds
    // Whether showItem finds the file manager in scripted mode (default: it does not).
    // Found, showItem records a ShowItem request for the file; not found, an Open request
    // for its folder.
    static void setFileManagerOffered(bool offered);
    static const QList<Request> &requests();
    static void clear();
};
