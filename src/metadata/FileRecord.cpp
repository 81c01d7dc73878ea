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

FileRecord readFileRecord(const QByteArray &nativePath, const RecordNeeds &needs, ReadProblems *problems)
{
    FileRecord record;
    record.nativePath = nativePath;
    record.path = FileNameBytes::decoded(nativePath);
    if (!needs.facts)
        return record;
    if (!readFileFacts(nativePath, record.facts)) {
        if (problems)
            problems->fileNotRead(record.path, whyNoFacts(nativePath));
        return record;
    }
    record.hasFacts = true;
    record.path = record.facts.path;

    // The type word decides which reader a file gets.
    const QString type = RowValues::typeWord(record.facts.name);
    if (needs.document && RowValues::isDocumentType(type)) {
        record.hasDocument = true;
        DocumentRead read = readDocument(record.facts.nativePath);
        record.document = std::move(read.info);
        record.documentProblem = std::move(read.problem);
        if (problems && !record.documentProblem.isEmpty())
            problems->fileNotRead(record.path, record.documentProblem);
    }
    if (needs.image && RowValues::isImageType(type)) {
        record.imageAsked = true;
        record.image = GetImageInfo(record.facts.nativePath);
        if (!record.image.ok && problems)
            problems->fileNotRead(record.path, record.image.failure.description);
    }
    return record;
}
