/*
 * Checks the two summaries ActionFailures builds, one for files that could not be deleted and one
 * for files whose read-only attribute could not be changed. Each row makes count failures with
 * paths /d/f1 upward and one reason, and both summaries are built from that same list. Each
 * summary is a count line in singular or plural, a blank line, then one "path (reason)" per line.
 */
#include "results/ActionFailures.h"

#include <QTest>

class TestActionFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failureSummaries_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("changed");
        QTest::newRow("one") << 1 << "1 file could not be deleted:\n\n/d/f1 (Permission denied)"
                             << "The read-only attribute of 1 file could not be changed:\n\n/d/f1 (Permission denied)";
        // Only the first five failures are named; with 6 the rest becomes "and 1 file more.", and
        // with 12 it becomes 12 - 5 = 7 "files more".
        const QString five = QStringLiteral("\n\n/d/f1 (Permission denied)\n/d/f2 (Permission denied)\n/d/f3 (Permission denied)"
                                            "\n/d/f4 (Permission denied)\n/d/f5 (Permission denied)");
        QTest::newRow("all named") << 5 << QString(QStringLiteral("5 files could not be deleted:") + five)
                                   << QString(QStringLiteral("The read-only attribute of 5 files could not be changed:") + five);
        QTest::newRow("one more") << 6 << QString(QStringLiteral("6 files could not be deleted:") + five + QStringLiteral("\nand 1 file more."))
                                  << QString(QStringLiteral("The read-only attribute of 6 files could not be changed:") + five
                                             + QStringLiteral("\nand 1 file more."));
        QTest::newRow("many more") << 12 << QString(QStringLiteral("12 files could not be deleted:") + five + QStringLiteral("\nand 7 files more."))
                                   << QString(QStringLiteral("The read-only attribute of 12 files could not be changed:") + five
                                              + QStringLiteral("\nand 7 files more."));
    }
    void failureSummaries()
    {
        QFETCH(int, count);
        QList<FileFailure> failures;
        for (int i = 1; i <= count; ++i)
            failures.append(FileFailure{QStringLiteral("/d/f%1").arg(i), QStringLiteral("Permission denied")});
        QTEST(ActionFailures::notDeleted(failures), "deleted");
        QTEST(ActionFailures::readOnlyNotChanged(failures), "changed");
    }
};

QTEST_GUILESS_MAIN(TestActionFailures)
#include "TestActionFailures.moc"
