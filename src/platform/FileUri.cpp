#include "platform/FileUri.h"

QByteArray fileUri(const QByteArray &nativePath)
{
    QByteArray uri = QByteArrayLiteral("file://");
    uri.append(nativePath.toPercentEncoding(QByteArrayLiteral("/")));
    return uri;
}
