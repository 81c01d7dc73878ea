#include "export/FoundFileLine.h"

#include "core/FileNameBytes.h"
#include "export/ExportLines.h"
#include "metadata/ColumnTable.h"
#include "metadata/DocumentCells.h"
#include "metadata/DocumentInfo.h"
#include "metadata/DocumentReader.h"
#include "metadata/ImageInfo.h"
#include "metadata/RowValues.h"
#include "platform/FileFacts.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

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

// What the columns asked for need read: the general columns that the path alone gives
// (title, name, extension, location, url) need nothing; the others the file facts; the
// document and image columns their reader as well.
struct Needs
{
    bool facts = false;
    bool document = false;
    bool image = false;
};

Needs needsOf(const QList<int> &columns)
{
    Needs needs;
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

} // namespace

namespace ExportLines {

QString foundFileLine(const QByteArray &nativePath, const QList<int> &columns, int selectedDriveType,
                      QString *shownPath, ExportProblems *problems)
{
    const QString path = FileNameBytes::decoded(nativePath);
    // Only what the chosen columns show is read: an export of the paths alone costs no
    // more than the walk that found them.
    const Needs needs = needsOf(columns);
    if (!needs.facts) {
        if (shownPath)
            *shownPath = path;
        return FileValues(path, nullptr, selectedDriveType, nullptr, nullptr).line(columns);
    }
    FileFacts facts;
    if (!readFileFacts(nativePath, facts)) {
        if (shownPath)
            *shownPath = path;
        if (problems)
            problems->fileNotRead(path, whyNoFacts(nativePath));
        return FileValues(path, nullptr, selectedDriveType, nullptr, nullptr).line(columns);
    }
    if (shownPath)
        *shownPath = facts.path;

    const QString type = RowValues::typeWord(facts.name);
    DocumentInfo document;
    const bool isDocument = needs.document && RowValues::isDocumentType(type);
    if (isDocument) {
        document = GetDocumentInfo(facts.nativePath);
        // The document reader gives empty fields for a file it cannot open, the same as for
        // a file without properties; only a listener needs to tell the two apart.
        if (problems && ::access(facts.nativePath.constData(), R_OK) != 0)
            problems->fileNotRead(facts.path, QStringLiteral("Cannot open the file: ") + systemError(errno));
    }
    ImageInfoResult image;
    if (needs.image && RowValues::isImageType(type)) {
        image = GetImageInfo(facts.nativePath);
        if (!image.ok && problems)
            problems->fileNotRead(facts.path, image.failure.description);
    }

    // A failed image read leaves every image field empty, as it leaves the grid's cells.
    return FileValues(path, &facts, selectedDriveType, isDocument ? &document : nullptr,
                      image.ok ? &image.info : nullptr)
        .line(columns);
}

QString foundFileLine(const QString &path, const QList<int> &columns, int selectedDriveType,
                      QString *shownPath, ExportProblems *problems)
{
    return foundFileLine(FileNameBytes::encoded(path), columns, selectedDriveType, shownPath, problems);
}

} // namespace ExportLines
