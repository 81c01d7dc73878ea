#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Finding the system information tool that the About dialog's "System Info..." starts.
//
// The administrator names it in the registry layer (/etc/quillfen/registry.ini):
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   PATH=/usr/bin/hardinfo --some-option
//
// or names a folder that holds a program file called MSINFO32.EXE:
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools Location]
//   MSINFO=/opt/sysinfo
//
// When neither value is there, the first of desktopTools() found on PATH is taken.
namespace SystemInfo {

struct Tool
{
    QString program;
    QStringList arguments;

    bool operator==(const Tool &other) const { return program == other.program && arguments == other.arguments; }
};

// The system information tools of the common Linux desktops, in the order they are tried:
// the dedicated viewers first, then the desktops' About panels.
const QList<Tool> &desktopTools();

// The tool to start, or nothing. A registry value that is present decides, even when what
// it names cannot be used (an empty command, a folder without MSINFO32.EXE): the
// administrator's setting is not quietly replaced by another program, and the caller's
// start then fails and says so. The program of a desktop tool is its full path.
std::optional<Tool> findTool();

} // namespace SystemInfo
