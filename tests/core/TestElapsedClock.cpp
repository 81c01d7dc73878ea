#include "core/ElapsedClock.h"

#include <QTest>

class TestElapsedClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondsSince_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("same day") << QTime(10, 0, 0) << QTime(11, 0, 30) << qint64(3630);
        QTest::newRow("no time passed") << QTime(23, 59, 59) << QTime(23, 59, 59) << qint64(0);
        // A run started before midnight and read after it counts on, never backwards.
        QTest::newRow("across midnight") << QTime(23, 59, 50) << QTime(0, 0, 10) << qint64(20);
        QTest::newRow("almost a day") << QTime(0, 0, 1) << QTime(0, 0, 0) << qint64(24 * 3600 - 1);
    }
    void secondsSince()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, now);
        QFETCH(qint64, seconds);
        QCOMPARE(ElapsedClock::secondsSince(start, now), seconds);
    }

    void startsFromTheRunsTimeOfDay()
    {
        QCOMPARE(ElapsedClock(QTime()).elapsedSeconds(), qint64(0));
        // Ten minutes ago by the time of day (two seconds of slack for a slow machine).
        const QTime start = QTime::currentTime().addSecs(-600);
        const qint64 elapsed = ElapsedClock(start).elapsedSeconds();
        QVERIFY2(elapsed >= 600 && elapsed <= 602, qPrintable(QString::number(elapsed)));
    }
};

QTEST_GUILESS_MAIN(TestElapsedClock)
#include "TestElapsedClock.moc"
