/*
 * Normalises property texts the same way for every format: count parses an optional sign and ASCII
 * digits into the 32-bit range, and flag maps xsd:boolean words to True or False.
 */
#include "metadata/documents/PropertyTexts.h"

#include <limits>

namespace PropertyTexts {

QString count(QStringView text)
{
    text = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-'))) {
        negative = text[0] == QLatin1Char('-');
        ++at;
    }
    // A lone sign, or an empty text, is not a count.
    if (at == text.size())
        return QString();
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
        value = value * 10 + (c.unicode() - '0');
        // The bound allows 2147483648 so that "-2147483648" passes, and stops long digit strings
        // before qint64 overflows.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return QString();
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return QString();
    // The number drops leading zeros and a plus sign: "+007" gives "7", "-0" gives "0".
    return QString::number(value);
}

QString flag(QStringView text)
{
    text = text.trimmed();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return QStringLiteral("True");
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return QStringLiteral("False");
    return QString();
}

} // namespace PropertyTexts
