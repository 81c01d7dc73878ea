#include "platform/gui/ResultsGrid.h"
#include "platform/gui/Twips.h"
#include "shell/gui/AnimationPlayer.h"
#include "app/gui/FrmMain.h"

#include "support/WidgetFit.h"
#include "support/WindowTest.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A control by its designed name; the buttons of a group by name and index ("cmdControl2").
QWidget *control(FrmMain &window, const QString &name)
{
    if (name.startsWith(QLatin1String("cmdControl")))
        return window.ui().cmdControl[name.right(1).toInt()];
    if (name.startsWith(QLatin1String("cmdNavigate")))
        return window.ui().cmdNavigate[name.right(1).toInt()];
    return window.findChild<QWidget *>(name);
}

QRect twips(const QWidget *w)
{
    return QRect(Twips::left(w), Twips::top(w), Twips::width(w), Twips::height(w));
}

// The window holds whole pixels: a place computed in twips is one pixel (15 twips) off at most.
bool near(int actual, int expected)
{
    return qAbs(actual - expected) <= Twips::PerPixel;
}

// Gives the window's client area this size in pixels.
void setClientSize(FrmMain &window, QSize client)
{
    window.resize(client + (window.size() - window.centralWidget()->size()));
    QTRY_COMPARE(window.centralWidget()->size(), client);
}

// A window manager maximises a window (and the offscreen platform does it itself); an X
// server without one leaves the window as it was.
bool maximisedBy(const FrmMain &window, QSize restored)
{
    return QTest::qWaitFor([&] {
        return window.centralWidget()->width() > restored.width() + 100
               && window.centralWidget()->height() > restored.height() + 100;
    });
}
const char NoMaximising[] = "The window system does not maximise windows here (an X server without a window manager)";

} // namespace

class TestFrmMainLayout : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;

private Q_SLOTS:
    void init() { WindowTest::scriptProgram(m_programFolder); }

    // The places after the arrangement for a client area of the designed width, 10050 by
    // 4500 twips; -1 where the control follows its own or its neighbour's text (checked
    // below by its edges).
    void arrangementAtDesignedWidth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("expected");
        auto row = [](const char *name, int left, int top, int width, int height) {
            QTest::newRow(name) << QString::fromLatin1(name) << QRect(left, top, width, height);
        };
        // Top strip: the path box takes what the controls right of it leave; cmdClear ends
        // 150 short of the strip's right edge.
        row("fraPath", 30, 30, 9950, 495);
        row("txtSearchPath", -1, 150, -1, 285);
        row("cboLimit", 7080, 135, 1005, 315);
        row("cmdClear", 8135, 150, 1665, 285);
        row("lblFileName", 30, 575, 9950, -1);
        // The panes: 300 below the top strip, 25 above the bottom strip; the left keeps its width.
        row("FraSelectPath", 30, 825, 2715, 2495);
        row("drvTarget", 60, 210, 2610, 315);
        row("dirSource", 60, 540, 2595, 1565);
        row("chkRecursive", 75, 2155, -1, 240);
        row("SilderBar", 2745, 825, 60, 2495);
        row("fraSearchResult", 2790, 825, 7210, 2495);
        row("lvwFileList", 90, 210, 7060, 1945);
        row("ShockwaveFlash1", 2358, 0, 2495, 2495);
        row("lblTotalFiles", 150, 2185, -1, -1);
        row("cmdNavigate0", 5280, 2185, 915, 255);
        row("cmdNavigate1", 6245, 2185, 915, 255);
        // Bottom strip: on the bottom edge; only the highlight and the progress bar move.
        row("FraSearch", 30, 3345, 10000, 1155);
        row("cboSearchCriteria", 120, 195, 2715, 315);
        row("cmdControl0", 2880, 210, 960, 300);
        row("cmdControl1", 3915, 210, 960, 300);
        row("cmdControl3", 4965, 210, 960, 300);
        row("cmdControl2", 6000, 210, 960, 300);
        row("chkSelectall", 7050, 195, -1, 345);
        row("cboDateFields", 120, 525, 2715, 315);
        row("lblDateSearch", 2895, 570, -1, -1);
        row("dtpFrom", 3915, 540, -1, 285);
        row("ProgressBar1", 120, 840, 9800, 255);
    }
    void arrangementAtDesignedWidth()
    {
        QFETCH(QString, name);
        QFETCH(QRect, expected);
        FrmMain window({});
        window.show();
        setClientSize(window, QSize(670, 300));
        QWidget *w = control(window, name);
        QVERIFY2(w, qPrintable(name));
        const QRect actual = twips(w);
        const QString shown = QStringLiteral("%1: %2,%3 %4x%5").arg(name).arg(actual.x()).arg(actual.y()).arg(actual.width()).arg(actual.height());
        QVERIFY2(expected.x() < 0 || near(actual.x(), expected.x()), qPrintable(shown));
        QVERIFY2(near(actual.y(), expected.y()), qPrintable(shown));
        QVERIFY2(expected.width() < 0 || near(actual.width(), expected.width()), qPrintable(shown));
        QVERIFY2(expected.height() < 0 || near(actual.height(), expected.height()), qPrintable(shown));
    }

    void controlsSizedToTheirText()
    {
        FrmMain window({});
        window.show();
        setClientSize(window, QSize(670, 300));
        FrmMainUi &ui = window.ui();
        auto right = [](const QWidget *w) { return Twips::left(w) + Twips::width(w); };
        // The path box starts where its caption's text ends, or at its designed place.
        QVERIFY(Twips::left(ui.txtSearchPath) >= 1050);
        QVERIFY(ui.txtSearchPath->x() >= ui.lblSearchPath->x() + ui.lblSearchPath->sizeHint().width());
        // The top strip's controls follow one another 50 apart after the path box.
        QVERIFY(near(right(ui.txtSearchPath), Twips::left(ui.cmdSelectPath)));
        QVERIFY(near(right(ui.cmdSelectPath) + 50, Twips::left(ui.lblDataLimit)));
        QVERIFY(near(right(ui.lblDataLimit) + 50, Twips::left(ui.cboLimit)));
        // The counters stand on the line under the grid, at their designed places where
        // their texts allow...
        for (const QLabel *counter : {ui.lblTotalFiles, ui.lblSearchTime, ui.lblExporting})
            QVERIFY(near(Twips::top(counter), 2185));
        QVERIFY(near(Twips::left(ui.lblSearchTime), 1550));
        // ...the last one further left, so that its text ends before the paging buttons...
        QVERIFY(Twips::left(ui.lblExporting) < 3800);
        QVERIFY(ui.lblExporting->x() + ui.lblExporting->sizeHint().width() <= ui.cmdNavigate[0]->x());
        // ...and one moves right as soon as the text before it reaches further.
        ui.lblTotalFiles->setText(QStringLiteral(" Total Files : 1234567890"));
        QTRY_VERIFY(ui.lblSearchTime->x() > ui.lblTotalFiles->x() + ui.lblTotalFiles->sizeHint().width());
        QVERIFY(Twips::left(ui.lblSearchTime) > 1550);

        // The highlight list ends 120 short of the progress bar's end, its label 100
        // before it, where the Select All box leaves them the room...
        setClientSize(window, QSize(900, 300));
        QVERIFY(near(Twips::left(ui.cboExt), 900 * 15 - 250 - 1020));
        QCOMPARE(Twips::width(ui.cboExt), 1020);
        QVERIFY(near(right(ui.lblhlight), Twips::left(ui.cboExt) - 100));
        // ...and where a wide font leaves too little, they move right, the list no further
        // than the bar's end, and the label stays clear of the box.
        setClientSize(window, QSize(670, 300));
        QVERIFY(right(ui.cboExt) <= right(ui.ProgressBar1));
        QVERIFY(near(right(ui.lblhlight), Twips::left(ui.cboExt) - 100));
        QVERIFY(ui.lblhlight->x() > ui.chkSelectall->geometry().right());
    }

    void restoredWindowSnapsBackToTheMinimum_data()
    {
        QTest::addColumn<QSize>("shrinkBy");
        QTest::addColumn<QSize>("grownBy");   // what stays of the change
        QTest::newRow("lower") << QSize(0, 60) << QSize(0, 0);
        QTest::newRow("narrower") << QSize(120, 0) << QSize(0, 0);
        QTest::newRow("both") << QSize(120, 60) << QSize(0, 0);
        QTest::newRow("narrower, and higher than the minimum") << QSize(120, -80) << QSize(0, 80);
    }
    void restoredWindowSnapsBackToTheMinimum()
    {
        QFETCH(QSize, shrinkBy);
        QFETCH(QSize, grownBy);
        FrmMain window({});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize minimum = window.minimumWindowSize();
        QCOMPARE(minimum, QSize(Twips::toPixels(10050), Twips::toPixels(4605)));
        // As a window manager that ignores the window's size hint would let the user do.
        window.setMinimumSize(0, 0);
        const QSize frame = window.frameGeometry().size() - window.size();
        window.resize(minimum - frame - shrinkBy);
        QTRY_COMPARE(window.frameGeometry().size(), minimum + grownBy);
        // ...and the controls follow the size it snapped back to.
        const QWidget *client = window.centralWidget();
        QTRY_COMPARE(window.ui().FraSearch->geometry().bottom(), client->height() - 1);
        QVERIFY(near(Twips::width(window.ui().FraSearch), Twips::fromPixels(client->width()) - 50));
    }

    void placedAfterEverySizeChange()
    {
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            QSKIP("On Wayland the compositor places windows; the program does not try");
        FrmMain window({});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint corner = window.screen()->geometry().topLeft();
        // A tenth of the outer width and a quarter of the outer height from the screen's corner.
        auto placeFor = [corner](QSize outer) {
            return corner + QPoint(qRound(outer.width() / 10.0), qRound(outer.height() / 4.0));
        };
        QTRY_COMPARE(window.frameGeometry().topLeft(), placeFor(window.frameGeometry().size()));

        const QSize frame = window.frameGeometry().size() - window.size();
        window.resize(QSize(900, 502) - frame);
        QTRY_COMPARE(window.frameGeometry().size(), QSize(900, 502));
        QTRY_COMPARE(window.frameGeometry().topLeft(), corner + QPoint(90, 126));   // 125.5, rounded

        // Moving without resizing leaves the window where it was put.
        window.move(corner + QPoint(300, 200));
        QTRY_COMPARE(window.frameGeometry().topLeft(), corner + QPoint(300, 200));
        QTest::qWait(50);
        QCOMPARE(window.frameGeometry().topLeft(), corner + QPoint(300, 200));
    }

    void maximiseAndRestore()
    {
        FrmMain window({});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FrmMainUi &ui = window.ui();
        const QList<QWidget *> moving = {ui.lblTotalFiles, ui.lblSearchTime, ui.lblExporting, ui.cmdNavigate[0],
                                         ui.cmdNavigate[1], ui.cboExt, ui.lblhlight, ui.cmdClear, ui.FraSearch};
        auto places = [&moving] {
            QList<QPoint> at;
            for (const QWidget *w : moving)
                at << w->pos();
            return at;
        };
        const QList<QPoint> restored = places();
        const QSize restoredClient = window.centralWidget()->size();

        window.showMaximized();
        if (!maximisedBy(window, restoredClient))
            QSKIP(NoMaximising);
        const QList<QPoint> maximised = places();
        for (int i = 0; i < moving.size(); ++i)
            QVERIFY2(maximised[i] != restored[i], qPrintable(moving[i]->objectName()));
        // The left pane keeps its width; the right pane, the grid and the strips take the rest.
        const int W = Twips::fromPixels(window.centralWidget()->width());
        const int H = Twips::fromPixels(window.centralWidget()->height());
        QCOMPARE(Twips::width(ui.FraSelectPath), 2715);
        QVERIFY(near(Twips::top(ui.FraSearch), H - 1155));
        QVERIFY(near(Twips::left(ui.fraSearchResult) + Twips::width(ui.fraSearchResult), W - 50));
        QVERIFY(near(Twips::width(ui.lvwFileList), Twips::width(ui.fraSearchResult) - 150));
        const int y = Twips::top(ui.lvwFileList) + Twips::height(ui.lvwFileList) + 30;
        QVERIFY(near(Twips::top(ui.lblExporting), y));
        QVERIFY(near(Twips::top(ui.cmdNavigate[1]), y));
        QVERIFY(near(Twips::left(ui.cmdNavigate[1]) + Twips::width(ui.cmdNavigate[1]),
                     Twips::width(ui.fraSearchResult) - 50));

        window.showNormal();
        QTRY_COMPARE(window.centralWidget()->size(), restoredClient);
        QCOMPARE(places(), restored);
        QCOMPARE(Twips::width(ui.FraSelectPath), 2715);
    }

    void animationIsASquareCentredInTheResultsPane_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("designed width") << QSize(670, 300);
        QTest::newRow("wide and low") << QSize(1200, 320);
        QTest::newRow("high") << QSize(700, 700);
    }
    void animationIsASquareCentredInTheResultsPane()
    {
        QFETCH(QSize, client);
        FrmMain window({});
        window.show();
        setClientSize(window, client);
        const QWidget *pane = window.ui().fraSearchResult;
        const QWidget *square = window.ui().ShockwaveFlash1;
        QCOMPARE(square->height(), pane->height());
        QCOMPARE(square->width(), pane->height());
        QCOMPARE(square->y(), 0);
        QVERIFY(qAbs((square->x() + square->width() / 2.0) - pane->width() / 2.0) <= 1);
    }

    // A minimised window's client area may be a few pixels: the arrangement stops at the
    // first size that would go negative, and the next size change arranges everything anew.
    void tinyClientStopsTheArrangement()
    {
        FrmMain window({});
        window.show();
        setClientSize(window, QSize(670, 300));
        FrmMainUi &ui = window.ui();
        const QRect leftPane = ui.FraSelectPath->geometry();
        const QRect highlightList = ui.cboExt->geometry();

        window.setMinimumSize(0, 0);
        window.setWindowState(Qt::WindowMinimized);   // not snapped back: a minimised window has no say
        window.resize(60, window.size().height() - window.centralWidget()->height() + 38);
        QTRY_COMPARE(window.centralWidget()->size(), QSize(60, 38));
        // Done: the bottom strip and the progress bar (the strip's top may go above the client).
        QCOMPARE(ui.FraSearch->y(), 38 - 77);
        QCOMPARE(Twips::width(ui.FraSearch), 900 - 45);
        QCOMPARE(Twips::width(ui.ProgressBar1), 900 - 45 - 195);
        // Stopped: the left pane's height would be the strip's top minus 850.
        QCOMPARE(ui.FraSelectPath->geometry(), leftPane);
        QCOMPARE(ui.cboExt->geometry(), highlightList);

        window.setWindowState(Qt::WindowNoState);
        setClientSize(window, QSize(670, 300));
        QCOMPARE(ui.FraSelectPath->geometry(), leftPane);
        QCOMPARE(ui.cboExt->geometry(), highlightList);
    }

    // Nothing covers anything and every caption, item and date shows whole, with the
    // desktop's fonts, at the smallest size the window allows and maximised.
    void everythingShowsWhole_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("afterASearch");   // the grid shown, the counters at their longest
        QTest::newRow("minimum size") << false << false;
        QTest::newRow("minimum size, after a search") << false << true;
        QTest::newRow("maximised, after a search") << true << true;
    }
    void everythingShowsWhole()
    {
        QFETCH(bool, maximised);
        QFETCH(bool, afterASearch);
        FrmMain window({});
        if (maximised)
            window.showMaximized();
        else
            window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (maximised) {
            if (!maximisedBy(window, window.minimumWindowSize()))
                QSKIP(NoMaximising);
        } else
            QCOMPARE(window.size(), window.minimumWindowSize());
        window.Form_Activate();
        FrmMainUi &ui = window.ui();
        if (afterASearch) {
            ui.lvwFileList->show();
            ui.lblTotalFiles->setText(QStringLiteral("Total Files : 12345"));
            ui.lblSearchTime->setText(QStringLiteral(" Total Search Time : 0:01:25"));
            ui.lblExporting->setText(QStringLiteral("1-5000"));
            QCoreApplication::processEvents();   // the counters make room for their new texts
        }
        const QStringList overlaps = WidgetFit::overlaps(window.centralWidget());
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QLatin1Char('\n'))));
        const QStringList clipped = WidgetFit::clippedTexts(window.centralWidget());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    void splitterBarIgnoresTheMouse()
    {
        FrmMain window({});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FrmMainUi &ui = window.ui();
        const QList<QWidget *> panes = {ui.FraSelectPath, ui.SilderBar, ui.fraSearchResult, ui.lvwFileList};
        auto geometries = [&panes] {
            QList<QRect> all;
            for (const QWidget *w : panes)
                all << w->geometry();
            return all;
        };
        const QList<QRect> before = geometries();
        const QPoint middle = ui.SilderBar->rect().center();
        QTest::mouseDClick(ui.SilderBar, Qt::LeftButton, {}, middle);
        QTest::mousePress(ui.SilderBar, Qt::LeftButton, {}, middle);
        QTest::mouseMove(ui.SilderBar, middle + QPoint(120, 0));
        QTest::mouseRelease(ui.SilderBar, Qt::LeftButton, {}, middle + QPoint(120, 0));
        QCoreApplication::processEvents();
        QCOMPARE(geometries(), before);

        // The pointer stays the default arrow over the window, its frames, the check box
        // and the grid.
        ui.lvwFileList->show();
        const QList<QWidget *> surfaces = {window.centralWidget(), ui.fraPath,          ui.FraSelectPath,
                                           ui.fraSearchResult,     ui.FraSearch,        ui.chkRecursive,
                                           ui.lvwFileList->viewport(), ui.SilderBar};
        for (QWidget *w : surfaces) {
            QTest::mouseMove(w, w->rect().center());
            QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
            QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestFrmMainLayout)
#include "TestFrmMainLayout.moc"
