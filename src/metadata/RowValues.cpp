#include "metadata/RowValues.h"

#include "metadata/SortKeys.h"
#include "metadata/DateTexts.h"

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

namespace {

// The text the type word is made of: the piece after the last ".", or the whole name.
QStringView typeText(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QStringView(fileName) : QStringView(fileName).sliced(dot + 1);
}

} // namespace

QString typeWord(const QString &fileName)
{
    return typeText(fileName).toString().toUpper();
}

namespace {

// The compound documents first, then today's packages and PDF; which reader a file gets is
// decided by its content. Plain lists, not hashed sets: a type word is a few letters, and
// comparing the few of equal length costs less than hashing the word.
constexpr QLatin1StringView DocumentTypes[] = {
    QLatin1StringView("DOC"),  QLatin1StringView("XLS"),  QLatin1StringView("PPT"),  QLatin1StringView("WPD"),
    QLatin1StringView("MDB"),  QLatin1StringView("VSD"),  QLatin1StringView("WKS"),  QLatin1StringView("DOT"),
    QLatin1StringView("XLT"),  QLatin1StringView("POT"),  QLatin1StringView("PPS"),  QLatin1StringView("DOCX"),
    QLatin1StringView("DOCM"), QLatin1StringView("DOTX"), QLatin1StringView("DOTM"), QLatin1StringView("XLSX"),
    QLatin1StringView("XLSM"), QLatin1StringView("XLTX"), QLatin1StringView("XLTM"), QLatin1StringView("PPTX"),
    QLatin1StringView("PPTM"), QLatin1StringView("POTX"), QLatin1StringView("POTM"), QLatin1StringView("PPSX"),
    QLatin1StringView("PPSM"), QLatin1StringView("ODT"),  QLatin1StringView("OTT"),  QLatin1StringView("ODS"),
    QLatin1StringView("OTS"),  QLatin1StringView("ODP"),  QLatin1StringView("OTP"),  QLatin1StringView("ODG"),
    QLatin1StringView("OTG"),  QLatin1StringView("PDF")};

// The first ten, then JPEG under its other names and today's formats; as for documents,
// the content decides which reader a file gets.
constexpr QLatin1StringView ImageTypes[] = {
    QLatin1StringView("BMP"),  QLatin1StringView("GIF"),  QLatin1StringView("JPG"),  QLatin1StringView("AWD"),
    QLatin1StringView("PCX"),  QLatin1StringView("DCX"),  QLatin1StringView("XIF"),  QLatin1StringView("WIF"),
    QLatin1StringView("TIF"),  QLatin1StringView("TIFF"), QLatin1StringView("JPEG"), QLatin1StringView("JPE"),
    QLatin1StringView("JFIF"), QLatin1StringView("PNG"),  QLatin1StringView("WEBP"), QLatin1StringView("HEIC"),
    QLatin1StringView("HEIF"), QLatin1StringView("AVIF")};

// The longest word of either list.
constexpr qsizetype LongestType = 4;

template <std::size_t N, class Word>
bool listed(const QLatin1StringView (&types)[N], Word word)
{
    for (const QLatin1StringView type : types) {
        if (type.size() == word.size() && word == type)
            return true;
    }
    return false;
}

template <class Word>
ContentReader readerOfWord(Word typeWord)
{
    if (listed(DocumentTypes, typeWord))
        return ContentReader::Document;
    if (listed(ImageTypes, typeWord))
        return ContentReader::Image;
    return ContentReader::None;
}

} // namespace

bool isDocumentType(const QString &typeWord)
{
    return listed(DocumentTypes, QStringView(typeWord));
}

bool isImageType(const QString &typeWord)
{
    return listed(ImageTypes, QStringView(typeWord));
}

ContentReader contentReaderOf(const QString &fileName)
{
    const QStringView word = typeText(fileName);
    // Upper case without a copy for the ASCII words every listed type is made of. Any other
    // letter goes the long way: some change length or become ASCII in upper case.
    char upper[LongestType];
    qsizetype n = 0;
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return readerOfWord(QStringView(typeWord(fileName)));
        if (n == LongestType)
            return ContentReader::None;
        upper[n++] = (u >= 'a' && u <= 'z') ? char(u - ('a' - 'A')) : char(u);
    }
    return readerOfWord(QLatin1StringView(upper, n));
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
