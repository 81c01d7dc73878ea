#pragma once

#include <QString>

// A read-only stand-in for the system registry: an INI file whose section names are key
// paths, root key included, and whose entries are the key's string values:
//
//   ; comment
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   PATH=/usr/bin/some-system-info-tool
//
// Section and value names ignore letter case, as the registry does. Backslashes in section
// names are part of the key path. In a value, "\0" stands for a NUL byte and "\\" for one
// backslash; any other backslash is itself. A value wholly inside double quotes keeps its
// leading and trailing blanks. The file is UTF-8 and is only ever read.
namespace Registry {

// Points the layer at another file (tests); an empty text restores the default.
void setLocation(const QString &iniFile);
// The file read: /etc/quillfen/registry.ini unless set otherwise.
QString location();

// The text of the value valueName of the key root\keyPath ("HKEY_LOCAL_MACHINE",
// "SOFTWARE\Microsoft\Shared Tools\MSINFO", "PATH"). A value stored with a terminating NUL
// gives the same text as one without. False, with valueText empty, when the file, the key
// or the value is missing, or when the value is longer than the 1024 bytes the program
// reads (terminating NUL included).
bool getKeyValue(const QString &root, const QString &keyPath, const QString &valueName,
                 QString &valueText);

} // namespace Registry
