// What follows every size change of the main window: it never gets smaller than it was
// when it loaded, its controls follow the new size, and the restored window is put at a
// tenth of its width and a quarter of its height from the screen's corner.
#include "app/gui/FrmMain.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include <cmath>

namespace {

// A maximised, minimised or full-screen window has its size and place from the window
// system; only a restored one can be resized or moved by the program.
bool isRestored(const QWidget &window)
{
    return !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// On Wayland the compositor alone decides where a window goes.
bool windowSystemLetsUsPlace()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void FrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const bool restored = isRestored(*this);

    // The minimum is an outer size (frame included); resize() sets the inner one.
    auto frameExtra = [this] { return frameGeometry().size() - size(); };
    if (restored && frameGeometry().height() < m_minimumSize.height())
        resize(width(), m_minimumSize.height() - frameExtra().height());
    arrange();
    if (restored && frameGeometry().width() < m_minimumSize.width()) {
        resize(m_minimumSize.width() - frameExtra().width(), height());
        arrange();
    }

    if (restored && windowSystemLetsUsPlace()) {
        const QScreen *shown = screen();
        if (!shown)
            return;
        const QRect outer = frameGeometry();
        const QPoint corner = shown->geometry().topLeft();
        move(corner + QPoint(int(std::lround(outer.width() / 10.0)), int(std::lround(outer.height() / 4.0))));
    }
}
