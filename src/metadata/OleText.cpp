#include "metadata/OleText.h"

#include <QtEndian>

#include <iconv.h>

#include <cerrno>
#include <map>

namespace {

// Windows-1252 for 0x80-0x9F; the five bytes it leaves undefined map to the control
// character of the same value, as Windows itself converts them.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QByteArrayView upToNul(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.first(end);
}

QString decodeCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = quint8(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
    }
    return text;
}

// glibc's converters, one per code page, opened once per thread: opening one loads a
// module and costs far more than converting a title.
class Converters
{
public:
    ~Converters()
    {
        for (auto &entry : m_open) {
            if (entry.second != invalid())
                iconv_close(entry.second);
        }
    }

    iconv_t forCodePage(quint32 codePage)
    {
        auto it = m_open.find(codePage);
        if (it != m_open.end())
            return it->second;
        iconv_t cd = invalid();
        for (const char *prefix : {"CP", "WINDOWS-"}) {
            const QByteArray name = prefix + QByteArray::number(codePage);
            cd = iconv_open("UTF-16LE", name.constData());
            if (cd != invalid())
                break;
        }
        m_open.emplace(codePage, cd);
        return cd;
    }

    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

private:
    std::map<quint32, iconv_t> m_open;
};

bool decodeWithIconv(QByteArrayView bytes, quint32 codePage, QString *text)
{
    thread_local Converters converters;
    iconv_t cd = converters.forCodePage(codePage);
    if (cd == Converters::invalid())
        return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);

    // These code pages give at most one UTF-16 unit per byte; twice that leaves room for
    // any page that needs surrogate pairs.
    QByteArray out(bytes.size() * 4 + 8, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    auto makeRoom = [&](size_t needed) {
        if (outLeft >= needed)
            return;
        const qsizetype used = outPtr - out.data();
        out.resize(out.size() + qsizetype(needed) + out.size());
        outPtr = out.data() + used;
        outLeft = size_t(out.size() - used);
    };
    // Some converters (Windows-1255 and -1258 among them) hold a letter back until they
    // know no combining mark follows; only a flush gives it up.
    auto flush = [&] {
        makeRoom(32);
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    };
    const QByteArray replacement("\xFD\xFF", 2); // U+FFFD, little-endian
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            makeRoom(outLeft + 64);
            continue;
        }
        // EILSEQ or EINVAL (a sequence cut off at the end): what was held back, then one
        // replacement character for the offending byte, then go on with the next one.
        flush();
        makeRoom(2);
        memcpy(outPtr, replacement.constData(), 2);
        outPtr += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
    }
    flush();
    *text = OleText::decodeUtf16(QByteArrayView(out.constData(), outPtr - out.constData()));
    return true;
}

} // namespace

namespace OleText {

QString decodeUtf16(QByteArrayView bytes)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const char *in = bytes.data();
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t unit = qFromLittleEndian<quint16>(in + 2 * i);
        if (unit == 0) {
            text.truncate(i);
            break;
        }
        out[i] = unit;
    }
    return text;
}

QString decode(QByteArrayView bytes, quint32 codePage)
{
    if (codePage == 1200)
        return decodeUtf16(bytes);
    bytes = upToNul(bytes);
    if (bytes.isEmpty())
        return QString();
    switch (codePage) {
    case 65001:
        // Qt replaces each invalid sequence with U+FFFD and goes on.
        return QString::fromUtf8(bytes);
    case 28591:
        return QString::fromLatin1(bytes);
    case 0:
    case 1252:
        return decodeCp1252(bytes);
    default:
        break;
    }
    QString text;
    if (decodeWithIconv(bytes, codePage, &text))
        return text;
    return decodeCp1252(bytes);
}

} // namespace OleText
