/*
 * Reruns the current Qt Test case in a child of this test program as user nobody through setpriv,
 * then judges from the child's merged output and exit status whether that one case ran and passed.
 */
#include "support/Unprivileged.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

bool Unprivileged::isRoot()
{
    return ::geteuid() == 0;
}

bool Unprivileged::runCurrentCase(QByteArray &report)
{
    const QByteArray function = QTest::currentTestFunction();
    const QByteArray tag = QTest::currentDataTag();
    // Qt Test takes "function:tag" as an argument to run a single data row; with no tag the whole
    // function runs.
    const QByteArray testCase = tag.isEmpty() ? function : QByteArray(function + ':' + tag);
    // The child's temporary files and home go to a folder of its own, which root removes
    // afterwards, whatever read-only files the case leaves there.
    QTemporaryDir own;
    // The folder is given to 65534 so that the child, running as that user, can write its
    // temporary files and home there.
    if (!own.isValid() || ::chown(QFile::encodeName(own.path()).constData(), 65534, 65534) != 0) {
        report = "No folder for the case as user nobody: " + own.errorString().toUtf8();
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), own.path());
    environment.insert(QStringLiteral("HOME"), own.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                 QStringLiteral("--"), QCoreApplication::applicationFilePath(), QString::fromUtf8(testCase)});
    // The child gets four minutes at most; one that overruns is killed, and its output still goes
    // into the report.
    if (!child.waitForFinished(240000)) {
        child.kill();
        child.waitForFinished();
        report = "The case as user nobody did not run to its end: " + child.errorString().toUtf8() + '\n' + child.readAll();
        return false;
    }
    report = "The case as user nobody (through setpriv):\n" + child.readAll();
    // The one case ran and passed: Qt Test names it as passed, and skipped nothing.
    const QByteArray name = "::" + function + '(' + tag + ')';
    bool ran = false;
    // A zero exit code alone does not show which case ran. A PASS line ending in "::function(tag)"
    // does, for example "PASS   : Tests::reads(empty)".
    for (const QByteArray &line : report.split('\n'))
        ran = ran || (line.startsWith("PASS   : ") && line.endsWith(name));
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && ran
        && report.contains(" 0 failed, 0 skipped");
}
