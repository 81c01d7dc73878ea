/*
 * Decides whether a HEIF file's primary image has colour, and answers yes unless its properties
 * clearly say monochrome. primaryHasChroma reads the first top-level meta box whole into memory.
 * Meta then parses pitm, iprp (the ipco property list and the first ipma) and iref. answer() looks
 * at the primary item's own properties. When those settle nothing, it follows the item's first
 * dimg reference down one level, to at most MaxDerivationDepth levels. Any failure counts as
 * colour: no meta box, an oversized or unreadable one, or no primary item.
 */
#include "metadata/images/HeifChroma.h"

#include "metadata/images/HeifBoxes.h"
#include "metadata/images/ImageSource.h"

#include <QByteArray>
#include <QVector>

using namespace ImageBytes;
using HeifBoxes::Box;

namespace HeifChroma {
namespace {

// The meta box holds item descriptions only (the image data lies in mdat): a few
// kilobytes, tens with a large Exif item stored inside it. Larger is not read.
constexpr qint64 MaxMetaSize = 4 * 1024 * 1024;
// Grids of grids are allowed; deeper than this is a loop.
constexpr int MaxDerivationDepth = 4;

enum class Answer { Unknown, Colour, Monochrome };

class Meta
{
public:
    // Keeps a pointer into bytes, so the QByteArray must outlive the Meta.
    Meta(const QByteArray &bytes) : m_data(reinterpret_cast<const unsigned char *>(bytes.constData())),
                                    m_size(bytes.size()) {}

    bool parse()
    {
        Box box;
        // meta is a full box: version and flags before its children.
        for (qint64 at = 4; readBox(at, m_size, box); at = box.end) {
            // A version 0 pitm stores a 16-bit item ID after its version and flags; any later
            // version stores a 32-bit one, and a box too short for it leaves the ID at 0.
            if (box.is("pitm") && has(box, 6))
                m_primary = m_data[box.payload] == 0 ? be16(m_data + box.payload + 4)
                                                     : (has(box, 8) ? be32(m_data + box.payload + 4) : 0);
            else if (box.is("iprp"))
                parseProperties(box);
            else if (box.is("iref"))
                m_iref = box;
        }
        // A primary ID of 0 means no usable pitm was found, and parsing fails.
        return m_primary != 0;
    }

    Answer answer(quint32 item, int depth) const
    {
        // The depth limit stops dimg references that form a loop.
        if (depth > MaxDerivationDepth)
            return Answer::Unknown;
        const Answer own = fromProperties(item);
        if (own != Answer::Unknown)
            return own;
        const quint32 tile = firstDerivedFrom(item);
        // Only the first tile is consulted; the other tiles of a grid are assumed to match it.
        return tile ? answer(tile, depth + 1) : Answer::Unknown;
    }

    quint32 primary() const { return m_primary; }

private:
    bool readBox(qint64 offset, qint64 end, Box &box) const { return HeifBoxes::readBox(m_data, offset, end, box); }
    bool has(const Box &box, qint64 length) const { return box.end - box.payload >= length; }

    void parseProperties(const Box &iprp)
    {
        Box box;
        for (qint64 at = iprp.payload; readBox(at, iprp.end, box); at = box.end) {
            if (box.is("ipco")) {
                Box property;
                // The property list is capped at 10,000 entries.
                for (qint64 p = box.payload; readBox(p, box.end, property) && m_properties.size() < 10000;
                     p = property.end)
                    m_properties.append(property);
            } else if (box.is("ipma") && m_ipma.start == 0) {
                m_ipma = box;
            }
        }
    }

    // The property indexes (1-based into ipco) associated with item.
    QVector<int> associations(quint32 item) const
    {
        QVector<int> found;
        if (!has(m_ipma, 8))
            return found;
        // Version 0 uses 16-bit item IDs and later versions 32-bit; flag bit 0 selects 2-byte
        // indexes with 15 bits, else 1-byte indexes with 7 bits. The top bit, the essential flag,
        // is masked off.
        const int version = m_data[m_ipma.payload];
        const bool wideIndex = m_data[m_ipma.payload + 3] & 1;
        const quint32 entries = be32(m_data + m_ipma.payload + 4);
        qint64 at = m_ipma.payload + 8;
        const qint64 idSize = version < 1 ? 2 : 4;
        const qint64 indexSize = wideIndex ? 2 : 1;
        for (quint32 i = 0; i < entries; ++i) {
            // Damaged data stops the walk and returns what was found so far, which is nothing.
            if (at + idSize + 1 > m_ipma.end)
                break;
            const quint32 id = idSize == 2 ? be16(m_data + at) : be32(m_data + at);
            const int count = m_data[at + idSize];
            at += idSize + 1;
            // For example, a count of 3 with 1-byte indexes needs 3 more bytes inside the box.
            if (at + count * indexSize > m_ipma.end)
                break;
            // Only the first entry for the item is used.
            if (id == item) {
                for (int k = 0; k < count; ++k, at += indexSize)
                    found.append(wideIndex ? (be16(m_data + at) & 0x7FFF) : (m_data[at] & 0x7F));
                return found;
            }
            at += count * indexSize;
        }
        return found;
    }

    Answer fromProperties(quint32 item) const
    {
        Answer fromConfiguration = Answer::Unknown;
        // A pixi property decides at once; hvcC and av1C are only a fallback, and the last of them
        // wins.
        for (const int index : associations(item)) {
            // Index 0 means no property, and indexes past the list are skipped.
            if (index < 1 || index > m_properties.size())
                continue;
            const Box &p = m_properties.at(index - 1);
            const unsigned char *payload = m_data + p.payload;
            // pixi: full box, channel count, one depth per channel.
            if (p.is("pixi") && has(p, 5))
                return payload[4] == 1 ? Answer::Monochrome : Answer::Colour;
            // hvcC: chroma_format_idc in the low bits of byte 16; 0 is 4:0:0.
            if (p.is("hvcC") && has(p, 17))
                fromConfiguration = (payload[16] & 3) == 0 ? Answer::Monochrome : Answer::Colour;
            // av1C: the mono_chrome flag in byte 2.
            if (p.is("av1C") && has(p, 3))
                fromConfiguration = (payload[2] & 0x10) ? Answer::Monochrome : Answer::Colour;
        }
        return fromConfiguration;
    }

    // The first item a derived image (grid, overlay, identity) is made from: its dimg
    // reference in iref.
    quint32 firstDerivedFrom(quint32 item) const
    {
        if (!has(m_iref, 4))
            return 0;
        // A version 0 iref uses 16-bit item IDs, and later versions 32-bit.
        const qint64 idSize = m_data[m_iref.payload] == 0 ? 2 : 4;
        Box reference;
        for (qint64 at = m_iref.payload + 4; readBox(at, m_iref.end, reference); at = reference.end) {
            // Needs the from ID, the 16-bit count and one to ID: 2 × 2 + 2 = 6 bytes with 16-bit
            // IDs.
            if (!reference.is("dimg") || !has(reference, idSize * 2 + 2))
                continue;
            const unsigned char *p = m_data + reference.payload;
            const quint32 from = idSize == 2 ? be16(p) : be32(p);
            const quint32 count = be16(p + idSize);
            if (from == item && count > 0)
                return idSize == 2 ? be16(p + idSize + 2) : be32(p + idSize + 2);
        }
        return 0;
    }

    const unsigned char *m_data;
    qint64 m_size;
    quint32 m_primary = 0;
    QVector<Box> m_properties;
    Box m_ipma;
    Box m_iref;
};

} // namespace

bool primaryHasChroma(ImageSource &source)
{
    Box box;
    // Top-level boxes are walked from offset 0, and only the first meta box is examined.
    for (qint64 at = 0; HeifBoxes::readBox(source, at, source.size(), box); at = box.end) {
        if (!box.is("meta"))
            continue;
        const qint64 size = box.end - box.payload;
        // A meta box too large to read answers colour, as an unknown answer does.
        if (size > MaxMetaSize)
            return true;
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        if (!source.readExact(box.payload, bytes.data(), size))
            return true;
        Meta meta(bytes);
        // Only a definite Monochrome answer returns false.
        return !meta.parse() || meta.answer(meta.primary(), 0) != Answer::Monochrome;
    }
    return true;
}

} // namespace HeifChroma
