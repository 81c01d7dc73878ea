#include "metadata/RowValues.h"

#include "metadata/SortKeys.h"
#include "metadata/DateTexts.h"

#include <QSet>
#include <QStringList>

namespace RowValues {

QString title(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QString extension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

QString typeWord(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? fileName : fileName.mid(dot + 1)).toUpper();
}

bool isDocumentType(const QString &typeWord)
{
    // The compound documents first, then today's packages and PDF; which reader a file
    // gets is decided by its content.
    static const QSet<QString> types = {
        QStringLiteral("DOC"),  QStringLiteral("XLS"),  QStringLiteral("PPT"),  QStringLiteral("WPD"),
        QStringLiteral("MDB"),  QStringLiteral("VSD"),  QStringLiteral("WKS"),  QStringLiteral("DOT"),
        QStringLiteral("XLT"),  QStringLiteral("POT"),  QStringLiteral("PPS"),  QStringLiteral("DOCX"),
        QStringLiteral("DOCM"), QStringLiteral("DOTX"), QStringLiteral("DOTM"), QStringLiteral("XLSX"),
        QStringLiteral("XLSM"), QStringLiteral("XLTX"), QStringLiteral("XLTM"), QStringLiteral("PPTX"),
        QStringLiteral("PPTM"), QStringLiteral("POTX"), QStringLiteral("POTM"), QStringLiteral("PPSX"),
        QStringLiteral("PPSM"), QStringLiteral("ODT"),  QStringLiteral("OTT"),  QStringLiteral("ODS"),
        QStringLiteral("OTS"),  QStringLiteral("ODP"),  QStringLiteral("OTP"),  QStringLiteral("ODG"),
        QStringLiteral("OTG"),  QStringLiteral("PDF")};
    return types.contains(typeWord);
}

bool isImageType(const QString &typeWord)
{
    // The first ten, then JPEG under its other names and today's formats; as for
    // documents, the content decides which reader a file gets.
    static const QSet<QString> types = {
        QStringLiteral("BMP"),  QStringLiteral("GIF"),  QStringLiteral("JPG"),  QStringLiteral("AWD"),
        QStringLiteral("PCX"),  QStringLiteral("DCX"),  QStringLiteral("XIF"),  QStringLiteral("WIF"),
        QStringLiteral("TIF"),  QStringLiteral("TIFF"), QStringLiteral("JPEG"), QStringLiteral("JPE"),
        QStringLiteral("JFIF"), QStringLiteral("PNG"),  QStringLiteral("WEBP"), QStringLiteral("HEIC"),
        QStringLiteral("HEIF"), QStringLiteral("AVIF")};
    return types.contains(typeWord);
}

qint64 kilobytes(qint64 bytes)
{
    if (bytes <= 0)
        return 0;
    const qint64 whole = bytes / 1024;
    const qint64 rest = bytes % 1024;
    if (rest > 512 || (rest == 512 && (whole % 2) == 1))
        return whole + 1;
    return whole;
}

QString sizeText(qint64 kilobytes)
{
    const QString text = QString::number(kilobytes) + QStringLiteral(" KB");
    return text.rightJustified(10, QLatin1Char(' '));
}

QString attributeLetters(quint32 attributes)
{
    QString letters;
    if (attributes & 2048)
        letters += QLatin1Char('C');
    if (attributes & 32)
        letters += QStringLiteral(" A");
    if (attributes & 4)
        letters += QStringLiteral(" S");
    if (attributes & 2)
        letters += QStringLiteral(" H");
    if (attributes & 1)
        letters += QStringLiteral(" R");
    return letters;
}

QString dateText(const QDateTime &when)
{
    return DateTexts::shortTwelveHour(when);
}

QString dateKey(const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    const QTime t = when.time();
    return SortKeys::dateKey(when.date(), QTime(t.hour(), t.minute(), 0));
}

} // namespace RowValues
