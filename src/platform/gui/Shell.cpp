/*
 * Each Shell call first checks the shared Script state. In scripted mode it appends a Request and
 * answers with the next queued result; otherwise it hands the target to QDesktopServices, QProcess
 * or the session bus. showItem chooses between the FileManager1 call and opening the file's parent
 * folder. When the bus call fails, it falls back to openPath later, asynchronously. clear resets
 * the file-manager flag, the queue and the record, but leaves scripted mode as it was set.
 */
#include "platform/gui/Shell.h"

#include "core/FileNameBytes.h"
#include "platform/FileUri.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDesktopServices>
#include <QProcess>
#include <QQueue>
#include <QUrl>

namespace {
struct Script
{
    bool scripted = false;
    bool fileManagerOffered = false;
    QQueue<bool> results;
    QList<Shell::Request> requests;
};

Script &script()
{
    // Built on first use and shared by every Shell call and test hook.
    static Script s;
    return s;
}

bool scriptedResult()
{
    // An empty queue answers true. After one setNextResult(false), the next two calls give false
    // and then true.
    return script().results.isEmpty() ? true : script().results.dequeue();
}

const QString FileManagerService = QStringLiteral("org.freedesktop.FileManager1");

// The file manager may be running already or be started by the bus on the first call.
bool fileManagerOffered()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A service not yet running still counts when the bus can start it.
    if (bus.interface()->isServiceRegistered(FileManagerService))
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(FileManagerService);
}

QByteArray parentFolder(const QByteArray &nativePath)
{
    const qsizetype slash = nativePath.lastIndexOf('/');
    // "/a/b" gives "/a", while "/a" (slash at index 0) and a path with no slash both give "/".
    return slash > 0 ? nativePath.left(slash) : QByteArrayLiteral("/");
}
} // namespace

bool Shell::open(const QString &pathOrAddress)
{
    if (script().scripted) {
        script().requests.append(Request{Kind::Open, pathOrAddress, {}, {}});
        return scriptedResult();
    }
    // A leading slash is a local path; anything else with a scheme is an address.
    const QUrl url = pathOrAddress.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(pathOrAddress)
                                                                : QUrl(pathOrAddress, QUrl::StrictMode);
    // StrictMode refuses malformed addresses; an invalid URL returns false without reaching the
    // desktop.
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool Shell::openPath(const QByteArray &nativePath)
{
    if (script().scripted) {
        script().requests.append(Request{Kind::Open, FileNameBytes::decoded(nativePath), {}, nativePath});
        return scriptedResult();
    }
    // Through a decoded QString a name that is not UTF-8 would be lost; the encoded address
    // carries its bytes.
    const QUrl url = QUrl::fromEncoded(fileUri(nativePath), QUrl::StrictMode);
    return !nativePath.isEmpty() && url.isValid() && QDesktopServices::openUrl(url);
}

bool Shell::showItem(const QByteArray &nativePath)
{
    if (nativePath.isEmpty())
        return false;
    if (script().scripted) {
        // Mirrors the real path: without a file manager, openPath records an Open request for the
        // parent folder.
        if (!script().fileManagerOffered)
            return openPath(parentFolder(nativePath));
        script().requests.append(Request{Kind::ShowItem, FileNameBytes::decoded(nativePath), {}, nativePath});
        return scriptedResult();
    }
    if (!fileManagerOffered())
        return openPath(parentFolder(nativePath));

    QDBusMessage call = QDBusMessage::createMethodCall(FileManagerService, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       FileManagerService, QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, which is left empty here.
    call << QStringList{QString::fromLatin1(fileUri(nativePath))} << QString();
    // Starting the file manager can take a while: the window does not wait for it, and a
    // refused call still opens the folder.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    const QByteArray folder = parentFolder(nativePath);
    // folder is captured by value because the callback runs after this call has returned. The
    // watcher deletes itself whether the call succeeded or failed.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher *w) {
        if (w->isError())
            openPath(folder);
        w->deleteLater();
    });
    // True means only that the request was sent; its outcome is not known yet.
    return true;
}

bool Shell::startProgram(const QString &program, const QStringList &arguments)
{
    if (script().scripted) {
        script().requests.append(Request{Kind::Start, program, arguments, {}});
        return scriptedResult();
    }
    // The program and its arguments are passed as a list, with no shell parsing them.
    return QProcess::startDetached(program, arguments);
}

void Shell::setScripted(bool scripted) { script().scripted = scripted; }
void Shell::setNextResult(bool succeeds) { script().results.enqueue(succeeds); }
void Shell::setFileManagerOffered(bool offered) { script().fileManagerOffered = offered; }
const QList<Shell::Request> &Shell::requests() { return script().requests; }

void Shell::clear()
{
    // The scripted flag is left untouched, so a test stays in scripted mode across a clear.
    script().fileManagerOffered = false;
    script().results.clear();
    script().requests.clear();
}
