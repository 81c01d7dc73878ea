#include "metadata/PropertySet.h"

#include "metadata/OleText.h"

#include <QtEndian>

#include <cstring>

namespace PropertySet {

const FormatId SummaryInformation = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                     0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
const FormatId DocumentSummaryInformation = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                             0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

namespace {

enum VariantType : quint16 {
    VT_I2 = 2,
    VT_I4 = 3,
    VT_BOOL = 11,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_INT = 22,
    VT_UINT = 23,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_FILETIME = 64,
};

constexpr quint32 CodePageId = 1;
constexpr quint16 ByteOrderMark = 0xFFFE;
constexpr quint64 HeaderSize = 28;
constexpr quint64 SectionListEntry = 20;

// A bounded window on the stream. All positions are 64-bit, so no sum of two 32-bit
// fields read from the file can wrap around.
class Reader
{
public:
    Reader(QByteArrayView bytes, quint64 begin, quint64 declaredEnd)
        : m_bytes(bytes), m_begin(begin), m_declaredEnd(declaredEnd)
    {
    }

    // True when [pos, pos + length) lies inside both the section and the bytes. A range
    // inside the section but past the bytes marks the section incomplete.
    bool has(quint64 pos, quint64 length)
    {
        if (pos > m_declaredEnd || length > m_declaredEnd - pos)
            return false;
        if (pos > quint64(m_bytes.size()) || length > quint64(m_bytes.size()) - pos) {
            m_incomplete = true;
            return false;
        }
        return true;
    }

    quint16 u16(quint64 pos) const { return qFromLittleEndian<quint16>(m_bytes.data() + pos); }
    quint32 u32(quint64 pos) const { return qFromLittleEndian<quint32>(m_bytes.data() + pos); }
    quint64 u64(quint64 pos) const { return qFromLittleEndian<quint64>(m_bytes.data() + pos); }
    QByteArrayView slice(quint64 pos, quint64 length) const
    {
        return m_bytes.sliced(qsizetype(pos), qsizetype(length));
    }

    quint64 begin() const { return m_begin; }
    bool incomplete() const { return m_incomplete; }

private:
    QByteArrayView m_bytes;
    quint64 m_begin;
    quint64 m_declaredEnd;
    bool m_incomplete = false;
};

// Reads the value at `pos` (its type word first); leaves `value` missing when the type is
// not one we read or the data does not fit.
void readValue(Reader &reader, quint64 pos, quint32 codePage, Value &value)
{
    if (!reader.has(pos, 4))
        return;
    const quint32 typeWord = reader.u32(pos);
    const quint64 data = pos + 4;
    // The high word of the type would carry VT_VECTOR/VT_ARRAY flags: not a scalar.
    if (typeWord > 0xFFFF)
        return;
    switch (quint16(typeWord)) {
    case VT_I2:
        if (reader.has(data, 2)) {
            value.kind = Value::Integer;
            value.integer = qint16(reader.u16(data));
        }
        break;
    case VT_UI2:
        if (reader.has(data, 2)) {
            value.kind = Value::Integer;
            value.integer = reader.u16(data);
        }
        break;
    case VT_I4:
    case VT_INT:
        if (reader.has(data, 4)) {
            value.kind = Value::Integer;
            value.integer = qint32(reader.u32(data));
        }
        break;
    case VT_UI4:
    case VT_UINT:
        if (reader.has(data, 4)) {
            value.kind = Value::Integer;
            value.integer = reader.u32(data);
        }
        break;
    case VT_BOOL:
        if (reader.has(data, 2)) {
            value.kind = Value::Boolean;
            value.flag = reader.u16(data) != 0;
        }
        break;
    case VT_FILETIME:
        if (reader.has(data, 8)) {
            value.kind = Value::FileTime;
            value.fileTime = reader.u64(data);
        }
        break;
    case VT_LPSTR:
        // A byte count (the NUL included, also for code page 1200), then the bytes.
        if (reader.has(data, 4)) {
            const quint64 length = reader.u32(data);
            if (reader.has(data + 4, length)) {
                value.kind = Value::Text;
                value.text = OleText::decode(reader.slice(data + 4, length), codePage);
            }
        }
        break;
    case VT_LPWSTR:
        // A count of UTF-16 characters, then the characters.
        if (reader.has(data, 4)) {
            const quint64 length = quint64(reader.u32(data)) * 2;
            if (reader.has(data + 4, length)) {
                value.kind = Value::Text;
                value.text = OleText::decodeUtf16(reader.slice(data + 4, length));
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

const Value &Section::value(quint32 id) const
{
    static const Value missing;
    return id < MaxId ? values[id] : missing;
}

Section decode(QByteArrayView stream, const FormatId &formatId, quint32 wanted)
{
    Section section;
    const quint64 size = quint64(stream.size());
    if (size < HeaderSize || qFromLittleEndian<quint16>(stream.data()) != ByteOrderMark)
        return section;

    // Find the section by its format id; the first match counts.
    const quint64 listed = qFromLittleEndian<quint32>(stream.data() + 24);
    const quint64 fitting = (size - HeaderSize) / SectionListEntry;
    quint64 offset = 0;
    bool match = false;
    for (quint64 i = 0; i < listed && i < fitting; ++i) {
        const char *entry = stream.data() + HeaderSize + i * SectionListEntry;
        if (std::memcmp(entry, formatId.data(), formatId.size()) == 0) {
            offset = qFromLittleEndian<quint32>(entry + 16);
            match = true;
            break;
        }
    }
    if (!match) {
        // The list runs on past the bytes given: the section may be listed there.
        section.incomplete = listed > fitting;
        return section;
    }
    section.found = true;

    // The section header: its size in bytes (header included) and its property count.
    Reader header(stream, offset, ~quint64(0));
    if (!header.has(offset, 8)) {
        section.incomplete = header.incomplete();
        return section;
    }
    const quint64 sectionSize = header.u32(offset);
    if (sectionSize < 8)
        return section;
    Reader reader(stream, offset, offset + sectionSize);
    const quint64 count = reader.u32(offset + 4);
    const quint64 table = offset + 8;
    // Entries beyond the section's size are not entries; those beyond the bytes given
    // make the section incomplete (Reader::has notes that).
    const quint64 entries = qMin(count, (sectionSize - 8) / 8);

    // The code page first: the strings depend on it wherever they stand.
    for (quint64 i = 0; i < entries; ++i) {
        const quint64 entry = table + i * 8;
        if (!reader.has(entry, 8))
            break;
        if (reader.u32(entry) != CodePageId)
            continue;
        Value codePage;
        readValue(reader, offset + reader.u32(entry + 4), 0, codePage);
        if (codePage.kind == Value::Integer)
            section.codePage = quint16(codePage.integer);
        break;
    }

    for (quint64 i = 0; i < entries; ++i) {
        const quint64 entry = table + i * 8;
        if (!reader.has(entry, 8))
            break;
        const quint32 id = reader.u32(entry);
        if (id <= CodePageId || id >= MaxId || !(wanted & (1u << id))
            || section.values[id].kind != Value::Missing)
            continue;
        readValue(reader, offset + reader.u32(entry + 4), section.codePage, section.values[id]);
    }
    section.incomplete = section.incomplete || reader.incomplete();
    return section;
}

} // namespace PropertySet
