#include "metadata/documents/PdfDocument.h"

#include "metadata/documents/PreadPdfInput.h" // first: it sets up qpdf's headers

#include "metadata/documents/DocumentDates.h"
#include "metadata/documents/PdfRecoveryBudget.h"
#include "metadata/documents/XmpPacket.h"

#include "core/ReadAt.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// Rebuilding a damaged file's cross-references means reading all of it, about 250 ms a
// MB; beyond this size a damaged file is given up on instead of holding up a whole listing.
constexpr qint64 kMostRecovered = 8 * 1024 * 1024;
// Recovery's work follows the lines (see PdfRecoveryBudget.h): 65,536 of them is what an
// 8 MB file of compressed streams holds (recovered in about 0.15 s); the costliest lines
// seen, each opening a "trailer <<" that recovery tries to parse, take 80 µs each.
constexpr qint64 kMostRecoveredLines = 65536;
// An intact recovery reads a file a few times over (its start, then the objects asked
// for); rereading beyond this means recovery is skipping the same lines again and again.
qint64 recoveryReadBudget(qint64 size)
{
    return 16 * size + 1024 * 1024;
}
// An XMP packet is a few KB; a larger /Metadata stream is not read, nor inflated beyond it.
constexpr qint64 kMostXmp = 1024 * 1024;

const char kName[] = "PDF";

// Keeps a stream's decoded bytes up to a cap; more makes it stop the decoding.
class CappedBuffer : public Pipeline
{
public:
    explicit CappedBuffer(QByteArray *bytes) : Pipeline("capped buffer", nullptr), m_bytes(bytes) {}

    void write(unsigned char const *data, size_t length) override
    {
        if (m_overflowed || qint64(length) > kMostXmp - m_bytes->size()) {
            m_overflowed = true;
            throw std::length_error("XMP packet too long");
        }
        m_bytes->append(reinterpret_cast<const char *>(data), qsizetype(length));
    }
    void finish() override {}
    bool overflowed() const { return m_overflowed; }

private:
    QByteArray *m_bytes;
    bool m_overflowed = false;
};

// qpdf's default logger writes to the process's standard error; the reader's callers
// report a damaged file themselves.
std::shared_ptr<QPDFLogger> silentLogger()
{
    auto logger = QPDFLogger::create();
    logger->setInfo(logger->discard());
    logger->setWarn(logger->discard());
    logger->setError(logger->discard());
    return logger;
}

QString textOf(QPDFObjectHandle value)
{
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

// The highest object number the cross-references list. QPDF::getObjectCount gives the
// same, but first resolves every object in the file: 40 ms for a 1,000-page file, where
// the whole read takes 15 without it.
qint64 highestObjectNumber(QPDF &pdf)
{
    const std::map<QPDFObjGen, QPDFXRefEntry> objects = pdf.getXRefTable();
    return objects.empty() ? 0 : objects.rbegin()->first.getObj();
}

// The root page node's /Count when it is believable: a count above the number of objects
// in the file cannot be true. The page tree itself is never walked (it can be huge or loop).
QString pageCountOf(QPDF &pdf, QPDFObjectHandle root)
{
    QPDFObjectHandle pages = root.getKey("/Pages");
    if (!pages.isDictionary())
        return QString();
    QPDFObjectHandle count = pages.getKey("/Count");
    if (!count.isInteger())
        return QString();
    const long long value = count.getIntValue();
    if (value < 0 || value > highestObjectNumber(pdf))
        return QString();
    return QString::number(value);
}

// The catalog's XMP packet, empty when there is none, it is too long or cannot be decoded.
QByteArray xmpPacketOf(QPDFObjectHandle root)
{
    QPDFObjectHandle metadata = root.getKey("/Metadata");
    if (!metadata.isStream())
        return QByteArray();
    QPDFObjectHandle length = metadata.getDict().getKey("/Length");
    if (!length.isInteger() || length.getIntValue() < 0 || length.getIntValue() > kMostXmp)
        return QByteArray();
    QByteArray packet;
    CappedBuffer capped(&packet);
    bool filtered = false;
    const bool piped = metadata.pipeStreamData(&capped, &filtered, 0, qpdf_dl_generalized,
                                               /*suppress_warnings=*/true, /*will_retry=*/false);
    if (!piped || !filtered || capped.overflowed())
        return QByteArray();
    return packet;
}

// The facts of an opened PDF. An Info entry that is present decides its cell, even when it
// is empty or not a string; the XMP packet is read only for entries that are missing.
DocumentInfo documentOf(QPDF &pdf)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle infoDictionary = trailer.getKey("/Info");
    if (!infoDictionary.isDictionary())
        infoDictionary = QPDFObjectHandle::newDictionary();
    // A file without a catalog is damaged, however well its cross-references read.
    QPDFObjectHandle root = pdf.getRoot();

    DocumentInfo info;
    info.pageCount = pageCountOf(pdf, root);

    struct Entry
    {
        const char *key;
        QString *text;
        QString XmpPacket::Values::*fromXmp;
    };
    const Entry texts[] = {
        {"/Title", &info.title, &XmpPacket::Values::title},
        {"/Subject", &info.subject, &XmpPacket::Values::description},
        {"/Author", &info.author, &XmpPacket::Values::creator},
        {"/Keywords", &info.keywords, &XmpPacket::Values::keywords},
        {"/Producer", &info.applicationName, &XmpPacket::Values::producer},
        {"/Creator", &info.creator, &XmpPacket::Values::creatorTool},
    };
    struct DateEntry
    {
        const char *key;
        QString *text;
        QDateTime *value;
        QString XmpPacket::Values::*fromXmp;
    };
    const DateEntry dates[] = {
        {"/CreationDate", &info.dateOfCreation, &info.dateOfCreationValue, &XmpPacket::Values::createDate},
        {"/ModDate", &info.dateLastSaved, &info.dateLastSavedValue, &XmpPacket::Values::modifyDate},
    };

    bool anyMissing = false;
    for (const Entry &entry : texts) {
        if (infoDictionary.hasKey(entry.key))
            *entry.text = textOf(infoDictionary.getKey(entry.key));
        else
            anyMissing = true;
    }
    for (const DateEntry &entry : dates) {
        if (infoDictionary.hasKey(entry.key))
            DocumentDates::setDate(DocumentDates::fromPdf(textOf(infoDictionary.getKey(entry.key))),
                                   entry.text, entry.value);
        else
            anyMissing = true;
    }
    if (!anyMissing)
        return info;

    const QByteArray packet = xmpPacketOf(root);
    if (packet.isEmpty())
        return info;
    const XmpPacket::Values xmp = XmpPacket::read(packet);
    for (const Entry &entry : texts) {
        if (!infoDictionary.hasKey(entry.key))
            *entry.text = xmp.*entry.fromXmp;
    }
    for (const DateEntry &entry : dates) {
        if (!infoDictionary.hasKey(entry.key))
            DocumentDates::setDate(DocumentDates::fromIso8601(xmp.*entry.fromXmp,
                                                              DocumentDates::WithoutZone::WallClock),
                                   entry.text, entry.value);
    }
    return info;
}

using Opener = std::function<void(QPDF &)>;

QString firstLine(const std::string &message)
{
    const QString text = QString::fromStdString(message);
    return text.left(text.indexOf(QLatin1Char('\n'))).trimmed();
}

// One attempt at reading: open is handed a QPDF set up to say nothing and to recover (or
// not), and makes it process the file.
bool attempt(const Opener &open, bool recover, DocumentInfo *info,
             QString *problem, bool *passwordNeeded)
{
    try {
        QPDF pdf;
        pdf.setLogger(silentLogger());
        pdf.setSuppressWarnings(true);
        pdf.setAttemptRecovery(recover);
        open(pdf);
        *info = documentOf(pdf);
        return true;
    } catch (const QPDFExc &e) {
        *passwordNeeded = e.getErrorCode() == qpdf_e_password;
        *problem = *passwordNeeded ? QStringLiteral("needs a password")
                                   : QStringLiteral("damaged PDF: ") + firstLine(e.getMessageDetail());
    } catch (const std::exception &e) {
        *problem = QStringLiteral("damaged PDF: ") + firstLine(e.what());
    }
    return false;
}

// A recovering read of the whole file, bytes, within the budgets above.
bool recover(QByteArrayView bytes, DocumentInfo *info, QString *problem, bool *passwordNeeded)
{
    if (bytes.size() > kMostRecovered || PdfRecoveryBudget::lineStarts(bytes) > kMostRecoveredLines)
        return false;
    // qpdf only reads the buffer; it wants it writable by type.
    Buffer buffer(reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.data())), size_t(bytes.size()));
    const Opener open = [&buffer, size = bytes.size()](QPDF &pdf) {
        pdf.processInputSource(PdfRecoveryBudget::budgeted(
            std::make_shared<BufferInputSource>(kName, &buffer), recoveryReadBudget(size)));
    };
    return attempt(open, true, info, problem, passwordNeeded);
}

// Reads without recovery first: an intact file needs none, and a damaged large one would
// cost seconds. A damaged file within the budgets is read again, whole, with recovery.
// wholeFile gives the file's bytes for that, or fails.
bool readWith(const Opener &open, qint64 size, const std::function<bool(QByteArray *)> &wholeFile,
              DocumentInfo *info, QString *problem)
{
    DocumentInfo read;
    QString reason;
    bool passwordNeeded = false;
    bool done = attempt(open, false, &read, &reason, &passwordNeeded);
    QByteArray bytes;
    if (!done && !passwordNeeded && size <= kMostRecovered && wholeFile(&bytes)) {
        QString recoveredReason;
        done = recover(bytes, &read, &recoveredReason, &passwordNeeded);
        // A file that needs a password says so only once its cross-references are found.
        if (passwordNeeded)
            reason = recoveredReason;
    }
    *info = done ? read : DocumentInfo();
    if (problem)
        *problem = done ? QString() : reason;
    return done;
}

} // namespace

bool readPdfDocument(int fd, qint64 fileSize, DocumentInfo *info, QString *problem)
{
    return readWith(
        [fd, fileSize](QPDF &pdf) {
            pdf.processInputSource(std::make_shared<PreadPdfInput>(fd, fileSize, kName));
        },
        fileSize,
        [fd, fileSize](QByteArray *bytes) {
            bytes->resize(fileSize);
            const qint64 got = readAt(fd, bytes->data(), fileSize, 0);
            bytes->resize(qMax<qint64>(got, 0));
            return got >= 0;
        },
        info, problem);
}

bool readPdfDocument(QByteArrayView bytes, DocumentInfo *info, QString *problem)
{
    return readWith(
        [bytes](QPDF &pdf) { pdf.processMemoryFile(kName, bytes.data(), size_t(bytes.size())); },
        bytes.size(),
        [bytes](QByteArray *whole) {
            *whole = QByteArray::fromRawData(bytes.data(), bytes.size());
            return true;
        },
        info, problem);
}
