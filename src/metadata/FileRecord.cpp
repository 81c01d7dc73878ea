#include "metadata/FileRecord.h"

#include "core/FileNameBytes.h"
#include "metadata/ColumnTable.h"
#include "metadata/DocumentCells.h"
#include "metadata/DocumentReader.h"
#include "metadata/RowValues.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the facts of path could not be read. Only asked when someone listens, so the window
// never pays for the second lookup.
QString whyNoFacts(const QByteArray &nativePath)
{
    struct stat status;
    if (::stat(nativePath.constData(), &status) != 0)
        return systemError(errno);
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("is a folder");
    return QStringLiteral("its facts cannot be read");
}

} // namespace

RecordNeeds RecordNeeds::of(const QList<int> &columns)
{
    RecordNeeds needs;
    for (const int n : columns) {
        const int cell = n - 1;
        if (cell >= DocumentCells::First && cell <= DocumentCells::Last)
            needs.document = true;
        else if (n >= ColumnTable::FirstImage && n <= ColumnTable::LastImage)
            needs.image = true;
        else if (n == 3 || n >= 7)
            needs.facts = true;
    }
    needs.facts = needs.facts || needs.document || needs.image;
    return needs;
}

namespace {

// Whether a file of this name has its content read when a record needs everything: then
// its facts are taken from the opened file (one lookup of the path instead of two).
bool contentIsRead(const QString &name)
{
    return RowValues::contentReaderOf(name) != RowValues::ContentReader::None;
}

bool documentContentIsRead(const QString &name)
{
    return RowValues::contentReaderOf(name) == RowValues::ContentReader::Document;
}

bool imageContentIsRead(const QString &name)
{
    return RowValues::contentReaderOf(name) == RowValues::ContentReader::Image;
}

} // namespace

FileRecord readFileRecord(const QByteArray &nativePath, const RecordNeeds &needs, ReadProblems *problems)
{
    FileRecord record;
    record.nativePath = nativePath;
    record.path = FileNameBytes::decoded(nativePath);
    if (!needs.facts)
        return record;
    bool (*opens)(const QString &) = nullptr;
    if (needs.document && needs.image)
        opens = contentIsRead;
    else if (needs.document)
        opens = documentContentIsRead;
    else if (needs.image)
        opens = imageContentIsRead;
    OpenedFile opened;
    const bool found = opens ? readFileFactsAndOpen(nativePath, record.facts, opens, opened)
                             : readFileFacts(nativePath, record.facts);
    if (!found) {
        if (problems)
            problems->fileNotRead(record.path, whyNoFacts(nativePath));
        return record;
    }
    record.hasFacts = true;
    record.path = record.facts.path;

    // The type word decides which reader a file gets. A file opened with its facts is read
    // through that descriptor; any other goes the long way, by path, which also gives the
    // readers' own message for a file that is not regular or cannot be opened.
    const RowValues::ContentReader reader = RowValues::contentReaderOf(record.facts.name);
    const bool open = opened.fd && opened.regular;
    if (needs.document && reader == RowValues::ContentReader::Document) {
        record.hasDocument = true;
        DocumentRead read = open ? readOpenDocument(opened.fd.get(), record.facts.size, record.facts.nativePath)
                                 : readDocument(record.facts.nativePath);
        record.document = std::move(read.info);
        record.documentProblem = std::move(read.problem);
        if (problems && !record.documentProblem.isEmpty())
            problems->fileNotRead(record.path, record.documentProblem);
    }
    if (needs.image && reader == RowValues::ContentReader::Image) {
        record.imageAsked = true;
        record.image = open ? GetImageInfo(opened.fd.get(), record.facts.size, record.facts.nativePath)
                            : GetImageInfo(record.facts.nativePath);
        if (!record.image.ok && problems)
            problems->fileNotRead(record.path, record.image.failure.description);
    }
    return record;
}
