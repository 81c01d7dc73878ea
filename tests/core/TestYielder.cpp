#include "core/Yielder.h"

#include <QTest>

class TestYielder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void throttles();
    void everyTimeWithoutInterval();
    void withoutHandOver();
};

void TestYielder::throttles()
{
    // Within the interval a yield only reads the clock; flush hands over at once.
    int handOvers = 0;
    Yielder yielder([&] { ++handOvers; }, qint64(3600) * 1'000'000'000);
    for (int i = 0; i < 100000; ++i)
        yielder.yield();
    QCOMPARE(handOvers, 0);
    yielder.flush();
    QCOMPARE(handOvers, 1);
    yielder.yield();
    QCOMPARE(handOvers, 1);
    QVERIFY(yielder.longestGapNs() > 0);
}

void TestYielder::everyTimeWithoutInterval()
{
    int handOvers = 0;
    Yielder yielder([&] { ++handOvers; }, 0);
    for (int i = 0; i < 10; ++i)
        yielder.yield();
    QCOMPARE(handOvers, 10);
    yielder.restart();
    QCOMPARE(yielder.longestGapNs(), qint64(0));
}

void TestYielder::withoutHandOver()
{
    // The command-line tool has no window to hand over to, yet the yielder must neither
    // call an empty function nor stop measuring the waits between yields.
    Yielder yielder(nullptr, 0);
    const qint64 busyNs = 3'000'000;
    const qint64 start = Yielder::nowNs(CLOCK_MONOTONIC);
    while (Yielder::nowNs(CLOCK_MONOTONIC) - start < busyNs) {
    }
    yielder.yield();
    QVERIFY2(yielder.longestGapNs() >= busyNs, qPrintable(QString::number(yielder.longestGapNs())));
    yielder.flush();
}

QTEST_GUILESS_MAIN(TestYielder)
#include "TestYielder.moc"
