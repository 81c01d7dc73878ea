#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

// Writes a ZIP archive to an open regular file as its members come, each deflated at the
// fastest level: a workbook's sheet is the bulk of an export's workbook, and zlib's
// default level costs it several times as much for a file a fifth smaller. A member may be
// streamed in pieces of any size; its header is completed in place when it ends, so that
// nothing is held in memory or in a temporary file.
//
// No ZIP64: a member or archive of 4 GB or more is refused with a message.
class ZipStreamWriter
{
public:
    // descriptor: open for writing at offset 0, seekable; it stays the caller's to close.
    explicit ZipStreamWriter(int descriptor);
    ~ZipStreamWriter();
    ZipStreamWriter(const ZipStreamWriter &) = delete;
    ZipStreamWriter &operator=(const ZipStreamWriter &) = delete;

    // Starts a member; the previous one must have ended.
    bool begin(const QByteArray &name);
    bool write(QByteArrayView data);
    bool end();
    // A whole member at once.
    bool add(const QByteArray &name, QByteArrayView data) { return begin(name) && write(data) && end(); }
    // Writes the central directory and flushes. False once anything failed.
    bool finish();

    QString errorString() const { return m_error; }

private:
    struct Member
    {
        QByteArray name;
        quint32 crc = 0;
        quint64 compressed = 0;
        quint64 size = 0;
        quint64 offset = 0;
    };
    struct Deflater;

    bool fail(const QString &why);
    bool failErrno(int error);
    bool deflateInput(QByteArrayView data, bool last);
    bool put(QByteArrayView bytes);
    bool flush();

    int m_fd;
    std::unique_ptr<Deflater> m_deflater;
    std::vector<Member> m_members;
    bool m_open = false;        // a member is being written
    QByteArray m_buffer;        // bytes not yet written to the file
    quint64 m_offset = 0;       // file offset of the end of m_buffer
    QString m_error;
};
