#include "shell/SupportPage.h"

#include "platform/Registry.h"

#include <QUrl>

namespace SupportPage {

QString address(const QString &helpPage)
{
    QString configured;
    Registry::getKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("SOFTWARE\\Quillfen"),
                          QStringLiteral("SupportPage"), configured);
    configured = configured.trimmed();
    // Encoded, so that a path with blanks or letters outside ASCII is still a valid address
    // for the shell's strict reading.
    if (!configured.isEmpty())
        return QUrl::fromUserInput(configured).toString(QUrl::FullyEncoded);
    QUrl page = QUrl::fromLocalFile(helpPage);
    page.setFragment(QStringLiteral("support"));
    return page.toString(QUrl::FullyEncoded);
}

} // namespace SupportPage
