/*
 * Sets TZ only when it is absent, so a user's TZ stays.
 */
#include "core/LocalZone.h"

#include <QByteArray>

namespace LocalZone {

void readOncePerRun()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}

} // namespace LocalZone
