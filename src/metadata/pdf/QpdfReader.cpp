// The PDF module: reads a PDF's Info dictionary, page count and XMP packet through qpdf.
// Built as a library of its own that the program loads on the first PDF it reads.
#include "metadata/pdf/PreadPdfInput.h" // first: it sets up qpdf's headers

#include "metadata/documents/PdfFacts.h"
#include "metadata/pdf/PdfRecoveryBudget.h"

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
#include <set>
#include <stdexcept>
#include <type_traits>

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

// An object stream holds dictionaries and arrays only: a few hundred KB at most in the
// files seen. qpdf inflates a whole object stream into memory to take one object out of
// it, however far it inflates: a 1 MB file made it hold 1 GB for two minutes.
constexpr qint64 kMostObjectStream = 32 * 1024 * 1024;

// Counts a stream's decoded bytes, keeping them when asked to, up to a cap; more makes it
// stop the decoding.
class CappedSink : public Pipeline
{
public:
    CappedSink(qint64 cap, QByteArray *kept) : Pipeline("capped sink", nullptr), m_cap(cap), m_kept(kept) {}

    void write(unsigned char const *data, size_t length) override
    {
        if (m_overflowed || qint64(length) > m_cap - m_count) {
            m_overflowed = true;
            throw std::length_error("stream too long");
        }
        m_count += qint64(length);
        if (m_kept)
            m_kept->append(reinterpret_cast<const char *>(data), qsizetype(length));
    }
    void finish() override {}
    bool overflowed() const { return m_overflowed; }

private:
    qint64 m_cap;
    QByteArray *m_kept;
    qint64 m_count = 0;
    bool m_overflowed = false;
};

// Every object the reader uses passes through here before it is first looked into: one
// that lives in an object stream has that stream inflated here first, once, within
// kMostObjectStream; a longer one ends the read as damaged.
class ObjectStreamGuard
{
public:
    explicit ObjectStreamGuard(QPDF &pdf) : m_pdf(pdf), m_objects(pdf.getXRefTable()) {}

    QPDFObjectHandle operator()(QPDFObjectHandle object)
    {
        if (!object.isIndirect())
            return object;
        const auto entry = m_objects.find(object.getObjGen());
        if (entry == m_objects.end() || entry->second.getType() != 2)
            return object;
        const int stream = entry->second.getObjStreamNumber();
        if (!m_checked.insert(stream).second)
            return object;
        QPDFObjectHandle objectStream = m_pdf.getObjectByID(stream, 0);
        if (objectStream.isStream()) {
            CappedSink sink(kMostObjectStream, nullptr);
            objectStream.pipeStreamData(&sink, nullptr, 0, qpdf_dl_specialized, /*suppress_warnings=*/true,
                                        /*will_retry=*/false);
            if (sink.overflowed())
                throw std::length_error("object stream inflates too far");
        }
        return object;
    }

    // The highest object number the cross-references list. QPDF::getObjectCount gives the
    // same, but first resolves every object in the file: 40 ms for a 1,000-page file,
    // where the whole read takes 15 without it.
    qint64 highestObjectNumber() const
    {
        return m_objects.empty() ? 0 : m_objects.rbegin()->first.getObj();
    }

private:
    QPDF &m_pdf;
    const std::map<QPDFObjGen, QPDFXRefEntry> m_objects;
    std::set<int> m_checked;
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

// The root page node's /Count when it is believable: a count above the number of objects
// in the file cannot be true. The page tree itself is never walked (it can be huge or loop).
QString pageCountOf(ObjectStreamGuard &guard, QPDFObjectHandle root)
{
    QPDFObjectHandle pages = guard(root.getKey("/Pages"));
    if (!pages.isDictionary())
        return QString();
    QPDFObjectHandle count = guard(pages.getKey("/Count"));
    if (!count.isInteger())
        return QString();
    const long long value = count.getIntValue();
    if (value < 0 || value > guard.highestObjectNumber())
        return QString();
    return QString::number(value);
}

// The catalog's XMP packet, empty when there is none, it is too long or cannot be decoded.
QByteArray xmpPacketOf(ObjectStreamGuard &guard, QPDFObjectHandle root)
{
    QPDFObjectHandle metadata = guard(root.getKey("/Metadata"));
    if (!metadata.isStream())
        return QByteArray();
    QPDFObjectHandle length = guard(metadata.getDict().getKey("/Length"));
    if (!length.isInteger() || length.getIntValue() < 0 || length.getIntValue() > kMostXmp)
        return QByteArray();
    QByteArray packet;
    CappedSink capped(kMostXmp, &packet);
    bool filtered = false;
    const bool piped = metadata.pipeStreamData(&capped, &filtered, 0, qpdf_dl_generalized,
                                               /*suppress_warnings=*/true, /*will_retry=*/false);
    if (!piped || !filtered || capped.overflowed())
        return QByteArray();
    return packet;
}

// The facts of an opened PDF. An Info entry that is present decides its cell, even when it
// is empty or not a string; the XMP packet is read only when an entry is missing.
PdfFacts factsOf(QPDF &pdf)
{
    ObjectStreamGuard guard(pdf);
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle infoDictionary = guard(trailer.getKey("/Info"));
    if (!infoDictionary.isDictionary())
        infoDictionary = QPDFObjectHandle::newDictionary();
    // A file without a catalog is damaged, however well its cross-references read.
    guard(trailer.getKey("/Root"));
    QPDFObjectHandle root = pdf.getRoot();

    PdfFacts facts;
    facts.pageCount = pageCountOf(guard, root);
    const std::pair<const char *, PdfFacts::Entry *> entries[] = {
        {"/Title", &facts.title},       {"/Subject", &facts.subject},
        {"/Author", &facts.author},     {"/Keywords", &facts.keywords},
        {"/Producer", &facts.producer}, {"/Creator", &facts.creator},
        {"/CreationDate", &facts.creationDate}, {"/ModDate", &facts.modDate},
    };
    // An entry whose value is null counts as missing, as PDF has it. The value is guarded
    // before anything looks into it (hasKey would).
    for (const auto &[key, entry] : entries) {
        QPDFObjectHandle value = guard(infoDictionary.getKey(key));
        entry->present = !value.isNull();
        entry->text = textOf(value);
    }
    if (facts.anyMissing())
        facts.xmp = xmpPacketOf(guard, root);
    return facts;
}

using Opener = std::function<void(QPDF &)>;

QString firstLine(const std::string &message)
{
    const QString text = QString::fromStdString(message);
    return text.left(text.indexOf(QLatin1Char('\n'))).trimmed();
}

// One attempt at reading: open is handed a QPDF set up to say nothing and to recover (or
// not), and makes it process the file.
bool attempt(const Opener &open, bool recover, PdfFacts *facts,
             QString *problem, bool *passwordNeeded)
{
    try {
        QPDF pdf;
        pdf.setLogger(silentLogger());
        pdf.setSuppressWarnings(true);
        pdf.setAttemptRecovery(recover);
        open(pdf);
        *facts = factsOf(pdf);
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
bool recover(QByteArrayView bytes, PdfFacts *facts, QString *problem, bool *passwordNeeded)
{
    if (bytes.size() > kMostRecovered || PdfRecoveryBudget::lineStarts(bytes) > kMostRecoveredLines)
        return false;
    // qpdf only reads the buffer; it wants it writable by type.
    Buffer buffer(reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.data())), size_t(bytes.size()));
    const Opener open = [&buffer, size = bytes.size()](QPDF &pdf) {
        pdf.processInputSource(PdfRecoveryBudget::budgeted(
            std::make_shared<BufferInputSource>(kName, &buffer), recoveryReadBudget(size)));
    };
    return attempt(open, true, facts, problem, passwordNeeded);
}

// Reads without recovery first: an intact file needs none, and a damaged large one would
// cost seconds. A damaged file within the budgets is read again, whole, with recovery.
// wholeFile gives the file's bytes for that, or fails.
bool readWith(const Opener &open, qint64 size, const std::function<bool(QByteArray *)> &wholeFile,
              PdfFacts *facts, QString *problem)
{
    PdfFacts read;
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
    *facts = done ? read : PdfFacts();
    if (problem)
        *problem = done ? QString() : reason;
    return done;
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool quillfen_read_pdf_facts(const PdfSource *source,
                                                                               PdfFacts *facts, QString *problem)
{
    if (source->bytes) {
        const QByteArrayView bytes(source->bytes, source->size);
        return readWith(
            [bytes](QPDF &pdf) { pdf.processMemoryFile(kName, bytes.data(), size_t(bytes.size())); },
            bytes.size(),
            [bytes](QByteArray *whole) {
                *whole = QByteArray::fromRawData(bytes.data(), bytes.size());
                return true;
            },
            facts, problem);
    }
    const int fd = source->fd;
    const qint64 fileSize = source->size;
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
        facts, problem);
}

static_assert(std::is_same_v<decltype(&quillfen_read_pdf_facts), ReadPdfFacts>,
              "the entry point is what the program looks it up as");
