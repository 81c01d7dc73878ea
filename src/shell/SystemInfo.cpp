#include "shell/SystemInfo.h"

#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace SystemInfo {

const QList<Tool> &desktopTools()
{
    static const QList<Tool> tools = {
        {QStringLiteral("hardinfo"), {}},       // hardinfo: system profiler and benchmark
        {QStringLiteral("kinfocenter"), {}},    // KDE Plasma's Info Center
        // GNOME Settings opened on its About panel (device, memory, processor, system).
        {QStringLiteral("gnome-control-center"), {QStringLiteral("info-overview")}},
        {QStringLiteral("xfce4-about"), {}},    // Xfce's About, whose System tab shows the machine
    };
    return tools;
}

std::optional<Tool> findTool()
{
    const QString localMachine = QStringLiteral("HKEY_LOCAL_MACHINE");
    QString value;
    if (Registry::getKeyValue(localMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                              QStringLiteral("PATH"), value)) {
        // A command text: words split at blanks, double quotes keep a blank inside a word;
        // never run through a shell.
        QStringList words = QProcess::splitCommand(value);
        if (words.isEmpty())
            return Tool{};
        const QString program = words.takeFirst();
        return Tool{program, words};
    }
    if (Registry::getKeyValue(localMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                              QStringLiteral("MSINFO"), value)) {
        // By its exact name: the file systems here tell letter case apart, and whoever
        // points the key at a folder names the file to match.
        const QString file = QDir(value).filePath(QStringLiteral("MSINFO32.EXE"));
        if (value.isEmpty() || !QFileInfo(file).isFile())
            return Tool{};
        return Tool{file, {}};
    }
    for (const Tool &tool : desktopTools()) {
        const QString found = QStandardPaths::findExecutable(tool.program);
        if (!found.isEmpty())
            return Tool{found, tool.arguments};
    }
    return std::nullopt;
}

} // namespace SystemInfo
