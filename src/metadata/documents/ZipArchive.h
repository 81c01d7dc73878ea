#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

// The ZIP container of today's office documents (OOXML .docx/.xlsx/.pptx, OpenDocument
// .odt/.ods/.odp), read with hard bounds and few reads: the end record is looked for in the
// file's last 4 KiB and only then in its last 65,557 bytes (22 + the longest comment); the
// central directory must lie whole within the file, hold at most 64 MiB and be read in one
// go (from that first tail when it lies there); a member is read from its local header on,
// stored or raw-deflated, its output capped at its declared size and at the caller's cap,
// its CRC checked. Nothing is ever repaired: a directory that is not where the end record
// says, a member that inflates to more or less than it declares, a wrong CRC are refused.
class ZipArchive {
public:
    // Reads up to count bytes at offset into `into`: the count read (short only at the end of
    // the file), or -1 on an error.
    using ReadAt = std::function<qint64(qint64 offset, char *into, qint64 count)>;

    struct Member {
        QByteArray name;            // as stored in the central directory
        quint64 compressedSize = 0;
        quint64 size = 0;           // the declared (uncompressed) size
        quint64 localHeaderOffset = 0;
        quint32 crc = 0;
        quint16 method = 0;         // 0 stored, 8 deflate
        quint16 flags = 0;
    };

    // Reads the end record and the central directory of a file of fileSize bytes. False when
    // it is not a ZIP file this reader takes (problem() says why, in a short English phrase
    // such as "no end of central directory record", "the central directory lies outside the
    // file").
    bool open(ReadAt readAt, qint64 fileSize);
    QString problem() const;
    const QList<Member> &members() const;

    // The member of that name, ASCII case-insensitively (OPC part names are
    // case-insensitive); the first central-directory entry of a name wins. nullptr when there
    // is none.
    const Member *find(QByteArrayView name) const;

    // The member's uncompressed bytes. False, with a reason in *problem, for a member whose
    // declared size exceeds cap, that inflates to more or less than it declares, whose CRC is
    // wrong, that is encrypted (flag bit 0) or uses a method other than 0 or 8, or whose local
    // header is damaged or outside the file.
    bool read(const Member &member, qint64 cap, QByteArray *bytes, QString *problem) const;

    // Convenience for tests and the fuzzer: reads from bytes in memory (must outlive the
    // archive).
    static ReadAt inMemory(QByteArrayView bytes);

private:
    // Points *at to count bytes of the file at offset: within the tail read by open() when it
    // holds them, else read into *storage. False when they are not all there.
    bool fetch(qint64 offset, qint64 count, const char **at, QByteArray *storage) const;
    bool fail(const QString &why);
    bool readDirectory(qint64 recordAt, const char *record);

    ReadAt m_readAt;
    qint64 m_fileSize = 0;
    QByteArray m_tail;          // the last bytes of the file, read by open()
    qint64 m_tailStart = 0;     // where m_tail starts in the file
    QList<Member> m_members;
    QString m_problem;
};
