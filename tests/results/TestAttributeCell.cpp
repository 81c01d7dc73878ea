/*
 * Checks the text edits AttributeCell makes on a results cell: whether the cell shows read-only,
 * the cell with R added at the end, and the cell with it removed.
 */
#include "results/AttributeCell.h"

#include <QTest>

class TestAttributeCell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void edits_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("shows");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("removed");
        QTest::newRow("archive only") << "A" << false << "AR" << "A";
        QTest::newRow("archive and read-only") << "A R" << true << "A RR" << "A ";
        QTest::newRow("empty") << "" << false << "R" << "";
        // These rows show that R is found in either case and is always added as a capital, even
        // after r. Every occurrence is removed, while blanks and other letters stay.
        QTest::newRow("lower case") << "r" << true << "rR" << "";
        QTest::newRow("every R goes") << "R H rS" << true << "R H rSR" << " H S";
        QTest::newRow("hidden system") << "H S" << false << "H SR" << "H S";
    }
    void edits()
    {
        QFETCH(QString, cell);
        QTEST(AttributeCell::showsReadOnly(cell), "shows");
        QTEST(AttributeCell::withReadOnly(cell), "added");
        QTEST(AttributeCell::withoutReadOnly(cell), "removed");
    }
};

QTEST_GUILESS_MAIN(TestAttributeCell)
#include "TestAttributeCell.moc"
