/*
 * Builds the About dialog by hand at fixed twip positions inside one borderless frame. Once
 * everything is placed, each caption and button grows just enough for the desktop font, and each
 * time the dialog is shown it is centred on a screen. The System Info button asks SystemInfo for a
 * tool and launches it through Shell, falling back to a message box when nothing can be started.
 */
#include "shell/gui/DlgAbout.h"

#include "core/Version.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Shell.h"
#include "platform/gui/Twips.h"
#include "shell/SystemInfo.h"
#include "shell/gui/ProgramPicture.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// Sets the object name and hands the same widget back, so creation, naming and assignment fit in
// one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Positions and sizes are in twips; Twips::place converts them to pixels. The text is pinned
// top-left so that growing the label never shifts the text.
QLabel *label(QWidget *parent, const char *name, const QString &text, double left, double top, double width,
              double height)
{
    auto *l = named(new QLabel(text, parent), name);
    Twips::place(l, left, top, width, height);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// The design was measured with Verdana; with the desktop's fonts a caption keeps its place
// and grows until its whole text shows: a line to the right, a wrapped text downwards, a
// button of the right-hand column to the left, so that it stays inside the dialog.
void fitLine(QLabel *l)
{
    // The width grows to the right, keeping the left edge. A hint smaller than the designed size
    // never shrinks the label.
    if (l->sizeHint().width() > l->width())
        l->resize(l->sizeHint().width(), l->height());
    if (l->sizeHint().height() > l->height())
        l->resize(l->width(), l->sizeHint().height());
}

void fitWrapped(QLabel *l)
{
    l->setWordWrap(true);
    // With wrapping on, heightForWidth gives the height the text needs at the fixed designed
    // width, so only the bottom edge moves.
    const int needed = l->heightForWidth(l->width());
    if (needed > l->height())
        l->resize(l->width(), needed);
}

void fitButton(QPushButton *b)
{
    const QSize hint = b->sizeHint();
    // The right edge stays put and the button grows leftwards. For example, x 348 and width 93
    // give right() 440; a hint of 110 gives x 441 - 110 = 331, which still ends at 440.
    if (hint.width() > b->width())
        b->setGeometry(b->geometry().right() + 1 - hint.width(), b->y(), hint.width(), b->height());
    if (hint.height() > b->height())
        b->resize(b->width(), hint.height());
}

} // namespace

DlgAbout::DlgAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("dlgAbout"));
    setWindowTitle(QStringLiteral("About"));
    // The dialog's size stays fixed at 6930 by 4230 twips, so the fitting below moves edges inside
    // it and never resizes the window.
    setFixedSize(Twips::toPixels(6930), Twips::toPixels(4230));

    fraAbout = named(new QFrame(this), "fraAbout");
    fraAbout->setFrameShape(QFrame::NoFrame);
    Twips::place(fraAbout, 60, 0, 6795, 4155);
    QFont font = fraAbout->font();
    // Without Verdana the frame keeps its inherited family but still takes the 8.25 point size,
    // and the fit helpers absorb the difference.
    if (QFontDatabase::hasFamily(QStringLiteral("Verdana")))
        font.setFamily(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    fraAbout->setFont(font);

    picIcon = named(new QLabel(fraAbout), "picIcon");
    Twips::place(picIcon, 270, 420, 720, 720);
    picIcon->setScaledContents(true);
    // The picture is requested at the label's pixel width, so it matches the 720-twip square it
    // fills.
    picIcon->setPixmap(programPicture(picIcon->width()));

    lblProduct = label(fraAbout, "lblProduct",
                       QStringLiteral("Quillfen %1.%2 Build %3")
                           .arg(QUILLFEN_VERSION_MAJOR)
                           .arg(QUILLFEN_VERSION_MINOR)
                           .arg(QUILLFEN_VERSION_PATCH),
                       1245, 390, 5295, 285);
    // A bold copy of the frame's font is used for the product line only; the other labels inherit
    // the plain one.
    QFont bold = font;
    bold.setBold(true);
    lblProduct->setFont(bold);
    lblRights = label(fraAbout, "lblRights",
                      QStringLiteral("Copyright \u00A9 2026 the Quillfen developers. All rights reserved."), 1245,
                      810, 5295, 405);
    lblSupport = label(fraAbout, "lblSupport", QStringLiteral("Support: Help menu, Report Quillfen Bug"), 1245,
                       1410, 5295, 285);
    lblWebSite = label(fraAbout, "lblWebSite", QStringLiteral("Web site: Help menu, Internet Support Page"),
                       1245, 1860, 5295, 285);

    // A one-pixel line in the colour of a window's background, across the whole dialog.
    linSeparator = named(new QFrame(fraAbout), "linSeparator");
    linSeparator->setFrameShape(QFrame::NoFrame);
    linSeparator->setAutoFillBackground(true);
    QPalette linePalette = linSeparator->palette();
    linePalette.setColor(QPalette::Window, linePalette.color(QPalette::Base));
    linSeparator->setPalette(linePalette);
    // The left of -60 twips cancels the frame's own 60-twip offset, so the line starts at the
    // dialog's edge, and the frame clips the part that runs past it. The height is one pixel, not
    // twips.
    linSeparator->setGeometry(Twips::toPixels(-60), Twips::toPixels(2760), Twips::toPixels(7080 + 60), 1);

    lblWarning = label(fraAbout, "lblWarning",
                       QStringLiteral("Warning: this program is protected by copyright law. Unauthorised reproduction "
                                      "or distribution of this program, or of any part of it, will be prosecuted."),
                       360, 3060, 4605, 885);

    cmdOk = named(new QPushButton(QStringLiteral("&OK"), fraAbout), "cmdOk");
    Twips::place(cmdOk, 5220, 3090, 1395, 375);
    cmdOk->setDefault(true);
    cmdSysInfo = named(new QPushButton(QStringLiteral("System Info..."), fraAbout), "cmdSysInfo");
    Twips::place(cmdSysInfo, 5220, 3510, 1395, 375);

    // Fitting runs only after every widget is placed and has its font. Single lines widen, the two
    // long texts wrap downwards, and the buttons grow leftwards.
    for (QLabel *line : {lblProduct, lblSupport, lblWebSite})
        fitLine(line);
    fitWrapped(lblRights);
    fitWrapped(lblWarning);
    fitButton(cmdOk);
    fitButton(cmdSysInfo);

    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &DlgAbout::StartSysInfo);
}

void DlgAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The parent's screen is used when there is a parent, otherwise the primary screen. With no
    // screen at all, the position is left as it is.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // rect().center() is in the dialog's own coordinates, so subtracting it from the screen's
    // centre gives the top-left point that centres the dialog.
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void DlgAbout::StartSysInfo()
{
    const std::optional<SystemInfo::Tool> tool = SystemInfo::findTool();
    // The checks short-circuit in order: no tool, an empty program or a failed start all fall
    // through to the message.
    if (tool && !tool->program.isEmpty() && Shell::startProgram(tool->program, tool->arguments))
        return;
    Dialogs::message(this, QMessageBox::NoIcon, Dialogs::programTitle(),
                     QStringLiteral("System Information Is Unavailable At This Time"), QMessageBox::Ok);
}
