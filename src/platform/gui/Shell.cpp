#include "platform/gui/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QQueue>
#include <QUrl>

namespace {
struct Script
{
    bool scripted = false;
    QQueue<bool> results;
    QList<Shell::Request> requests;
};

Script &script()
{
    static Script s;
    return s;
}

bool scriptedResult()
{
    return script().results.isEmpty() ? true : script().results.dequeue();
}
} // namespace

bool Shell::open(const QString &pathOrAddress)
{
    if (script().scripted) {
        script().requests.append(Request{Kind::Open, pathOrAddress, {}});
        return scriptedResult();
    }
    // A leading slash is a local path; anything else with a scheme is an address.
    const QUrl url = pathOrAddress.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(pathOrAddress)
                                                                : QUrl(pathOrAddress, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool Shell::startProgram(const QString &program, const QStringList &arguments)
{
    if (script().scripted) {
        script().requests.append(Request{Kind::Start, program, arguments});
        return scriptedResult();
    }
    return QProcess::startDetached(program, arguments);
}

void Shell::setScripted(bool scripted) { script().scripted = scripted; }
void Shell::setNextResult(bool succeeds) { script().results.enqueue(succeeds); }
const QList<Shell::Request> &Shell::requests() { return script().requests; }

void Shell::clear()
{
    script().results.clear();
    script().requests.clear();
}
