#include "metadata/CompoundDirectory.h"

namespace {

constexpr quint32 kLastSector = 0xFFFFFFFA;   // MAXREGSECT: higher numbers mark chain ends
constexpr int kHeaderFatSlots = 109;          // FAT sector numbers kept in the header itself

quint32 le32(const unsigned char *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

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
        m_firstDifatSector = le32(header + 0x44);
        for (int i = 0; i < kHeaderFatSlots; ++i)
            m_headerFat[i] = le32(header + 0x4C + 4 * i);
        return true;
    }

    // Directory sectors, counted up to limit + 1; -1 when a link cannot be read.
    qint64 directorySectors(qint64 limit)
    {
        qint64 count = 0;
        for (quint32 sector = m_firstDirectorySector; sector <= kLastSector && count <= limit; ++count) {
            if (!nextSector(sector, sector))
                return -1;
        }
        return count;
    }

    qint64 sectorSize() const { return m_sectorSize; }

private:
    qint64 offsetOf(quint32 sector) const { return (qint64(sector) + 1) * m_sectorSize; }

    // The FAT sector that holds the link of a sector: in the header for the first 109,
    // else in the chain of DIFAT sectors (each ends in the number of the next).
    bool fatSector(quint32 index, quint32 &sector)
    {
        if (index < kHeaderFatSlots) {
            sector = m_headerFat[index];
            return true;
        }
        const quint32 perDifat = quint32(m_sectorSize / 4) - 1;
        quint32 difat = m_firstDifatSector;
        quint32 rest = index - kHeaderFatSlots;
        unsigned char bytes[4];
        for (; rest >= perDifat; rest -= perDifat) {
            if (difat > kLastSector || !m_read(offsetOf(difat) + qint64(perDifat) * 4, bytes, 4))
                return false;
            difat = le32(bytes);
        }
        if (difat > kLastSector || !m_read(offsetOf(difat) + qint64(rest) * 4, bytes, 4))
            return false;
        sector = le32(bytes);
        return true;
    }

    bool nextSector(quint32 sector, quint32 &next)
    {
        const quint32 perFat = quint32(m_sectorSize / 4);
        quint32 fat = 0;
        unsigned char bytes[4];
        if (!fatSector(sector / perFat, fat) || fat > kLastSector
            || !m_read(offsetOf(fat) + qint64(sector % perFat) * 4, bytes, 4))
            return false;
        next = le32(bytes);
        return true;
    }

    const CompoundDirectory::Reader &m_read;
    qint64 m_sectorSize = 512;
    quint32 m_firstDirectorySector = 0;
    quint32 m_firstDifatSector = 0;
    quint32 m_headerFat[kHeaderFatSlots] = {};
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
