/*
 * Parses a meta box payload held in memory into tables the HEIF reader queries: parse walks the
 * children once, decoding pitm, iinf and ipco right away and keeping only the extents of ipma,
 * iref, iloc and idat, which the query methods decode again on each call. Every Box is a pair of
 * offsets into m_data, which points into m_bytes, so the tables stay valid for the object's life.
 * Before parse has run, every query finds nothing and returns an empty or zero result. Each read
 * is bounded by the end of the box it belongs to.
 */
#include "metadata/images/HeifMeta.h"

#include "metadata/images/ImageSource.h"

#include <cstring>

using namespace ImageBytes;
using HeifBoxes::Box;

namespace {

// Every table entry takes bytes of the box, so the counts are bounded by its size; this
// bounds what a hostile meta box of a few megabytes can make us keep.
constexpr int MaxProperties = 10000;
constexpr int MaxItems = 100000;

// An unsigned number of size 0, 4 or 8 bytes (iloc's fields); false when it does not fit.
bool readSized(const unsigned char *data, qint64 &at, qint64 end, int size, quint64 &value)
{
    // Sizes 0, 4 and 8 are the only ones taken; size 0 reads nothing, leaves at unchanged and
    // yields 0, which is how iloc marks an absent base offset or index.
    if (size != 0 && size != 4 && size != 8)
        return false;
    if (at + size > end)
        return false;
    // Big-endian: the bytes 00 00 01 02 with size 4 give 0x102, that is 258, and move at forward
    // by 4.
    value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | data[at + i];
    at += size;
    return true;
}

} // namespace

bool HeifMeta::parse(const QByteArray &bytes, QString &problem)
{
    // m_bytes holds the bytes, so m_data and the offsets stored in every Box keep pointing at live
    // data after the caller's array goes away.
    m_bytes = bytes;
    m_data = reinterpret_cast<const unsigned char *>(m_bytes.constData());
    m_size = m_bytes.size();
    Box box;
    // meta is a full box: version and flags before its children.
    for (qint64 at = 4; readBox(at, m_size, box); at = box.end) {
        // Only the first box of each kind is used (for iinf and iprp, the first that yields
        // entries); start == 0 can mean "not yet seen" because children begin at offset 4. pitm
        // version 0 stores a 16-bit id after the full-box header, later versions a 32-bit one; a
        // non-zero version shorter than 8 bytes sets the primary to 0.
        if (box.is("pitm") && has(box, 6))
            m_primary = m_data[box.payload] == 0 ? be16(m_data + box.payload + 4)
                                                 : (has(box, 8) ? be32(m_data + box.payload + 4) : 0);
        else if (box.is("iinf") && m_items.isEmpty())
            parseItemInfos(box);
        else if (box.is("iprp") && m_properties.isEmpty())
            parseProperties(box);
        else if (box.is("iref") && m_iref.start == 0)
            m_iref = box;
        else if (box.is("iloc") && m_iloc.start == 0)
            m_iloc = box;
        else if (box.is("idat") && m_idat.start == 0)
            m_idat = box;
    }
    // A missing or short pitm fails the parse here, while empty item, property or location tables
    // do not.
    if (m_primary == 0) {
        problem = QStringLiteral("no primary image item");
        return false;
    }
    return true;
}

void HeifMeta::parseItemInfos(const Box &iinf)
{
    if (!has(iinf, 6))
        return;
    // The entry count (16 bits in version 0, 32 in later ones) is skipped; the infe boxes are
    // walked to iinf's end or MaxItems instead, so a count that disagrees with the boxes has no
    // effect.
    const qint64 first = iinf.payload + (m_data[iinf.payload] == 0 ? 6 : 8);
    Box infe;
    for (qint64 at = first; readBox(at, iinf.end, infe) && m_items.size() < MaxItems; at = infe.end) {
        if (!infe.is("infe") || !has(infe, 4))
            continue;
        const int version = m_data[infe.payload];
        // From version 2 on, infe holds the item id (16 bits, or 32 from version 3), a 16-bit
        // protection index and the four-character type, so a version-2 box needs 4 + 2 + 2 + 4 =
        // 12 bytes.
        const qint64 idSize = version >= 3 ? 4 : 2;
        // Versions 0 and 1 carry no item type: such items are never images here.
        if (version < 2 || !has(infe, 4 + idSize + 2 + 4))
            continue;
        const unsigned char *p = m_data + infe.payload + 4;
        ItemInfo item;
        item.id = idSize == 2 ? be16(p) : be32(p);
        std::memcpy(item.type, p + idSize + 2, 4);
        m_items.append(item);
    }
}

void HeifMeta::parseProperties(const Box &iprp)
{
    Box box;
    for (qint64 at = iprp.payload; readBox(at, iprp.end, box); at = box.end) {
        if (box.is("ipco") && m_properties.isEmpty()) {
            Box property;
            for (qint64 p = box.payload; readBox(p, box.end, property) && m_properties.size() < MaxProperties;
                 p = property.end)
                m_properties.append(property);
        } else if (box.is("ipma") && m_ipma.start == 0) {
            m_ipma = box;
        }
    }
}

QByteArray HeifMeta::itemType(quint32 item) const
{
    for (const ItemInfo &info : m_items) {
        if (info.id == item)
            return QByteArray(info.type, 4);
    }
    return QByteArray(4, '\0');
}

QVector<Box> HeifMeta::propertiesOf(quint32 item) const
{
    QVector<Box> found;
    // ipma holds version and flags, a 32-bit entry count, then for each entry the item id, an
    // 8-bit association count and that many indices; each part is checked against the box end
    // before it is read, and a short box ends the walk with what was found so far.
    if (!has(m_ipma, 8))
        return found;
    const int version = m_data[m_ipma.payload];
    // Flags bit 0 widens each index to 16 bits; the top bit of an index is the essential flag,
    // which is masked off below.
    const bool wideIndex = m_data[m_ipma.payload + 3] & 1;
    const quint32 entries = be32(m_data + m_ipma.payload + 4);
    qint64 at = m_ipma.payload + 8;
    const qint64 idSize = version < 1 ? 2 : 4;
    const qint64 indexSize = wideIndex ? 2 : 1;
    for (quint32 i = 0; i < entries; ++i) {
        if (at + idSize + 1 > m_ipma.end)
            break;
        const quint32 id = idSize == 2 ? be16(m_data + at) : be32(m_data + at);
        const int count = m_data[at + idSize];
        at += idSize + 1;
        if (at + count * indexSize > m_ipma.end)
            break;
        if (id == item) {
            for (int k = 0; k < count; ++k, at += indexSize) {
                const int index = wideIndex ? (be16(m_data + at) & 0x7FFF) : (m_data[at] & 0x7F);
                // Index 0 means "no property"; the rest count from 1 into ipco.
                if (index >= 1 && index <= m_properties.size())
                    found.append(m_properties.at(index - 1));
            }
            // Only the first entry for item is used; later entries for the same id are never
            // reached.
            return found;
        }
        at += count * indexSize;
    }
    return found;
}

template<typename Visit>
void HeifMeta::forEachReference(const char *type, Visit visit) const
{
    if (!has(m_iref, 4))
        return;
    // iref version 0 uses 16-bit item ids and any other version 32-bit ones; the children start
    // after the 4-byte full-box header.
    const qint64 idSize = m_data[m_iref.payload] == 0 ? 2 : 4;
    Box reference;
    for (qint64 at = m_iref.payload + 4; readBox(at, m_iref.end, reference); at = reference.end) {
        if (!reference.is(type) || !has(reference, idSize + 2))
            continue;
        const unsigned char *p = m_data + reference.payload;
        const quint32 from = idSize == 2 ? be16(p) : be32(p);
        // The stored count is capped by the ids that fit in the box: a 12-byte payload with 16-bit
        // ids holds (12 - 2 - 2) / 2 = 4 ids, whatever the count says.
        const quint32 count = qMin<quint32>(be16(p + idSize), quint32((reference.end - reference.payload - idSize - 2) / idSize));
        if (visit(from, p + idSize + 2, count, idSize))
            return;
    }
}

quint32 HeifMeta::firstDerivedFrom(quint32 item) const
{
    quint32 first = 0;
    forEachReference("dimg", [&](quint32 from, const unsigned char *to, quint32 count, qint64 idSize) {
        if (from != item || count == 0)
            return false;
        // The first to-id of the first dimg reference from item; later references and ids are
        // ignored.
        first = idSize == 2 ? be16(to) : be32(to);
        return true;
    });
    return first;
}

quint32 HeifMeta::exifOf(quint32 item) const
{
    quint32 exif = 0;
    // A metadata item points at the images it describes: cdsc from the Exif item.
    forEachReference("cdsc", [&](quint32 from, const unsigned char *to, quint32 count, qint64 idSize) {
        // References from items of any other type are passed over; the first Exif item whose list
        // contains item wins.
        if (itemType(from) != "Exif")
            return false;
        for (quint32 i = 0; i < count; ++i) {
            if ((idSize == 2 ? be16(to + i * 2) : be32(to + i * 4)) == item) {
                exif = from;
                return true;
            }
        }
        return false;
    });
    return exif;
}

bool HeifMeta::locationOf(quint32 item, Location &location) const
{
    // iloc layout: version and flags, then two bytes of 4-bit field sizes (offset and length; base
    // offset and, from version 1, index), then the item count, 16 bits before version 2 and 32
    // bits from it. Only versions 0 to 2 are read.
    if (!has(m_iloc, 6))
        return false;
    const unsigned char *d = m_data;
    const int version = d[m_iloc.payload];
    if (version > 2)
        return false;
    const int offsetSize = d[m_iloc.payload + 4] >> 4;
    const int lengthSize = d[m_iloc.payload + 4] & 15;
    const int baseOffsetSize = d[m_iloc.payload + 5] >> 4;
    const int indexSize = version >= 1 ? (d[m_iloc.payload + 5] & 15) : 0;
    qint64 at = m_iloc.payload + 6;
    const qint64 end = m_iloc.end;
    quint64 itemCount = 0;
    if (!readSized(d, at, end, version < 2 ? 0 : 4, itemCount))
        return false;
    if (version < 2) {
        if (at + 2 > end)
            return false;
        itemCount = be16(d + at);
        at += 2;
    }
    // Entries of other items are parsed in full, extents included, only to step past them; the
    // first entry for item gives the answer.
    for (quint64 i = 0; i < itemCount; ++i) {
        quint64 id = 0;
        if (version < 2) {
            if (at + 2 > end)
                return false;
            id = be16(d + at);
            at += 2;
        } else if (!readSized(d, at, end, 4, id)) {
            return false;
        }
        Location here;
        if (version >= 1) {
            if (at + 2 > end)
                return false;
            // Versions 1 and 2 store 12 reserved bits and then the 4-bit construction method; in
            // version 0 it stays 0, meaning offsets into the file.
            here.constructionMethod = be16(d + at) & 15;
            at += 2;
        }
        quint64 base = 0;
        // Skips the 16-bit data reference index, reads the base offset in baseOffsetSize bytes,
        // then requires room for the 16-bit extent count; the comma expression keeps these steps
        // in order inside one condition.
        if (at + 2 > end || (at += 2, !readSized(d, at, end, baseOffsetSize, base)) || at + 2 > end)
            return false;
        const int extents = be16(d + at);
        at += 2;
        for (int e = 0; e < extents; ++e) {
            quint64 index = 0, offset = 0, length = 0;
            if (!readSized(d, at, end, indexSize, index) || !readSized(d, at, end, offsetSize, offset)
                || !readSized(d, at, end, lengthSize, length))
                return false;
            if (id == item) {
                // Values above 2^62 are refused so that their conversion to qint64 stays
                // non-negative.
                if (offset > quint64(1) << 62 || length > quint64(1) << 62)
                    return false;
                here.extents.append({qint64(offset), qint64(length)});
            }
        }
        if (id == item) {
            if (base > quint64(1) << 62)
                return false;
            here.baseOffset = qint64(base);
            location = here;
            return true;
        }
    }
    return false;
}

QByteArray HeifMeta::idat() const
{
    // Without an idat box the result is empty; otherwise it is the box's payload, without its
    // header.
    return m_idat.start == 0 ? QByteArray() : m_bytes.mid(m_idat.payload, m_idat.end - m_idat.payload);
}
