/*
 * Reads a PDF's document facts through a module loaded at run time and turns them into
 * DocumentInfo cells. Both public readers fill a PdfSource, with file bytes or an open descriptor,
 * and pass it to readFrom. readFrom loads the module on first use, calls its one entry point, and
 * maps the facts: Info entries first, the XMP packet for those absent. The loaded module is kept
 * in a single static shared by every call.
 */
#include "metadata/documents/PdfDocument.h"

#include "metadata/documents/DocumentDates.h"
#include "metadata/documents/PdfFacts.h"
#include "metadata/documents/XmpPacket.h"

#include <QByteArray>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The PDF module lies beside the program's folder, in lib/quillfen: the build tree and an
// installation are laid out alike (bin/ and lib/quillfen/ side by side).
QByteArray modulePath()
{
    // The canonical path resolves symlinks, so the relative lib path starts from the program's
    // real folder.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFile::encodeName(QFileInfo(program).absolutePath() + QStringLiteral("/../lib/quillfen/quillfen-pdf.so"));
}

struct Module
{
    ReadPdfFacts read = nullptr;
    QString problem;  // why it could not be loaded
};

// Loaded once, on the first PDF; never unloaded.
const Module &module()
{
    static const Module loaded = [] {
        Module m;
        const QByteArray path = modulePath();
        void *handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            m.problem = QStringLiteral("the PDF reader cannot be loaded: ") + QString::fromLocal8Bit(::dlerror());
            return m;
        }
        // A missing symbol leaves read null, which readFrom takes as a failed load with this
        // problem.
        m.read = reinterpret_cast<ReadPdfFacts>(::dlsym(handle, QUILLFEN_PDF_ENTRY));
        if (!m.read)
            m.problem = QStringLiteral("the PDF reader cannot be loaded: no entry point in ") + QFile::decodeName(path);
        return m;
    }();
    return loaded;
}

// Info entries fill their cells; XMP only those whose entry is missing.
DocumentInfo documentOf(const PdfFacts &facts)
{
    DocumentInfo info;
    info.pageCount = facts.pageCount;
    // An empty packet is not parsed; every XMP value then stays empty.
    const XmpPacket::Values xmp = facts.xmp.isEmpty() ? XmpPacket::Values() : XmpPacket::read(facts.xmp);
    const auto text = [](const PdfFacts::Entry &entry, const QString &fromXmp) {
        return entry.present ? entry.text : fromXmp;
    };
    info.title = text(facts.title, xmp.title);
    info.subject = text(facts.subject, xmp.description);
    info.author = text(facts.author, xmp.creator);
    info.keywords = text(facts.keywords, xmp.keywords);
    info.applicationName = text(facts.producer, xmp.producer);
    info.creator = text(facts.creator, xmp.creatorTool);
    // Info dates are parsed in the PDF date form; XMP dates as ISO 8601, a time without zone taken
    // as wall clock.
    const auto date = [](const PdfFacts::Entry &entry, const QString &fromXmp) {
        return entry.present ? DocumentDates::fromPdf(entry.text)
                             : DocumentDates::fromIso8601(fromXmp, DocumentDates::WithoutZone::WallClock);
    };
    DocumentDates::setDate(date(facts.creationDate, xmp.createDate), &info.dateOfCreation, &info.dateOfCreationValue);
    DocumentDates::setDate(date(facts.modDate, xmp.modifyDate), &info.dateLastSaved, &info.dateLastSavedValue);
    return info;
}

bool readFrom(const PdfSource &source, DocumentInfo *info, QString *problem)
{
    *info = DocumentInfo();
    // The reason is collected locally so that a null problem pointer is allowed.
    QString why;
    const Module &m = module();
    PdfFacts facts;
    // When the module failed to load, the comma expression copies its load problem into why and
    // yields false.
    const bool read = m.read ? m.read(&source, &facts, &why) : (why = m.problem, false);
    if (problem)
        *problem = why;
    if (!read)
        return false;
    *info = documentOf(facts);
    return true;
}

} // namespace

bool readPdfDocument(int fd, qint64 fileSize, DocumentInfo *info, QString *problem)
{
    PdfSource source;
    source.fd = fd;
    source.size = fileSize;
    return readFrom(source, info, problem);
}

bool readPdfDocument(QByteArrayView bytes, DocumentInfo *info, QString *problem)
{
    PdfSource source;
    // A view with null data gets a non-null empty string, so the source is still read as memory
    // and its unset fd is not used.
    source.bytes = bytes.data() ? bytes.data() : "";
    source.size = bytes.size();
    return readFrom(source, info, problem);
}
