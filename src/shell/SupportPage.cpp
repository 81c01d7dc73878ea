#include "shell/SupportPage.h"

#include "platform/Registry.h"

#include <QUrl>

// Addresses are handed on encoded, so that a path with blanks or letters outside ASCII is
// still a valid address for the shell's strict reading.
namespace SupportPage {

QString configuredAddress()
{
    QString configured;
    Registry::getKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("SOFTWARE\\Quillfen"),
                          QStringLiteral("SupportPage"), configured);
    configured = configured.trimmed();
    return configured.isEmpty() ? QString() : QUrl::fromUserInput(configured).toString(QUrl::FullyEncoded);
}

QString helpSection(const QString &helpPage)
{
    QUrl page = QUrl::fromLocalFile(helpPage);
    page.setFragment(QStringLiteral("support"));
    return page.toString(QUrl::FullyEncoded);
}

} // namespace SupportPage
