#pragma once

// A ZIP archive written entry by entry with deflated members, as office programs write
// their packages: local headers and data first, the central directory at the end. Enough
// for the packages the benchmarks make; no ZIP64, no data descriptors.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class ZipWriter
{
public:
    void add(const QString &name, const QByteArray &data)
    {
        Entry entry;
        entry.name = name.toUtf8();
        entry.crc = crc32(data);
        entry.size = uint32_t(data.size());
        entry.offset = uint32_t(m_archive.size());
        // qCompress gives a 4-byte length, a zlib header of 2 bytes and an Adler-32 of 4
        // around the raw deflate stream that ZIP stores.
        const QByteArray zlib = qCompress(data, 6);
        const QByteArray deflated = zlib.mid(6, zlib.size() - 10);
        entry.compressedSize = uint32_t(deflated.size());

        put32(0x04034b50);
        putCommon(entry);
        put16(0);   // no extra field
        m_archive += entry.name;
        m_archive += deflated;
        m_entries.push_back(entry);
    }

    bool save(const QString &path)
    {
        const auto directoryOffset = uint32_t(m_archive.size());
        for (const Entry &entry : m_entries) {
            put32(0x02014b50);
            put16(20);          // made by: MS-DOS attributes, version 2.0
            putCommon(entry);
            put16(0);           // extra field
            put16(0);           // comment
            put16(0);           // disk
            put16(0);           // internal attributes
            put32(0);           // external attributes
            put32(entry.offset);
            m_archive += entry.name;
        }
        const auto directorySize = uint32_t(m_archive.size()) - directoryOffset;
        put32(0x06054b50);
        put16(0);
        put16(0);
        put16(uint16_t(m_entries.size()));
        put16(uint16_t(m_entries.size()));
        put32(directorySize);
        put32(directoryOffset);
        put16(0);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(m_archive) == m_archive.size();
    }

private:
    struct Entry
    {
        QByteArray name;
        uint32_t crc = 0, size = 0, compressedSize = 0, offset = 0;
    };

    static uint32_t crc32(const QByteArray &data)
    {
        static const std::array<uint32_t, 256> table = [] {
            std::array<uint32_t, 256> t{};
            for (uint32_t n = 0; n < 256; ++n) {
                uint32_t c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                t[n] = c;
            }
            return t;
        }();
        uint32_t crc = 0xFFFFFFFFu;
        for (const char byte : data)
            crc = table[(crc ^ uint8_t(byte)) & 0xFF] ^ (crc >> 8);
        return crc ^ 0xFFFFFFFFu;
    }

    // The fields local header and directory entry share, from "version needed" on.
    void putCommon(const Entry &entry)
    {
        put16(20);                  // version needed: deflate
        put16(0);                   // flags
        put16(8);                   // deflate
        put16(0x8A00);              // 17:16:00
        put16(0x58C6);              // 2024-06-06
        put32(entry.crc);
        put32(entry.compressedSize);
        put32(entry.size);
        put16(uint16_t(entry.name.size()));
    }

    void put16(uint16_t value)
    {
        m_archive += char(value & 0xFF);
        m_archive += char(value >> 8);
    }
    void put32(uint32_t value)
    {
        put16(uint16_t(value & 0xFFFF));
        put16(uint16_t(value >> 16));
    }

    QByteArray m_archive;
    std::vector<Entry> m_entries;
};
