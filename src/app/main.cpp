#include "app/gui/FrmMain.h"
#include "core/LocalZone.h"
#include "core/Version.h"
#include "shell/gui/FrmSplash.h"
#include "shell/gui/ProgramPicture.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

// Qt aborts with a terse message when no display can be reached; say it plainly instead.
bool displayReachable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;   // offscreen, vnc, ...: no display needed
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !platform.startsWith("xcb"))
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // Ask the X server itself: a DISPLAY that names a server that is gone is no display.
    void *xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return true;   // let Qt try and say what it finds
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    bool reachable = true;
    if (connect && hasError && disconnect) {
        void *connection = connect(nullptr, nullptr);
        reachable = connection && hasError(connection) == 0;
        if (connection)
            disconnect(connection);
    }
    ::dlclose(xcb);
    return reachable;
}

} // namespace

int main(int argc, char **argv)
{
    if (!displayReachable()) {
        std::fprintf(stderr,
                     "quillfen: no display could be reached (DISPLAY=%s, WAYLAND_DISPLAY=%s).\n"
                     "Quillfen is a desktop program: start it from a desktop session, or under a "
                     "virtual display such as xvfb-run.\n",
                     qEnvironmentVariableIsEmpty("DISPLAY") ? "unset" : qgetenv("DISPLAY").constData(),
                     qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "unset" : qgetenv("WAYLAND_DISPLAY").constData());
        return 1;
    }

    // Before anything reads the zone: every row shows three local times.
    LocalZone::readOncePerRun();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillfen"));
    QApplication::setOrganizationName(QStringLiteral("Quillfen"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLFEN_VERSION));
    // Wayland's app id and the desktop's match of the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLFEN_APP_ID));
    QApplication::setWindowIcon(QIcon(programPicture(64)));
    // A desktop that names no icon theme still gets file-type icons.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    auto *splash = new FrmSplash;
    QPointer<FrmMain> main;
    QObject::connect(splash, &FrmSplash::timer1Tick, [&]() {
        splash->close();
        main = new FrmMain(arguments);
        QObject::connect(main, &FrmMain::terminated, []() {
            std::fflush(nullptr);
            std::exit(0);
        });
        main->showMaximized();
        main->Form_Activate();
    });
    splash->show();
    return app.exec();
}
