#include "shell/gui/FrmSplash.h"

#include "core/Version.h"
#include "shell/gui/ProgramPicture.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

FrmSplash::FrmSplash(QWidget *parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Closing the window deletes it, so a caller that keeps its pointer must drop it once the
    // window closes.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    // The outer layout has no margins, so the frame's 2-pixel box line serves as the border of
    // this frameless window.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto *picture = new QLabel(frame);
    picture->setPixmap(programPicture(96));
    auto *product = new QLabel(QStringLiteral("Quillfen %1.%2 Build %3")
                                   .arg(QUILLFEN_VERSION_MAJOR)
                                   .arg(QUILLFEN_VERSION_MINOR)
                                   .arg(QUILLFEN_VERSION_PATCH),
                               frame);
    product->setObjectName(QStringLiteral("lblProduct"));
    QFont bold = product->font();
    bold.setBold(true);
    // Scales the label's default size by 1.6; for example, 9 points becomes 14.4.
    bold.setPointSizeF(bold.pointSizeF() * 1.6);
    product->setFont(bold);
    auto *warning = new QLabel(QStringLiteral(
        "Warning: this program is protected by copyright law. Unauthorised copying, reproduction or "
        "distribution of this program, or of any part of it, may result in severe civil and criminal "
        "penalties, and will be prosecuted."), frame);
    warning->setObjectName(QStringLiteral("lblWarning"));
    warning->setWordWrap(true);

    auto *text = new QVBoxLayout;
    text->addWidget(product);
    text->addSpacing(12);
    text->addWidget(warning);
    text->addStretch();
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(24);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(text, 1);
    // The size is fixed before the move below, because the centring uses rect(), which must
    // already have its final size.
    setFixedSize(520, 200);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    Timer1->setSingleShot(true);
    // Listeners connect to timer1Tick rather than to Timer1, since the timeout is passed on as
    // this signal.
    connect(Timer1, &QTimer::timeout, this, &FrmSplash::timer1Tick);
    Timer1->start();
}
