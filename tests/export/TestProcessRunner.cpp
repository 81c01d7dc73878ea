// The real process runner with small shell scripts in place of LibreOffice: how a child
// ends, and that nothing it started outlives the run. Children that ignore SIGTERM get a
// short grace before SIGKILL here, not the program's two seconds.
#include "export/ProcessRunner.h"

#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

constexpr int GraceMs = 200;

bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // A zombie has ended; only its parent's wait is missing.
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

class TestProcessRunner : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // A child that hangs, or leaves a helper behind, is ended with everything it started,
    // whether the caller waits blocked or keeps its window going while it waits.
    void nothingIsLeftRunning_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<bool>("whileWaiting");
        const char *hangs = "trap '' TERM\nsleep 300 &\necho $! > \"$1\"\nwait\nwait\n";
        const char *leavesHelper = "sleep 300 &\necho $! > \"$1\"\necho done\n";
        QTest::newRow("hangs and ignores SIGTERM") << hangs << true << false;
        QTest::newRow("ends, leaving a helper") << leavesHelper << false << false;
        QTest::newRow("hangs, caller kept going") << hangs << true << true;
        QTest::newRow("ends, caller kept going") << leavesHelper << false << true;
    }

    // A caller that stops waiting ends the child with everything it started.
    void stoppedByTheCaller()
    {
        const QString program = TestFiles::writeProgram(path(QStringLiteral("child.sh")),
                                                        "#!/bin/sh\nsleep 300 &\necho $! > \"$1\"\nwait\n");
        const QString pidFile = path(QStringLiteral("stopped.pid"));
        SystemProcessRunner runner([&] { return !QFile::exists(pidFile); }, GraceMs);
        const ProcessResult run = runner.run(program, {pidFile}, 60000);
        QVERIFY(run.started);
        QVERIFY(run.stopped);
        QVERIFY(!run.timedOut);
        QVERIFY(!run.normalExit);
        const qint64 helper = TestFiles::read(pidFile).trimmed().toLongLong();
        QVERIFY(helper > 0);
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(helper), 5000);
    }
    void nothingIsLeftRunning()
    {
        QFETCH(QString, script);
        QFETCH(bool, timedOut);
        QFETCH(bool, whileWaiting);
        const QString program = TestFiles::writeProgram(path(QStringLiteral("child.sh")), "#!/bin/sh\n" + script.toUtf8());
        const QString pidFile = path(QStringLiteral("helper.pid"));
        int calls = 0;
        SystemProcessRunner runner(whileWaiting ? std::function<bool()>([&calls] { return ++calls > 0; }) : std::function<bool()>(),
                                   GraceMs);
        const ProcessResult run = runner.run(program, {pidFile}, 1000);
        QVERIFY(run.started);
        QCOMPARE(run.timedOut, timedOut);
        // A hung child is waited for in short slices, each handing over to the caller.
        if (whileWaiting && timedOut)
            QVERIFY2(calls >= 10, qPrintable(QString::number(calls)));
        QCOMPARE(run.normalExit, !timedOut);
        if (!timedOut) {
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.standardOutput, QByteArray("done\n"));
        }
        const qint64 helper = TestFiles::read(pidFile).trimmed().toLongLong();
        QVERIFY(helper > 0);
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(helper), 5000);
    }

    void programThatCannotStart()
    {
        SystemProcessRunner runner({}, GraceMs);
        const ProcessResult run = runner.run(path(QStringLiteral("no-such-program")), {}, 1000);
        QVERIFY(!run.started);
    }
};

QTEST_GUILESS_MAIN(TestProcessRunner)
#include "TestProcessRunner.moc"
