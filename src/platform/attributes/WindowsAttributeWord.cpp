#include "platform/attributes/WindowsAttributeWord.h"

#include "platform/FileAttribute.h"

#include <QtEndian>

namespace WindowsAttributeWord {

namespace {

// Flags NTFS keeps in the same word for its own bookkeeping (index present, view index
// present); Windows never reports them as attributes.
constexpr quint32 ntfsPrivateFlags = 0x10000000 | 0x20000000;

// Samba's versions 3 to 5 say which of their fields hold a value.
constexpr quint32 sambaAttributeValid = 0x1;

// 1601-01-01 to 1970-01-01 in 100-nanosecond ticks.
constexpr quint64 ticksBefore1970 = 116444736000000000ULL;

std::optional<QDateTime> fromTicks(quint64 ticks)
{
    if (ticks == 0)
        return std::nullopt;
    const qint64 msecs = qint64(ticks / 10000) - qint64(ticksBefore1970 / 10000);
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
}

// The old text form, "0x" and hexadecimal digits.
std::optional<quint32> fromHexText(QByteArrayView text)
{
    if (!text.startsWith("0x") && !text.startsWith("0X"))
        return std::nullopt;
    bool ok = false;
    const quint32 value = text.sliced(2).toUInt(&ok, 16);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

qsizetype alignedTo(qsizetype offset, qsizetype alignment)
{
    return (offset + alignment - 1) / alignment * alignment;
}

} // namespace

std::optional<quint32> fromBigEndian(QByteArrayView value)
{
    if (value.size() != 4)
        return std::nullopt;
    return qFromBigEndian<quint32>(value.data());
}

std::optional<quint32> fromHostOrder(QByteArrayView value)
{
    if (value.size() != 4)
        return std::nullopt;
    return qFromUnaligned<quint32>(value.data());
}

namespace {

// Where the attribute word stands in a user.DOSATTRIB value.
struct SambaLayout
{
    std::optional<quint32> text;   // the word the text gives
    qsizetype textLength = 0;
    qsizetype binaryAt = -1;       // the word in the binary fields; -1 for the text form
    quint32 binary = 0;
};

std::optional<SambaLayout> sambaLayout(QByteArrayView value)
{
    SambaLayout layout;
    const qsizetype nul = value.indexOf('\0');
    layout.textLength = nul < 0 ? value.size() : nul;
    layout.text = fromHexText(value.first(layout.textLength));
    // Nothing after the text: the form Samba wrote before it stored versions.
    if (nul < 0 || nul + 1 == value.size())
        return layout.text ? std::optional<SambaLayout>(layout) : std::nullopt;

    // The binary form follows the rules of Samba's marshalling: after the text, the version
    // (2 bytes, aligned to 2), the version again as the selector of the fields that follow,
    // then those fields, aligned to 4, all little-endian.
    qsizetype at = alignedTo(nul + 1, 2);
    if (at + 4 > value.size())
        return std::nullopt;
    const quint16 version = qFromLittleEndian<quint16>(value.data() + at);
    if (qFromLittleEndian<quint16>(value.data() + at + 2) != version)
        return std::nullopt;
    at = alignedTo(at + 4, 4);

    // Where the attribute word stands among the fields, and whether a word of flags in
    // front of it says if it holds a value.
    qsizetype attributeAt = 0;
    bool hasValidFlags = false;
    switch (version) {
    case 0xFFFF:   // the attribute alone
    case 1:        // attribute, sizes and times
        break;
    case 2:        // a word of flags that never said anything, then as version 1
        attributeAt = 4;
        break;
    case 3:
    case 4:
    case 5:
        attributeAt = 4;
        hasValidFlags = true;
        break;
    default:
        return std::nullopt;
    }
    if (at + attributeAt + 4 > value.size())
        return std::nullopt;
    if (hasValidFlags && !(qFromLittleEndian<quint32>(value.data() + at) & sambaAttributeValid))
        return std::nullopt;
    layout.binaryAt = at + attributeAt;
    layout.binary = qFromLittleEndian<quint32>(value.data() + layout.binaryAt);
    return layout;
}

} // namespace

std::optional<quint32> fromSambaDosAttrib(QByteArrayView value)
{
    const std::optional<SambaLayout> layout = sambaLayout(value);
    if (!layout)
        return std::nullopt;
    return layout->binaryAt >= 0 ? std::optional<quint32>(layout->binary) : layout->text;
}

std::optional<QByteArray> sambaDosAttribWithReadOnly(QByteArrayView value, bool readOnly)
{
    const std::optional<SambaLayout> layout = sambaLayout(value);
    if (!layout)
        return std::nullopt;
    QByteArray changed = value.toByteArray();
    // The read-only bit is the lowest bit of the text's last digit, so the text keeps its
    // length and the binary fields their place.
    if (layout->text) {
        const char last = changed.at(layout->textLength - 1);
        const int digit = QByteArrayView(&last, 1).toInt(nullptr, 16);
        const int wanted = readOnly ? digit | 1 : digit & ~1;
        const char replacement = QByteArray::number(wanted, 16).at(0);
        changed[layout->textLength - 1] = (last >= 'A' && last <= 'F') ? char(replacement - 'a' + 'A') : replacement;
    }
    if (layout->binaryAt >= 0) {
        const quint32 word = readOnly ? layout->binary | FileAttribute::ReadOnly
                                      : layout->binary & ~quint32(FileAttribute::ReadOnly);
        qToLittleEndian(word, changed.data() + layout->binaryAt);
    }
    return changed;
}

std::optional<QDateTime> timeFromBigEndian(QByteArrayView value)
{
    if (value.size() != 8)
        return std::nullopt;
    return fromTicks(qFromBigEndian<quint64>(value.data()));
}

std::optional<QDateTime> timeFromHostOrder(QByteArrayView value)
{
    if (value.size() != 8)
        return std::nullopt;
    return fromTicks(qFromUnaligned<quint64>(value.data()));
}

quint32 attributeBits(quint32 word, bool isDirectory)
{
    quint32 bits = word & ~(ntfsPrivateFlags | FileAttribute::Directory | FileAttribute::Normal);
    if (isDirectory)
        bits |= FileAttribute::Directory;
    return bits ? bits : quint32(FileAttribute::Normal);
}

} // namespace WindowsAttributeWord
