#include "metadata/CompoundDirectory.h"

#include <vector>

namespace {

constexpr quint32 kLastSector = 0xFFFFFFFA;   // MAXREGSECT: higher numbers mark chain ends
constexpr int kHeaderFatSlots = 109;          // FAT sector numbers kept in the header itself
// A FAT of this many sectors maps 8 GB of 512-byte sectors (the format stops at 2 GB there)
// and 512 GB of 4,096-byte ones: a link that needs more points outside any real file.
constexpr quint32 kMostFatSectors = 1u << 17;

quint32 le32(const unsigned char *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// How a sector's link came out.
enum class Link { Read, Unreadable, TooFar };

class Chain
{
public:
    explicit Chain(const CompoundDirectory::Reader &read) : m_read(read) {}

    bool readHeader()
    {
        unsigned char header[512];
        if (!m_read(0, header, sizeof header))
            return false;
        const int shift = header[0x1E] | (header[0x1F] << 8);
        if (shift < 7 || shift > 16)
            return false;
        m_sectorSize = qint64(1) << shift;
        m_firstDirectorySector = le32(header + 0x30);
        m_nextDifatSector = le32(header + 0x44);
        for (int i = 0; i < kHeaderFatSlots; ++i)
            m_headerFat[i] = le32(header + 0x4C + 4 * i);
        return true;
    }

    // Directory sectors, counted up to limit + 1 (also when the chain leads to a sector
    // beyond any real compound file); -1 when a link cannot be read.
    qint64 directorySectors(qint64 limit)
    {
        qint64 count = 0;
        for (quint32 sector = m_firstDirectorySector; sector <= kLastSector && count <= limit; ++count) {
            switch (nextSector(sector, sector)) {
            case Link::Read:
                break;
            case Link::Unreadable:
                return -1;
            case Link::TooFar:
                return limit + 1;
            }
        }
        return count;
    }

    qint64 sectorSize() const { return m_sectorSize; }

private:
    qint64 offsetOf(quint32 sector) const { return (qint64(sector) + 1) * m_sectorSize; }

    // The FAT sector that holds the link of a sector: in the header for the first 109,
    // else in the chain of DIFAT sectors (each ends in the number of the next). The DIFAT
    // is read once, as far as the links asked for need it, and never past
    // kMostFatSectors: a chain that jumps far ahead costs no walk along it per link.
    Link fatSector(quint32 index, quint32 &sector)
    {
        if (index < kHeaderFatSlots) {
            sector = m_headerFat[index];
            return Link::Read;
        }
        if (index >= kMostFatSectors)
            return Link::TooFar;
        const size_t wanted = index - kHeaderFatSlots;
        const size_t perDifat = size_t(m_sectorSize / 4) - 1;
        std::vector<unsigned char> bytes;
        while (m_difatFat.size() <= wanted) {
            if (m_nextDifatSector > kLastSector)
                return Link::Unreadable;
            bytes.resize(size_t(m_sectorSize));
            if (!m_read(offsetOf(m_nextDifatSector), bytes.data(), bytes.size()))
                return Link::Unreadable;
            for (size_t i = 0; i < perDifat; ++i)
                m_difatFat.push_back(le32(bytes.data() + 4 * i));
            m_nextDifatSector = le32(bytes.data() + 4 * perDifat);
        }
        sector = m_difatFat[wanted];
        return Link::Read;
    }

    Link nextSector(quint32 sector, quint32 &next)
    {
        const quint32 perFat = quint32(m_sectorSize / 4);
        quint32 fat = 0;
        const Link found = fatSector(sector / perFat, fat);
        if (found != Link::Read)
            return found;
        unsigned char bytes[4];
        if (fat > kLastSector || !m_read(offsetOf(fat) + qint64(sector % perFat) * 4, bytes, 4))
            return Link::Unreadable;
        next = le32(bytes);
        return Link::Read;
    }

    const CompoundDirectory::Reader &m_read;
    qint64 m_sectorSize = 512;
    quint32 m_firstDirectorySector = 0;
    quint32 m_headerFat[kHeaderFatSlots] = {};
    std::vector<quint32> m_difatFat;   // FAT sector numbers after the header's, as read
    quint32 m_nextDifatSector = 0;     // the DIFAT sector to read when more are needed
};

} // namespace

namespace CompoundDirectory {

bool isWithinBounds(const Reader &read)
{
    Chain chain(read);
    bool within = true;
    if (chain.readHeader()) {
        const qint64 entriesPerSector = chain.sectorSize() / 128;
        const qint64 mostSectors = (MostEntries + entriesPerSector - 1) / entriesPerSector;
        within = chain.directorySectors(mostSectors) <= mostSectors;
    }
    return within;
}

} // namespace CompoundDirectory
