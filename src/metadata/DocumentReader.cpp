#include "metadata/DocumentReader.h"

#include "core/FileNameBytes.h"
#include "core/ReadAt.h"
#include "core/UniqueFd.h"
#include "metadata/CompoundDirectory.h"
#include "metadata/CompoundFile.h"
#include "metadata/DocumentProperties.h"
#include "metadata/PreadGsfInput.h"
#include "metadata/PropertySet.h"
#include "metadata/documents/PackageDocument.h"
#include "metadata/documents/PdfDocument.h"

#include <QFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char kSummaryStream[] = "\005SummaryInformation";
const char kDocumentSummaryStream[] = "\005DocumentSummaryInformation";
const char kCompObjStream[] = "\001CompObj";

// Property values normally sit in the first few hundred bytes; a stream can be far longer
// because of a thumbnail (450 KB in LibreOffice's .ppt), which we never need. Read one
// sector's worth first, and the rest (up to the cap) only when a value we want lies
// beyond it.
constexpr gsf_off_t kFirstRead = 4096;
constexpr gsf_off_t kMostRead = 16 * 1024 * 1024;
// The user type stands right after the CompObj header.
constexpr gsf_off_t kCompObjRead = 4096;
// The first read of a file: a smaller file is read whole at once.
constexpr qint64 kBlockRead = 64 * 1024;
constexpr qint64 kHeadRead = 4096;

// libgsf reports damaged containers through GLib warnings; the reader's callers only see
// empty fields, so the terminal should not see them either. Its compound-file reader logs
// without a domain of its own, so the default domain is silenced too; the rest of the
// program does not log through GLib.
void ignoreLogMessage(const gchar *, GLogLevelFlags, const gchar *, gpointer)
{
}

// The library and its log handlers are set up once, on first use.
void initialiseGsf()
{
    static const bool initialised = [] {
        gsf_init();
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
        for (const char *domain : {static_cast<const char *>(nullptr), "libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, ignoreLogMessage, nullptr);
        return true;
    }();
    (void)initialised;
}

template <typename T>
struct Unref
{
    void operator()(T *object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using GsfPtr = std::unique_ptr<T, Unref<T>>;

QByteArray readPrefix(GsfInput *input, gsf_off_t length)
{
    if (length <= 0 || gsf_input_seek(input, 0, G_SEEK_SET))
        return QByteArray();
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (!gsf_input_read(input, size_t(length), reinterpret_cast<guint8 *>(bytes.data())))
        return QByteArray();
    return bytes;
}

PropertySet::Section readSection(GsfInfile *ole, const char *name,
                                 const PropertySet::FormatId &formatId, quint32 wanted)
{
    GsfPtr<GsfInput> stream(gsf_infile_child_by_name(ole, name));
    if (!stream)
        return PropertySet::Section();
    const gsf_off_t size = gsf_input_size(stream.get());
    const gsf_off_t first = qMin(size, kFirstRead);
    PropertySet::Section section =
        PropertySet::decode(readPrefix(stream.get(), first), formatId, wanted);
    if (section.incomplete && size > first)
        section = PropertySet::decode(readPrefix(stream.get(), qMin(size, kMostRead)), formatId,
                                      wanted);
    return section;
}

QString readCreator(GsfInfile *ole)
{
    GsfPtr<GsfInput> stream(gsf_infile_child_by_name(ole, kCompObjStream));
    if (!stream)
        return QString();
    const gsf_off_t length = qMin(gsf_input_size(stream.get()), kCompObjRead);
    return DocumentProperties::compObjUserType(readPrefix(stream.get(), length));
}

// The directory is looked at before libgsf reads it whole (see CompoundDirectory.h).
bool directoryWithinBounds(GsfInput *input)
{
    const bool within = CompoundDirectory::isWithinBounds([input](qint64 offset, unsigned char *bytes, std::size_t count) {
        return !gsf_input_seek(input, offset, G_SEEK_SET) && gsf_input_read(input, count, bytes);
    });
    gsf_input_seek(input, 0, G_SEEK_SET);
    return within;
}

// Takes over `input`.
DocumentInfo readContainer(GsfInput *input)
{
    GsfPtr<GsfInput> source(input);
    if (!source || !directoryWithinBounds(source.get()))
        return DocumentInfo();
    GsfPtr<GsfInfile> ole(gsf_infile_msole_new(source.get(), nullptr));
    if (!ole)
        return DocumentInfo();
    const PropertySet::Section summary =
        readSection(ole.get(), kSummaryStream, PropertySet::SummaryInformation,
                    DocumentProperties::SummaryIds);
    const PropertySet::Section documentSummary =
        readSection(ole.get(), kDocumentSummaryStream, PropertySet::DocumentSummaryInformation,
                    DocumentProperties::DocumentSummaryIds);
    return DocumentProperties::fromSections(summary, documentSummary, readCreator(ole.get()));
}

bool startsWithSignature(const char *head, qint64 length)
{
    return length >= qint64(sizeof kCompoundSignature)
           && std::memcmp(head, kCompoundSignature, sizeof kCompoundSignature) == 0;
}

bool startsLikeZip(const char *head, qint64 length)
{
    return length >= 4 && std::memcmp(head, "PK\x03\x04", 4) == 0;
}

// PDF readers accept the header anywhere in the first kilobyte (some writers put a line
// of their own before it).
bool holdsPdfHeader(const char *head, qint64 length)
{
    if (length <= 0)
        return false;
    const QByteArrayView first(head, qMin<qint64>(length, 1024));
    return first.indexOf(QByteArrayView("%PDF-")) >= 0;
}

DocumentRead compoundDocument(int fd, qint64 size, const QByteArray &nativePath, const char *block, qint64 got)
{
    initialiseGsf();
    DocumentRead read;
    if (size < kBlockRead) {
        // The whole file, as it was when read: a file that grows meanwhile is read as it was.
        read.info = readContainer(gsf_input_memory_new(reinterpret_cast<const guint8 *>(block), gsf_off_t(got), FALSE));
        return read;
    }
    // Read with pread, a block at a time, only where the container points.
    read.info = readContainer(preadGsfInputNew(fd, gsf_off_t(size), nativePath.constData(),
                                               reinterpret_cast<const guint8 *>(block), gsf_off_t(got)));
    return read;
}

DocumentRead packageDocument(int fd, qint64 size, const char *block, qint64 got)
{
    DocumentRead read;
    const bool whole = size < kBlockRead;
    const ZipArchive::ReadAt source = whole ? ZipArchive::inMemory(QByteArrayView(block, got))
                                            : ZipArchive::ReadAt([fd](qint64 offset, char *into, qint64 count) {
                                                  return ::readAt(fd, into, count, offset);
                                              });
    readPackageDocument(source, whole ? got : size, &read.info, &read.problem);
    return read;
}

DocumentRead pdfDocument(int fd, qint64 size, const char *block, qint64 got)
{
    DocumentRead read;
    if (size < kBlockRead)
        readPdfDocument(QByteArrayView(block, got), &read.info, &read.problem);
    else
        readPdfDocument(fd, size, &read.info, &read.problem);
    return read;
}

} // namespace

DocumentRead readDocument(const QByteArray &nativePath)
{
    DocumentRead read;
    if (nativePath.isEmpty() || nativePath.contains('\0'))
        return read;
    // O_NONBLOCK: opening a FIFO (or a device) must not wait for a writer; only regular
    // files go on from here.
    UniqueFd fd(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) {
        read.problem = QStringLiteral("Cannot open the file: ") + QString::fromLocal8Bit(std::strerror(errno));
        return read;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return read;
    return readOpenDocument(fd.get(), qint64(st.st_size), nativePath);
}

DocumentRead readOpenDocument(int fd, qint64 size, const QByteArray &nativePath)
{
    DocumentRead read;
    // A file smaller than the block is read whole at once: its signature and container
    // then cost no further system call. Of a larger one the first sector's worth is read,
    // which holds the signature and the container's header.
    std::unique_ptr<char[]> block(new char[kBlockRead]);
    const qint64 wanted = size < kBlockRead ? size : kHeadRead;
    const qint64 got = readAt(fd, block.get(), wanted, 0);
    // The content, not the name, chooses the reader: an encrypted .docx is a compound file
    // and a renamed file is read as what it is. Most files that are none of these (plain
    // text named .doc, Jet databases, WordPerfect) stop here without a reader being built.
    if (startsWithSignature(block.get(), got))
        return compoundDocument(fd, size, nativePath, block.get(), got);
    if (startsLikeZip(block.get(), got))
        return packageDocument(fd, size, block.get(), got);
    if (holdsPdfHeader(block.get(), got))
        return pdfDocument(fd, size, block.get(), got);
    return read;
}

DocumentInfo GetDocumentInfo(const QByteArray &nativePath)
{
    return readDocument(nativePath).info;
}

DocumentInfo GetDocumentInfo(const QString &path)
{
    return GetDocumentInfo(FileNameBytes::encoded(path));
}

DocumentInfo documentInfoFromCompoundFile(QByteArrayView bytes)
{
    if (bytes.size() < qsizetype(sizeof kCompoundSignature)
        || std::memcmp(bytes.data(), kCompoundSignature, sizeof kCompoundSignature) != 0)
        return DocumentInfo();
    initialiseGsf();
    return readContainer(gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes.data()),
                                              gsf_off_t(bytes.size()), FALSE));
}
