/*
 * Streams deflated members into a ZIP archive on a file descriptor. begin() writes a local header
 * whose CRC and sizes are zero. write() feeds data through one reused raw-deflate stream into a
 * buffer that is written out every 256 KiB. end() finishes the stream and patches the header in
 * place with pwrite. finish() appends the central directory built from the recorded members. Calls
 * must go begin, write and end for each member, then finish; the first error is kept and stops
 * every later call.
 */
#include "export/ZipStreamWriter.h"

#include <QtEndian>

#include <zlib.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// Flush threshold for m_buffer: put() and deflateInput() write the buffer out once it reaches this
// size.
constexpr qsizetype BufferBytes = 256 * 1024;
// Largest value the 32-bit size and offset fields can hold; a larger member or archive is refused.
constexpr quint64 Limit32 = 0xFFFFFFFFu;
// 1 January 2026, 00:00, in MS-DOS form: a fixed time keeps the archive reproducible.
constexpr quint16 DosTime = 0;
constexpr quint16 DosDate = ((2026 - 1980) << 9) | (1 << 5) | 1;

void append16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void append32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

struct ZipStreamWriter::Deflater
{
    z_stream stream{};
    bool ready = false;
    ~Deflater()
    {
        if (ready)
            deflateEnd(&stream);
    }
};

ZipStreamWriter::ZipStreamWriter(int descriptor)
    : m_fd(descriptor)
    , m_deflater(std::make_unique<Deflater>())
{
    // Leaves room above the flush threshold, because deflateInput grows the buffer before it
    // checks the size.
    m_buffer.reserve(BufferBytes + 64 * 1024);
}

ZipStreamWriter::~ZipStreamWriter() = default;

// Keeps only the first error, so errorString() names the cause rather than a later consequence of
// it.
bool ZipStreamWriter::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

bool ZipStreamWriter::failErrno(int error)
{
    return fail(QString::fromLocal8Bit(std::strerror(error)));
}

// Loops until the whole buffer is written, because write() may take fewer bytes than asked. EINTR
// is retried, and a write of zero bytes is reported as a full disk.
bool ZipStreamWriter::flush()
{
    qsizetype written = 0;
    while (written < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.constData() + written, size_t(m_buffer.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failErrno(n < 0 ? errno : ENOSPC);
        written += n;
    }
    m_buffer.clear();
    return true;
}

bool ZipStreamWriter::put(QByteArrayView bytes)
{
    m_buffer.append(bytes.data(), bytes.size());
    // m_offset counts every byte put, flushed or not, so it is the file position where the next
    // byte will land.
    m_offset += quint64(bytes.size());
    return m_buffer.size() < BufferBytes || flush();
}

bool ZipStreamWriter::begin(const QByteArray &name)
{
    if (!m_error.isEmpty() || m_open)
        return fail(QStringLiteral("The archive was not written in order."));
    Member member;
    member.name = name;
    // The member's offset is where its local header starts; end() patches the header there and the
    // central directory points there.
    member.offset = m_offset;
    m_members.push_back(member);
    // The header's CRC and sizes are filled in when the member ends.
    QByteArray header;
    append32(header, 0x04034b50);
    append16(header, 20);        // version needed: deflate
    append16(header, 0);         // flags
    append16(header, 8);         // deflated
    append16(header, DosTime);
    append16(header, DosDate);
    append32(header, 0);         // CRC-32, sizes: patched at end()
    append32(header, 0);
    append32(header, 0);
    append16(header, quint16(name.size()));
    append16(header, 0);         // no extra field
    header += name;
    if (!put(header))
        return false;
    // One deflate stream serves every member. The first begin() sets it up as raw deflate, without
    // a zlib header, as ZIP requires, and each later begin() resets it.
    if (m_deflater->ready)
        deflateReset(&m_deflater->stream);
    else if (deflateInit2(&m_deflater->stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK)
        m_deflater->ready = true;
    else
        return fail(QStringLiteral("The compression could not be started."));
    m_open = true;
    return true;
}

bool ZipStreamWriter::deflateInput(QByteArrayView data, bool last)
{
    Member &member = m_members.back();
    z_stream &stream = m_deflater->stream;
    // zlib counts in 32 bits: feed long input in slices.
    qsizetype done = 0;
    do {
        // avail_in is 32 bits wide, so input is fed at most 1 GiB at a time. A 2.5 GiB piece goes
        // in as 1, 1 and 0.5 GiB, and only the last slice of the last call finishes the stream.
        const qsizetype slice = qMin<qsizetype>(data.size() - done, qsizetype(1) << 30);
        const bool final = last && done + slice == data.size();
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data() + done));
        stream.avail_in = uInt(slice);
        member.crc = quint32(crc32(member.crc, stream.next_in, stream.avail_in));
        int status = Z_OK;
        do {
            const qsizetype before = m_buffer.size();
            // Output room is sized from deflateBound plus slack. The buffer is then trimmed back
            // to what deflate actually produced.
            const qsizetype room = qsizetype(deflateBound(&stream, stream.avail_in)) + 64;
            m_buffer.resize(before + room);
            stream.next_out = reinterpret_cast<Bytef *>(m_buffer.data() + before);
            stream.avail_out = uInt(room);
            status = deflate(&stream, final ? Z_FINISH : Z_NO_FLUSH);
            const qsizetype produced = room - qsizetype(stream.avail_out);
            m_buffer.resize(before + produced);
            m_offset += quint64(produced);
            member.compressed += quint64(produced);
            if (status == Z_STREAM_ERROR)
                return fail(QStringLiteral("The compression failed."));
            if (m_buffer.size() >= BufferBytes && !flush())
                return false;
        } while (stream.avail_in > 0 || (final && status != Z_STREAM_END));
        done += slice;
    } while (done < data.size());
    member.size += quint64(data.size());
    return true;
}

bool ZipStreamWriter::write(QByteArrayView data)
{
    if (!m_error.isEmpty() || !m_open)
        return false;
    return data.isEmpty() || deflateInput(data, false);
}

bool ZipStreamWriter::end()
{
    if (!m_error.isEmpty() || !m_open)
        return false;
    m_open = false;
    // An empty final slice makes the loop run once with Z_FINISH, which emits the tail of the
    // stream.
    if (!deflateInput(QByteArrayView("", 0), true))
        return false;
    const Member &member = m_members.back();
    if (member.size > Limit32 || member.compressed > Limit32 || m_offset > Limit32)
        return fail(QStringLiteral("The workbook would be larger than 4 GB."));
    // The header must be in the file before it is patched. Otherwise a later flush would write the
    // zeroed fields over the patch.
    if (!flush())
        return false;
    char patch[12];
    qToLittleEndian(member.crc, patch);
    qToLittleEndian(quint32(member.compressed), patch + 4);
    qToLittleEndian(quint32(member.size), patch + 8);
    // The CRC and both sizes sit 14 bytes into the local header, after the signature, version,
    // flags, method, time and date.
    if (::pwrite(m_fd, patch, sizeof patch, off_t(member.offset + 14)) != ssize_t(sizeof patch))
        return failErrno(errno ? errno : ENOSPC);
    return true;
}

bool ZipStreamWriter::finish()
{
    if (!m_error.isEmpty() || m_open)
        return fail(QStringLiteral("The archive was not written in order."));
    // The directory starts where the last member ended. Its entries repeat each header's fields
    // with their final values and add the member's offset.
    const quint64 start = m_offset;
    QByteArray directory;
    for (const Member &member : m_members) {
        append32(directory, 0x02014b50);
        append16(directory, 20);     // made by: MS-DOS attributes
        append16(directory, 20);
        append16(directory, 0);
        append16(directory, 8);
        append16(directory, DosTime);
        append16(directory, DosDate);
        append32(directory, member.crc);
        append32(directory, quint32(member.compressed));
        append32(directory, quint32(member.size));
        append16(directory, quint16(member.name.size()));
        append16(directory, 0);      // extra field
        append16(directory, 0);      // comment
        append16(directory, 0);      // disk
        append16(directory, 0);      // internal attributes
        append32(directory, 0);      // external attributes
        append32(directory, quint32(member.offset));
        directory += member.name;
    }
    const quint32 directorySize = quint32(directory.size());
    append32(directory, 0x06054b50);
    append16(directory, 0);
    append16(directory, 0);
    append16(directory, quint16(m_members.size()));
    append16(directory, quint16(m_members.size()));
    append32(directory, directorySize);
    append32(directory, quint32(start));
    append16(directory, 0);
    // The whole archive, directory included, must fit the 32-bit offsets.
    if (start + quint64(directory.size()) > Limit32)
        return fail(QStringLiteral("The workbook would be larger than 4 GB."));
    return put(directory) && flush();
}
