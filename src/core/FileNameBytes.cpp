/*
 * Converts file-name bytes to text and back. decodedLosslessly maps each byte outside a
 * well-formed UTF-8 sequence to U+DC00 plus the byte, encoded turns those lone low surrogates back
 * into bytes, and escaped spells bytes out for logs. All of them use sequenceLength's strict
 * check.
 */
#include "core/FileNameBytes.h"

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of bytes, or 0 when it does not
// start with one: overlong forms, surrogates and code points past U+10FFFF are not
// well-formed, as Unicode's table of well-formed byte sequences says.
qsizetype sequenceLength(QByteArrayView bytes)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    qsizetype length = 0;
    // low and high bound the second byte only; the narrower ranges after E0, ED, F0 and F4 reject
    // overlong forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (!isContinuation(byte(i)))
            return 0;
    }
    return length;
}

// A byte that decodedLosslessly kept as U+DC80..U+DCFF: a low surrogate with no high one
// before it.
bool isByteStandIn(const QString &text, qsizetype i)
{
    const char16_t unit = text.at(i).unicode();
    return unit >= 0xDC80 && unit <= 0xDCFF && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

} // namespace

namespace FileNameBytes {

QByteArray encoded(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && !isByteStandIn(text, first))
        ++first;
    if (first == text.size())
        return text.toUtf8();
    QByteArray bytes = QStringView(text).first(first).toUtf8();
    qsizetype start = first;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (!isByteStandIn(text, i))
            continue;
        bytes += QStringView(text).sliced(start, i - start).toUtf8();
        bytes += char(text.at(i).unicode() - 0xDC00);
        start = i + 1;
    }
    bytes += QStringView(text).sliced(start).toUtf8();
    return bytes;
}

QString decodedLosslessly(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = sequenceLength(bytes.sliced(i));
        if (length > 0) {
            text += QString::fromUtf8(bytes.sliced(i, length));
            i += length;
        } else {
            // Only bytes from 0x80 up reach here, since any byte below 0x80 is a sequence of
            // length 1.
            text += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return text;
}

QString escaped(QByteArrayView bytes)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const qsizetype length = sequenceLength(bytes.sliced(i));
        // A multibyte sequence stays text; a single byte falls through, with length 0 marking it
        // invalid.
        if (length > 1) {
            text += QString::fromUtf8(bytes.sliced(i, length));
            i += length;
            continue;
        }
        if (byte == '\\') {
            text += QLatin1String("\\\\");
        } else if (length == 1 && byte >= 0x20 && byte != 0x7F) {
            text += QLatin1Char(char(byte));
        } else {
            text += QLatin1String("\\x");
            text += QLatin1Char(hexDigits[byte >> 4]);
            text += QLatin1Char(hexDigits[byte & 0x0F]);
        }
        ++i;
    }
    return text;
}

} // namespace FileNameBytes
