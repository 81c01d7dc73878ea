#pragma once

#include <QString>

// The address that Help > Internet Support Page opens. A site that supports Quillfen sets
// it in the registry layer (/etc/quillfen/registry.ini):
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Quillfen]
//   SupportPage=https://support.example.org/quillfen
//
// Without it, the support section of the help page that ships with the program is opened.
namespace SupportPage {

// The configured address as an encoded URL (a bare host such as "example.org/help" gets
// http:, a local path becomes a file: URL), or an empty text when none is set.
QString configuredAddress();

// The file URL of the support section of the help page at helpPage.
QString helpSection(const QString &helpPage);

} // namespace SupportPage
